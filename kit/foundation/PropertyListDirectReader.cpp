// XML property lists of the plain form writers produce, read straight from their bytes.
#include <charconv>
#include <cstring>
#include <deque>
#include <forward_list>
#include <iterator>
#include <span>
#include <string>
#include <tuple>
#include <utility>
#include <vector>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

#include "kit/foundation/PropertyListReaders.h"
#include "kit/foundation/Utf8.h"

namespace kit::detail {

namespace {

// The vectors in which the direct reader gathers the items of an array or the members of a
// dictionary at each depth before it makes the container of them. They are kept by each thread
// from one list to the next, so that reading allocates them only once; what grows past its
// bounds is given back after each list.
class ReaderScratch {
  public:
    // A member of a dictionary being read: its key, and its value as the text of a string that
    // lies in the list's bytes, or else as a place among the dictionary's values.
    struct Member {
        static constexpr std::uint32_t kText = UINT32_MAX;
        std::string_view text;
        std::uint32_t value;
    };

    // What an array or a dictionary is gathered in: the items of an array; the keys, members
    // and values other than plain strings of a dictionary.
    struct Gathering {
        NSArray items;
        std::vector<std::string_view> keys;
        std::vector<Member> members;

        void clear() {
            items.clear();
            keys.clear();
            members.clear();
        }
    };

    static ReaderScratch& ofThisThread() {
        thread_local ReaderScratch scratch;
        return scratch;
    }

    // The empty vectors for the array or dictionary being read at this depth.
    Gathering& gatheringAt(int depth) {
        if (_byDepth.size() <= static_cast<std::size_t>(depth)) _byDepth.resize(depth + 1);
        Gathering& l = _byDepth[static_cast<std::size_t>(depth)];
        l.clear();
        return l;
    }

    // Called once a list is read, whether or not it was read whole.
    void trim() {
        if (_byDepth.size() > kDepths) _byDepth.resize(kDepths);
        for (Gathering& l : _byDepth) {
            l.clear();
            shrink(l.items);
            shrink(l.keys);
            shrink(l.members);
        }
    }

  private:
    template <class Vector>
    static void shrink(Vector& v) {
        if (v.capacity() > kItems) Vector().swap(v);
    }

    // Enough for the lists a bundle holds; a larger one is read as well, only with vectors
    // of its own.
    static constexpr std::size_t kDepths = 16, kItems = 256;
    std::deque<Gathering> _byDepth;
};

// Walking the XML library's tree costs as much again as building it, so the plain form that
// writers produce (UTF-8, the XML declaration, a DOCTYPE without an internal subset, elements
// without attributes other than the root's, the five named entities and numeric character
// references) is read straight from the bytes into values. Anything else (comments, CDATA,
// processing instructions, other encodings, and every kind of damage) is left to the reader
// above, which then decides: this reader never refuses a list, it only declines to read it,
// so the two can differ at most in what this one reads. The property-list fuzz target checks
// that they agree.
class DirectXmlReader {
  public:
    DirectXmlReader(const char* p, std::size_t n) : _begin(p), _p(p), _end(p + n) {}

    // Nothing when the text is not of the plain form, or is damaged.
    std::optional<PropertyList> read() {
        std::optional<PropertyList> out = list();
        _scratch.trim();
        return out;
    }

  private:
    std::optional<PropertyList> list() {
        // A NUL byte ends the tree's strings early, so the tree reads it, wherever it stands:
        // every scan here stops at one and declines.
        if (_end - _p >= 3 && std::memcmp(_p, "\xEF\xBB\xBF", 3) == 0) _p += 3;
        if (startsWith("<?xml") && !declaration()) return std::nullopt;
        skipSpace();
        if (startsWith("<!DOCTYPE") && !doctype()) return std::nullopt;
        skipSpace();
        PropertyList out;
        std::string_view name;
        bool empty = false;
        if (!startTag(name, empty, true)) return std::nullopt;
        if (is(name, "plist")) {
            if (empty) return std::nullopt;
            skipSpace();
            if (!(_p = value(_p, 0, out))) return std::nullopt;
            skipSpace();
            if (!endTag("plist")) return std::nullopt;
        } else if (!(_p = valueAfterTag(_p, tagNamed(name), empty, 0, out))) {
            return std::nullopt;
        }
        skipSpace();
        if (_p != _end) return std::nullopt;
        return out;
    }

    // A name against a literal: of a size known here, so compared without a call.
    template <std::size_t N>
    static bool is(std::string_view name, const char (&literal)[N]) {
        if (name.size() != N - 1) return false;
        for (std::size_t i = 0; i + 1 < N; ++i)
            if (name[i] != literal[i]) return false;
        return true;
    }

    // "<?xml version="…" encoding="UTF-8" standalone="…"?>", the last two optional; only UTF-8
    // is read here.
    bool declaration() {
        _p += 5;
        static constexpr std::string_view kNames[] = {"version", "encoding", "standalone"};
        std::size_t next = 0;
        for (;;) {
            const char* before = _p;
            skipSpace();
            if (startsWith("?>")) {
                _p += 2;
                return next > 0;
            }
            if (before == _p || next == 3) return false;
            const char* name = _p;
            skipName();
            const std::string_view n(name, static_cast<std::size_t>(_p - name));
            // The version comes first; the others follow in their order, each once.
            if (next == 0 && n != kNames[0]) return false;
            while (next < 3 && kNames[next] != n) ++next;
            if (next == 3) return false;
            skipSpace();
            if (_p == _end || *_p != '=') return false;
            ++_p;
            skipSpace();
            if (_p == _end || (*_p != '"' && *_p != '\'')) return false;
            const char quote = *_p++;
            const char* value = _p;
            while (_p != _end && *_p != quote && *_p != '<' && *_p != '>' && *_p != '\0') ++_p;
            if (_p == _end || *_p != quote) return false;
            const std::string_view v(value, static_cast<std::size_t>(_p - value));
            ++_p;
            if (kNames[next] == "encoding" && (v.size() != 5 || !caseInsensitiveEqual(v, "utf-8")))
                return false;
            if (v.empty()) return false;
            ++next;
        }
    }

    // "<!DOCTYPE name>", with "PUBLIC" and two quoted texts or "SYSTEM" and one; an internal
    // subset, or anything else, is the tree's.
    bool doctype() {
        _p += 9;
        if (_p == _end || !isSpace(*_p)) return false;
        skipSpace();
        const char* name = _p;
        skipName();
        if (_p == name) return false;
        auto quoted = [this] {
            if (_p == _end || (*_p != '"' && *_p != '\'')) return false;
            const char quote = *_p++;
            while (_p != _end && *_p != quote && *_p != '\0') ++_p;
            // A NUL byte stops the scan short of the quote: the tree's, as everywhere else.
            if (_p == _end || *_p != quote) return false;
            ++_p;
            return true;
        };
        auto space = [this] {
            if (_p == _end || !isSpace(*_p)) return false;
            skipSpace();
            return true;
        };
        const char* before = _p;
        skipSpace();
        if (startsWith("PUBLIC")) {
            if (before == _p) return false;
            _p += 6;
            if (!space() || !quoted() || !space() || !quoted()) return false;
        } else if (startsWith("SYSTEM")) {
            if (before == _p) return false;
            _p += 6;
            if (!space() || !quoted()) return false;
        }
        skipSpace();
        if (_p == _end || *_p != '>') return false;
        ++_p;
        return true;
    }

    static bool caseInsensitiveEqual(std::string_view a, std::string_view b) {
        for (std::size_t i = 0; i < a.size(); ++i)
            if ((a[i] | 0x20) != (b[i] | 0x20)) return false;
        return true;
    }
    bool startsWith(std::string_view s) const {
        return static_cast<std::size_t>(_end - _p) >= s.size() &&
               std::memcmp(_p, s.data(), s.size()) == 0;
    }
    // The scanning loops step a local pointer: the member would be stored at every step, since
    // a char may alias it.
    void skipSpace() { _p = spaceEnd(_p, _end); }
    // The first byte from p on whose class has (While: has not) a bit of Mask, else end.
    // Four bytes a step while four remain: runs of text and of indentation are mostly a few
    // bytes to a few dozen, and the end is then tested once for four.
    template <std::uint8_t Mask, bool While>
    static const char* scan(const char* p, const char* end) {
        auto stops = [](char c) { return ((classOf(c) & Mask) != 0) != While; };
        while (end - p >= 4) {
            if (stops(p[0])) return p;
            if (stops(p[1])) return p + 1;
            if (stops(p[2])) return p + 2;
            if (stops(p[3])) return p + 3;
            p += 4;
        }
        while (p != end && !stops(*p)) ++p;
        return p;
    }
    // The runs of text and of white space between elements: the byte after them, else end.
    // Sixteen bytes are compared at once while sixteen remain; most runs end within them.
    static const char* textEnd(const char* p, const char* end) {
#if defined(__SSE2__)
        const __m128i lt = _mm_set1_epi8('<'), amp = _mm_set1_epi8('&'), cr = _mm_set1_epi8('\r');
        const __m128i nul = _mm_setzero_si128();
        for (; end - p >= 16; p += 16) {
            const __m128i v = _mm_loadu_si128(reinterpret_cast<const __m128i*>(p));
            const __m128i stop =
                _mm_or_si128(_mm_or_si128(_mm_cmpeq_epi8(v, lt), _mm_cmpeq_epi8(v, amp)),
                             _mm_or_si128(_mm_cmpeq_epi8(v, cr), _mm_cmpeq_epi8(v, nul)));
            if (const int mask = _mm_movemask_epi8(stop)) return p + __builtin_ctz(mask);
        }
#endif
        return scan<2, false>(p, end);
    }
    static const char* spaceEnd(const char* p, const char* end) {
#if defined(__SSE2__)
        const __m128i sp = _mm_set1_epi8(' '), tab = _mm_set1_epi8('\t');
        const __m128i lf = _mm_set1_epi8('\n'), cr = _mm_set1_epi8('\r');
        for (; end - p >= 16; p += 16) {
            const __m128i v = _mm_loadu_si128(reinterpret_cast<const __m128i*>(p));
            const __m128i space =
                _mm_or_si128(_mm_or_si128(_mm_cmpeq_epi8(v, sp), _mm_cmpeq_epi8(v, tab)),
                             _mm_or_si128(_mm_cmpeq_epi8(v, lf), _mm_cmpeq_epi8(v, cr)));
            if (const int mask = ~_mm_movemask_epi8(space) & 0xFFFF)
                return p + __builtin_ctz(static_cast<unsigned>(mask));
        }
#endif
        return scan<4, true>(p, end);
    }
    void skipName() {
        const char* p = _p;
        while (p != _end && isNameChar(*p)) ++p;
        _p = p;
    }
    // Characters by what they are to this reader: 1 of a name, 2 ending a run of text, 4 white
    // space. A table made at compile time: these are asked of every byte.
    static constexpr std::array<std::uint8_t, 256> kClasses = [] {
        std::array<std::uint8_t, 256> t{};
        for (int c = 0; c < 256; ++c) {
            auto& k = t[static_cast<std::size_t>(c)];
            if ((c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') ||
                c == '_' || c == '-' || c == '.' || c == ':')
                k = 1;
            if (c == '<' || c == '&' || c == '\r' || c == 0) k = 2;
            if (c == ' ' || c == '\t' || c == '\n' || c == '\r') k |= 4;
        }
        return t;
    }();
    static std::uint8_t classOf(char c) { return kClasses[static_cast<unsigned char>(c)]; }
    static bool isNameChar(char c) { return classOf(c) == 1; }
    static bool isNameStart(char c) {
        return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || c == '_' || c == ':';
    }

    // "<name>" or "<name/>"; attributes only where allowed (the root), and only plain ones.
    bool startTag(std::string_view& name, bool& empty, bool attributes) {
        if (_p == _end || *_p != '<') return false;
        const char* start = ++_p;
        if (_p == _end || !isNameStart(*_p)) return false;
        skipName();
        name = std::string_view(start, static_cast<std::size_t>(_p - start));
        for (;;) {
            skipSpace();
            if (_p == _end) return false;
            if (*_p == '>') {
                ++_p;
                empty = false;
                return true;
            }
            if (*_p == '/') {
                if (_end - _p < 2 || _p[1] != '>') return false;
                _p += 2;
                empty = true;
                return true;
            }
            if (!attributes || !isSpace(_p[-1])) return false;
            if (!isNameStart(*_p)) return false;
            skipName();
            if (_p == _end || *_p != '=') return false;
            ++_p;
            if (_p == _end || (*_p != '"' && *_p != '\'')) return false;
            const char quote = *_p++;
            while (_p != _end && *_p != quote) {
                if (*_p == '<' || *_p == '&' || *_p == '\0') return false;
                ++_p;
            }
            if (_p == _end) return false;
            ++_p;
        }
    }

    bool endTag(std::string_view name) {
        const char* p = _p;
        const std::size_t n = name.size();
        // "</", the name and '>' at the least.
        if (static_cast<std::size_t>(_end - p) < n + 3 || p[0] != '<' || p[1] != '/') return false;
        p += 2;
        for (std::size_t i = 0; i < n; ++i)
            if (p[i] != name[i]) return false;
        p += n;
        if (*p != '>') {
            p = spaceEnd(p, _end);
            if (p == _end || *p != '>') return false;
        }
        _p = p + 1;
        return true;
    }

    // From here on, the reading of values passes the position along and gives the one after
    // what it read, or nullptr where it declines: the position then stays in a register instead
    // of being stored and loaded again at every step. The forms read by name fall back on the
    // members above, through _p.

    // The text up to the next '<', entities decoded and line ends made line feeds; nullptr for
    // what is not plain (an entity other than the five, a reference to what the tree reads
    // otherwise).
    const char* text(const char* p, std::string_view& view) {
        const char* end = textEnd(p, _end);
        if (end != _end && *end == '<') {
            // Most text is plain: it is read where it lies.
            view = std::string_view(p, static_cast<std::size_t>(end - p));
            return end;
        }
        _p = end;
        return decodedText(p, view) ? _p : nullptr;
    }

    // The text from run on, where it holds entities or line ends.
    bool decodedText(const char* run, std::string_view& view) {
        std::string& out = _storage;
        out.assign(run, static_cast<std::size_t>(_p - run));
        view = out;
        run = _p;
        auto flush = [&] { out.append(run, static_cast<std::size_t>(_p - run)); };
        while (_p != _end && *_p != '<') {
            const char c = *_p;
            if (c == '\0') {
                return false;
            } else if (c == '&') {
                flush();
                if (!entity(out)) return false;
                run = _p;
            } else if (c == '\r') {
                flush();
                out += '\n';
                ++_p;
                if (_p != _end && *_p == '\n') ++_p;
                run = _p;
            } else {
                ++_p;
            }
        }
        flush();
        view = out;
        return _p != _end;
    }

    bool entity(std::string& out) {
        static constexpr std::pair<std::string_view, char> kNamed[] = {
            {"&amp;", '&'}, {"&lt;", '<'}, {"&gt;", '>'}, {"&quot;", '"'}, {"&apos;", '\''}};
        for (const auto& [name, c] : kNamed) {
            if (startsWith(name)) {
                out += c;
                _p += name.size();
                return true;
            }
        }
        if (!startsWith("&#")) return false;
        _p += 2;
        const bool hex = _p != _end && *_p == 'x';
        if (hex) ++_p;
        std::uint32_t cp = 0;
        const char* digits = _p;
        auto res = std::from_chars(_p, _end, cp, hex ? 16 : 10);
        if (res.ec != std::errc() || res.ptr == digits || res.ptr == _end || *res.ptr != ';')
            return false;
        // NUL, surrogates and values past U+10FFFF are the tree's to judge.
        if (cp == 0 || cp > 0x10FFFF || (cp >= 0xD800 && cp <= 0xDFFF)) return false;
        _p = res.ptr + 1;
        appendUtf8(out, cp);
        return true;
    }

    // The elements of a property list, by their names.
    enum class Tag { String, Key, Dict, Array, True, False, Integer, Real, Date, Data, Other };
    static constexpr std::string_view kTagNames[] = {"string", "key",     "dict", "array", "true",
                                                     "false",  "integer", "real", "date",  "data"};
    static std::string_view nameOf(Tag tag) { return kTagNames[static_cast<int>(tag)]; }
    static Tag tagNamed(std::string_view name) {
        for (std::size_t i = 0; i < std::size(kTagNames); ++i)
            if (name == kTagNames[i]) return static_cast<Tag>(i);
        return Tag::Other;
    }

    // A start tag inside the root: as writers write it ("<string>", "<true/>") it is matched
    // whole, without reading its name; any other form is read by name.
    const char* startTag(const char* p, Tag& tag, bool& empty) {
        // Room for the longest of the plain forms, "<integer>".
        if (_end - p >= 9 && p[0] == '<') {
            // The rest of the tag after '<', of a length known here: compared without a call.
            auto plain = [&]<std::size_t N>(Tag t, const char(&rest)[N], bool isEmpty) {
                if (std::memcmp(p + 1, rest, N - 1) != 0) return false;
                p += N;
                tag = t;
                empty = isEmpty;
                return true;
            };
            switch (p[1]) {
                case 's':
                    if (plain(Tag::String, "string>", false)) return p;
                    break;
                case 'k':
                    if (plain(Tag::Key, "key>", false)) return p;
                    break;
                case 'd':
                    if (plain(Tag::Dict, "dict>", false) || plain(Tag::Date, "date>", false) ||
                        plain(Tag::Data, "data>", false))
                        return p;
                    break;
                case 'a':
                    if (plain(Tag::Array, "array>", false)) return p;
                    break;
                case 'i':
                    if (plain(Tag::Integer, "integer>", false)) return p;
                    break;
                case 'r':
                    if (plain(Tag::Real, "real>", false)) return p;
                    break;
                case 't':
                    if (plain(Tag::True, "true/>", true)) return p;
                    break;
                case 'f':
                    if (plain(Tag::False, "false/>", true)) return p;
                    break;
                default: break;
            }
        }
        _p = p;
        std::string_view name;
        if (!startTag(name, empty, false)) return nullptr;
        tag = tagNamed(name);
        return _p;
    }

    // One value element: its start tag, content and end tag.
    const char* value(const char* p, int depth, PropertyList& out) {
        Tag tag;
        bool empty = false;
        if (!(p = startTag(p, tag, empty))) return nullptr;
        return valueAfterTag(p, tag, empty, depth, out);
    }

    // The end tag of an element: as writers write it ("</string>") matched whole, any other
    // form by name.
    const char* endTag(const char* p, Tag tag) {
        const char* after = nullptr;
        switch (tag) {
            case Tag::String: after = closes(p, "</string>"); break;
            case Tag::Key: after = closes(p, "</key>"); break;
            case Tag::Dict: after = closes(p, "</dict>"); break;
            case Tag::Array: after = closes(p, "</array>"); break;
            case Tag::Integer: after = closes(p, "</integer>"); break;
            case Tag::Real: after = closes(p, "</real>"); break;
            default: break;
        }
        if (after) return after;
        _p = p;
        return endTag(nameOf(tag)) ? _p : nullptr;
    }
    template <std::size_t N>
    const char* closes(const char* p, const char (&plain)[N]) const {
        if (_end - p < static_cast<std::ptrdiff_t>(N - 1) || std::memcmp(p, plain, N - 1) != 0)
            return nullptr;
        return p + N - 1;
    }

    // The text of a scalar element whose start tag has been read, and its end tag.
    const char* scalarText(const char* p, Tag tag, bool empty) {
        if (empty) {
            _text = {};
            return p;
        }
        if (!(p = text(p, _text))) return nullptr;
        return endTag(p, tag);
    }

    const char* valueAfterTag(const char* p, Tag tag, bool empty, int depth, PropertyList& out) {
        if (depth > kMaxPropertyListDepth) return nullptr;
        switch (tag) {
            case Tag::String:
                if (!(p = scalarText(p, tag, empty))) return nullptr;
                out.value().emplace<std::string>(_text);
                return p;
            case Tag::Dict: return dictionary(p, empty, depth, out);
            case Tag::Array: return array(p, empty, depth, out);
            case Tag::True:
            case Tag::False:
                if (!(p = scalarText(p, tag, empty)) || !trimmed(_text).empty()) return nullptr;
                out.value().emplace<bool>(tag == Tag::True);
                return p;
            case Tag::Integer: {
                if (!(p = scalarText(p, tag, empty))) return nullptr;
                auto i = parseInteger(_text);
                if (!i) return nullptr;
                out = std::move(*i);
                return p;
            }
            case Tag::Real: {
                if (!(p = scalarText(p, tag, empty))) return nullptr;
                auto r = parseReal(_text);
                if (!r) return nullptr;
                out.value().emplace<double>(*r);
                return p;
            }
            case Tag::Date: {
                if (!(p = scalarText(p, tag, empty))) return nullptr;
                auto d = parseDate(_text);
                if (!d) return nullptr;
                out.value().emplace<NSDate>(*d);
                return p;
            }
            case Tag::Data: {
                if (!(p = scalarText(p, tag, empty))) return nullptr;
                auto d = parseBase64(_text);
                if (!d) return nullptr;
                out.value().emplace<NSData>(std::move(*d));
                return p;
            }
            case Tag::Key:
            case Tag::Other: return nullptr;
        }
        return nullptr;
    }

    bool atEndTag(const char* p) const { return _end - p >= 2 && p[0] == '<' && p[1] == '/'; }

    // Whether a text just read lies in the list's bytes, where it stays while the list is read;
    // else it was decoded into storage that the next text reuses.
    bool liesInList(std::string_view t) const {
        return t.empty() || (t.data() >= _begin && t.data() < _end);
    }

    const char* dictionary(const char* p, bool empty, int depth, PropertyList& out) {
        if (empty) {
            out.value().emplace<NSDictionary>();
            return p;
        }
        // The members gather in vectors kept for this depth, and the dictionary is made of them
        // once, in key order. Keys, and the strings most values are, stay views into the bytes
        // until then, so that each is made once, where it stays.
        ReaderScratch::Gathering& level = _scratch.gatheringAt(depth);
        std::vector<std::string_view>& keys = level.keys;
        std::vector<ReaderScratch::Member>& members = level.members;
        NSArray& values = level.items;
        for (;;) {
            p = spaceEnd(p, _end);
            if (atEndTag(p)) {
                out.value().emplace<NSDictionary>(dictionaryOf(keys, members, values));
                return endTag(p, Tag::Dict);
            }
            Tag tag;
            bool keyEmpty = false;
            if (!(p = startTag(p, tag, keyEmpty)) || tag != Tag::Key ||
                !(p = scalarText(p, tag, keyEmpty)))
                return nullptr;
            if (liesInList(_text))
                keys.push_back(_text);
            else
                keys.push_back(_decodedKeys.emplace_front(_text));
            p = spaceEnd(p, _end);
            bool valueEmpty = false;
            if (!(p = startTag(p, tag, valueEmpty))) return nullptr;
            if (tag == Tag::String && depth + 1 <= kMaxPropertyListDepth) {
                if (!(p = scalarText(p, tag, valueEmpty))) return nullptr;
                if (liesInList(_text)) {
                    members.push_back({_text, ReaderScratch::Member::kText});
                    continue;
                }
            }
            members.push_back({{}, static_cast<std::uint32_t>(values.size())});
            PropertyList& value = values.emplace_back();
            if (tag == Tag::String && depth + 1 <= kMaxPropertyListDepth)
                value.value().emplace<std::string>(_text);
            else if (!(p = valueAfterTag(p, tag, valueEmpty, depth + 1, value)))
                return nullptr;
        }
    }

    static NSDictionary dictionaryOf(std::span<const std::string_view> keys,
                                     std::span<const ReaderScratch::Member> members,
                                     NSArray& values) {
        const std::span<const std::uint32_t> order = ReaderDictionaries::keyOrder(keys);
        std::vector<NSDictionary::value_type> sorted;
        sorted.reserve(order.size());
        for (const std::uint32_t i : order) {
            const ReaderScratch::Member& m = members[i];
            if (m.value == ReaderScratch::Member::kText) {
                // Made as a string from the start: no empty value to give way to it first.
                sorted.emplace_back(std::piecewise_construct, std::forward_as_tuple(keys[i]),
                                    std::forward_as_tuple(std::string(m.text)));
            } else {
                sorted.emplace_back(std::piecewise_construct, std::forward_as_tuple(keys[i]),
                                    std::forward_as_tuple(std::move(values[m.value])));
            }
        }
        return ReaderDictionaries::withMembersInKeyOrder(std::move(sorted));
    }

    const char* array(const char* p, bool empty, int depth, PropertyList& out) {
        NSArray& a = out.value().emplace<NSArray>();
        if (empty) return p;
        // The items gather in a vector kept for this depth, and move into the array once their
        // number is known: one allocation for the array instead of one per doubling.
        NSArray& items = _scratch.gatheringAt(depth).items;
        for (;;) {
            p = spaceEnd(p, _end);
            if (atEndTag(p)) {
                a.reserve(items.size());
                std::move(items.begin(), items.end(), std::back_inserter(a));
                items.clear();
                return endTag(p, Tag::Array);
            }
            if (!(p = value(p, depth + 1, items.emplace_back()))) return nullptr;
        }
    }

    const char* _begin;
    const char* _p;
    const char* _end;
    std::string_view _text;  // the text of the scalar element just read
    std::string _storage;    // where text with entities or line ends is decoded
    std::forward_list<std::string> _decodedKeys;  // keys so decoded, while the list is read
    ReaderScratch& _scratch = ReaderScratch::ofThisThread();
};

}  // namespace

std::optional<PropertyList> xmlPropertyListReadDirectly(const void* bytes, std::size_t length) {
    return DirectXmlReader(static_cast<const char*>(bytes), length).read();
}

}  // namespace kit::detail
