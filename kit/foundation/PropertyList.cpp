// Property lists are read by this file's own readers: XML through pugixml, binary by hand.
// The system libplist was tried first and fuzzed, and is not fit for damaged input: its binary
// reader accepts a string that holds a NUL byte, and its own string accessor then stops the
// whole process on an assertion (a key holding one is silently cut short); its XML reader also
// scans reals in the process locale, so "2.5" reads as 2 under a decimal-comma locale. A
// damaged file must give nothing, never end the host, so neither is acceptable here. A string
// holding a NUL byte is no damage to these readers: it is read whole.
#include "kit/foundation/PropertyList.h"

#include "kit/foundation/FileContents.h"
#include "kit/foundation/FileReplacement.h"
#include "kit/foundation/PropertyListReaders.h"
#include "kit/foundation/TextSupport.h"

#include <pugixml.hpp>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

#include <fcntl.h>
#include <locale.h>
#include <sys/stat.h>
#include <unistd.h>
#include <algorithm>
#include <array>
#include <cerrno>
#include <charconv>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <deque>
#include <forward_list>
#include <iterator>
#include <limits>
#include <memory>

namespace kit {

PropertyList::PropertyList(std::uint64_t u) {
    if (u <= static_cast<std::uint64_t>(std::numeric_limits<std::int64_t>::max()))
        _value = static_cast<std::int64_t>(u);
    else
        _value = u;
}

const PropertyList* PropertyList::objectForKey(std::string_view key) const {
    const NSDictionary* d = dictionary();
    if (!d) return nullptr;
    auto it = d->find(key);
    return it == d->end() ? nullptr : &it->second;
}

namespace {

// Deeper nesting than this is treated as damage: no property list the system reads comes close,
// and it keeps the conversion's recursion bounded.
constexpr int kMaxDepth = 256;
// Files larger than this are not property lists we are meant to read.
constexpr std::size_t kMaxFileSize = std::size_t{64} * 1024 * 1024;
// Seconds between 1970-01-01 and the property-list epoch 2001-01-01.
constexpr double kReferenceDateOffset = 978307200.0;

using detail::appendUtf8;
using detail::cLocale;

bool isSpace(char c) { return c == ' ' || c == '\t' || c == '\n' || c == '\r'; }

std::string_view trimmed(std::string_view s) {
    while (!s.empty() && isSpace(s.front())) s.remove_prefix(1);
    while (!s.empty() && isSpace(s.back())) s.remove_suffix(1);
    return s;
}

// ---- XML property lists -------------------------------------------------------------------

// Integers from -2^63 to 2^64-1, decimal or "0x" hexadecimal; anything outside is refused.
std::optional<PropertyList> parseInteger(std::string_view t) {
    t = trimmed(t);
    bool negative = false;
    if (!t.empty() && (t.front() == '+' || t.front() == '-')) {
        negative = t.front() == '-';
        t.remove_prefix(1);
    }
    int base = 10;
    if (t.size() > 2 && t[0] == '0' && (t[1] == 'x' || t[1] == 'X')) {
        base = 16;
        t.remove_prefix(2);
    }
    std::uint64_t u = 0;
    auto res = std::from_chars(t.data(), t.data() + t.size(), u, base);
    if (t.empty() || res.ec != std::errc() || res.ptr != t.data() + t.size()) return std::nullopt;
    if (negative) {
        if (u > static_cast<std::uint64_t>(std::numeric_limits<std::int64_t>::max()) + 1)
            return std::nullopt;
        return PropertyList(static_cast<std::int64_t>(0 - u));
    }
    return PropertyList(u);
}

std::optional<double> parseReal(std::string_view t) {
    t = trimmed(t);
    if (t == "nan") return std::numeric_limits<double>::quiet_NaN();
    if (t == "inf" || t == "infinity" || t == "+infinity" || t == "+inf")
        return std::numeric_limits<double>::infinity();
    if (t == "-inf" || t == "-infinity") return -std::numeric_limits<double>::infinity();
    if (t.empty() || t.size() > 512) return std::nullopt;
    const std::string text(t);
    char* end = nullptr;
    const double v = strtod_l(text.c_str(), &end, cLocale());
    if (end != text.c_str() + text.size()) return std::nullopt;
    // strtod also reads hexadecimal and "nan(...)" forms; a property list's real is decimal.
    for (char c : text)
        if (!((c >= '0' && c <= '9') || c == '.' || c == '+' || c == '-' || c == 'e' || c == 'E'))
            return std::nullopt;
    return v;
}

int daysFromCivil(int y, unsigned m, unsigned d) {
    y -= m <= 2;
    const int era = (y >= 0 ? y : y - 399) / 400;
    const unsigned yoe = static_cast<unsigned>(y - era * 400);
    const unsigned doy = (153 * (m + (m > 2 ? -3 : 9)) + 2) / 5 + d - 1;
    const unsigned doe = yoe * 365 + yoe / 4 - yoe / 100 + doy;
    return era * 146097 + static_cast<int>(doe) - 719468;
}

bool isLeapYear(int y) { return (y % 4 == 0 && y % 100 != 0) || y % 400 == 0; }

int daysInMonth(int y, int m) {
    static const int days[] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
    return m == 2 && isLeapYear(y) ? 29 : days[m - 1];
}

// "YYYY-MM-DDTHH:MM:SSZ", or that form cut short after any field ("2001Z", "2001-02-03Z",
// "2001-02-03T04:05Z"); the fields left out are the first month, day, hour, minute or second.
std::optional<NSDate> parseDate(std::string_view t) {
    t = trimmed(t);
    if (t.size() < 5 || t.back() != 'Z') return std::nullopt;
    t.remove_suffix(1);
    // Each field after the year: its separator and two digits.
    static constexpr char kSeparators[] = {'-', '-', 'T', ':', ':'};
    int fields[6] = {0, 1, 1, 0, 0, 0};
    auto digits = [&](std::size_t at, std::size_t len) -> int {
        int v = 0;
        for (std::size_t i = at; i < at + len; ++i) {
            if (t[i] < '0' || t[i] > '9') return -1;
            v = v * 10 + (t[i] - '0');
        }
        return v;
    };
    fields[0] = digits(0, 4);
    if (fields[0] < 0) return std::nullopt;
    std::size_t at = 4;
    for (int f = 1; f < 6 && at < t.size(); ++f) {
        if (t.size() < at + 3 || t[at] != kSeparators[f - 1]) return std::nullopt;
        fields[f] = digits(at + 1, 2);
        if (fields[f] < 0) return std::nullopt;
        at += 3;
    }
    if (at != t.size()) return std::nullopt;
    const int y = fields[0], mo = fields[1], d = fields[2], h = fields[3], mi = fields[4],
              s = fields[5];
    if (mo < 1 || mo > 12 || d < 1 || d > daysInMonth(y, mo) || h > 23 || mi > 59 || s > 60)
        return std::nullopt;
    const double days = daysFromCivil(y, static_cast<unsigned>(mo), static_cast<unsigned>(d));
    const double unix = days * 86400.0 + h * 3600.0 + mi * 60.0 + s;
    return NSDate{unix - kReferenceDateOffset};
}

std::optional<NSData> parseBase64(std::string_view t) {
    NSData out;
    std::uint32_t acc = 0;
    int bits = 0;
    bool padding = false;
    for (char c : t) {
        int v;
        if (c >= 'A' && c <= 'Z')
            v = c - 'A';
        else if (c >= 'a' && c <= 'z')
            v = c - 'a' + 26;
        else if (c >= '0' && c <= '9')
            v = c - '0' + 52;
        else if (c == '+')
            v = 62;
        else if (c == '/')
            v = 63;
        else if (c == '=') {
            padding = true;
            continue;
        } else if (isSpace(c))
            continue;
        else
            return std::nullopt;
        if (padding) return std::nullopt;  // data after the padding
        acc = (acc << 6) | static_cast<std::uint32_t>(v);
        bits += 6;
        if (bits >= 8) {
            bits -= 8;
            out.push_back(static_cast<std::uint8_t>((acc >> bits) & 0xFF));
        }
    }
    return out;
}

// The XML reader walks pugixml's tree once and builds each value in place. Every call into
// the tree is a call into the XML library, so nodes are visited by first child and next
// sibling, tags are told apart by their first letter, and text is read where it lies.

// White space alone, which may stand between elements.
bool isBlank(const char* s) {
    for (; *s; ++s)
        if (!isSpace(*s)) return false;
    return true;
}

// The text of an element that may hold only text (and CDATA); false when it holds an element.
// An element of one piece of text, or none, is read without building a string: `view` then
// points into the tree, else into `storage`.
bool textOf(const pugi::xml_node& n, std::string_view& view, std::string& storage) {
    pugi::xml_node c = n.first_child();
    if (!c) {
        view = {};
        return true;
    }
    pugi::xml_node next = c.next_sibling();
    pugi::xml_node_type type = c.type();
    if (!next && (type == pugi::node_pcdata || type == pugi::node_cdata)) {
        view = c.value();
        return true;
    }
    storage.clear();
    for (; c; c = c.next_sibling()) {
        type = c.type();
        if (type == pugi::node_pcdata || type == pugi::node_cdata)
            storage += c.value();
        else if (type == pugi::node_element)
            return false;
    }
    view = storage;
    return true;
}

// The element at or after c, skipping white space; false (damage) for other text between.
bool nextElement(pugi::xml_node& c) {
    for (; c; c = c.next_sibling()) {
        const pugi::xml_node_type type = c.type();
        if (type == pugi::node_element) return true;
        if (type == pugi::node_pcdata && !isBlank(c.value())) return false;
        if (type == pugi::node_cdata) return false;
    }
    return true;
}

class XmlReader {
  public:
    bool read(const pugi::xml_node& n, int depth, PropertyList& out) {
        if (depth > kMaxDepth) return false;
        const char* tag = n.name();
        switch (tag[0]) {
            case 'd':
                if (std::strcmp(tag, "dict") == 0) return dictionary(n, depth, out);
                if (std::strcmp(tag, "date") == 0) {
                    auto d = scalarText(n) ? parseDate(_view) : std::nullopt;
                    if (!d) return false;
                    out.value().emplace<NSDate>(*d);
                    return true;
                }
                if (std::strcmp(tag, "data") == 0) {
                    auto d = scalarText(n) ? parseBase64(_view) : std::nullopt;
                    if (!d) return false;
                    out.value().emplace<NSData>(std::move(*d));
                    return true;
                }
                return false;
            case 'a':
                if (std::strcmp(tag, "array") == 0) return array(n, depth, out);
                return false;
            case 's':
                if (std::strcmp(tag, "string") != 0 || !scalarText(n)) return false;
                out.value().emplace<std::string>(_view);
                return true;
            case 'i': {
                if (std::strcmp(tag, "integer") != 0 || !scalarText(n)) return false;
                auto i = parseInteger(_view);
                if (!i) return false;
                out = std::move(*i);
                return true;
            }
            case 'r': {
                if (std::strcmp(tag, "real") != 0 || !scalarText(n)) return false;
                auto r = parseReal(_view);
                if (!r) return false;
                out.value().emplace<double>(*r);
                return true;
            }
            case 't':
            case 'f': {
                const bool value = std::strcmp(tag, "true") == 0;
                if (!value && std::strcmp(tag, "false") != 0) return false;
                if (!scalarText(n) || !trimmed(_view).empty()) return false;
                out.value().emplace<bool>(value);
                return true;
            }
            default: return false;
        }
    }

  private:
    bool scalarText(const pugi::xml_node& n) { return textOf(n, _view, _storage); }

    bool dictionary(const pugi::xml_node& n, int depth, PropertyList& out) {
        std::vector<NSDictionary::value_type> members;
        pugi::xml_node c = n.first_child();
        for (;;) {
            if (!nextElement(c)) return false;
            if (!c) break;
            if (std::strcmp(c.name(), "key") != 0 || !scalarText(c)) return false;
            pugi::xml_node value = c.next_sibling();
            if (!nextElement(value) || !value) return false;  // a key without its value
            auto& member = members.emplace_back(std::piecewise_construct,
                                                std::forward_as_tuple(_view), std::tuple<>());
            if (!read(value, depth + 1, member.second)) return false;
            c = value.next_sibling();
        }
        out.value().emplace<NSDictionary>(NSDictionary::withMembersInFileOrder(members));
        return true;
    }

    bool array(const pugi::xml_node& n, int depth, PropertyList& out) {
        NSArray& a = out.value().emplace<NSArray>();
        pugi::xml_node c = n.first_child();
        for (;;) {
            if (!nextElement(c)) return false;
            if (!c) return true;
            if (!read(c, depth + 1, a.emplace_back())) return false;
            c = c.next_sibling();
        }
    }

    std::string_view _view;
    std::string _storage;
};

std::optional<PropertyList> readXml(const void* bytes, std::size_t length) {
    pugi::xml_document doc;
    // Text of white space alone is kept where it is an element's only text: "<string> </string>"
    // is a space, "<key> </key>" a key of its own. Attributes are never read, so their white
    // space is left as it is.
    constexpr unsigned kOptions =
        (pugi::parse_default & ~pugi::parse_wconv_attribute) | pugi::parse_ws_pcdata_single;
    const auto res = doc.load_buffer(bytes, length, kOptions, pugi::encoding_auto);
    if (!res) return std::nullopt;
    pugi::xml_node root = doc.document_element();
    if (std::strcmp(root.name(), "plist") == 0) {
        pugi::xml_node value = root.first_child();
        if (!nextElement(value) || !value) return std::nullopt;
        pugi::xml_node after = value.next_sibling();
        if (!nextElement(after) || after) return std::nullopt;  // one value only
        root = value;
    }
    if (!root) return std::nullopt;
    PropertyList out;
    if (!XmlReader().read(root, 0, out)) return std::nullopt;
    return out;
}

// ---- XML property lists read directly ----------------------------------------------------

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
    struct Level {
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
    Level& level(int depth) {
        if (_levels.size() <= static_cast<std::size_t>(depth)) _levels.resize(depth + 1);
        Level& l = _levels[static_cast<std::size_t>(depth)];
        l.clear();
        return l;
    }

    // Called once a list is read, whether or not it was read whole.
    void trim() {
        if (_levels.size() > kDepths) _levels.resize(kDepths);
        for (Level& l : _levels) {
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
    std::deque<Level> _levels;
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
        detail::appendUtf8(out, cp);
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
        if (depth > kMaxDepth) return nullptr;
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
    bool inBytes(std::string_view t) const {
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
        ReaderScratch::Level& level = _scratch.level(depth);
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
            if (inBytes(_text))
                keys.push_back(_text);
            else
                keys.push_back(_decodedKeys.emplace_front(_text));
            p = spaceEnd(p, _end);
            bool valueEmpty = false;
            if (!(p = startTag(p, tag, valueEmpty))) return nullptr;
            if (tag == Tag::String && depth + 1 <= kMaxDepth) {
                if (!(p = scalarText(p, tag, valueEmpty))) return nullptr;
                if (inBytes(_text)) {
                    members.push_back({_text, ReaderScratch::Member::kText});
                    continue;
                }
            }
            members.push_back({{}, static_cast<std::uint32_t>(values.size())});
            PropertyList& value = values.emplace_back();
            if (tag == Tag::String && depth + 1 <= kMaxDepth)
                value.value().emplace<std::string>(_text);
            else if (!(p = valueAfterTag(p, tag, valueEmpty, depth + 1, value)))
                return nullptr;
        }
    }

    static NSDictionary dictionaryOf(std::span<const std::string_view> keys,
                                     std::span<const ReaderScratch::Member> members,
                                     NSArray& values) {
        const std::span<const std::uint32_t> order = NSDictionary::keyOrder(keys);
        std::vector<NSDictionary::value_type> sorted;
        sorted.reserve(order.size());
        for (const std::uint32_t i : order) {
            const ReaderScratch::Member& m = members[i];
            if (m.value == ReaderScratch::Member::kText) {
                sorted
                    .emplace_back(std::piecewise_construct, std::forward_as_tuple(keys[i]),
                                  std::tuple<>())
                    .second.value()
                    .emplace<std::string>(m.text);
            } else {
                sorted.emplace_back(std::piecewise_construct, std::forward_as_tuple(keys[i]),
                                    std::forward_as_tuple(std::move(values[m.value])));
            }
        }
        return NSDictionary::withMembersInKeyOrder(std::move(sorted));
    }

    const char* array(const char* p, bool empty, int depth, PropertyList& out) {
        NSArray& a = out.value().emplace<NSArray>();
        if (empty) return p;
        // The items gather in a vector kept for this depth, and move into the array once their
        // number is known: one allocation for the array instead of one per doubling.
        NSArray& items = _scratch.level(depth).items;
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

// ---- Binary property lists ("bplist00") -----------------------------------------------------

class BinaryReader {
  public:
    BinaryReader(const std::uint8_t* p, std::size_t n) : _p(p), _n(n) {}

    std::optional<PropertyList> read() {
        if (_n < 8 + 32 || std::memcmp(_p, "bplist0", 7) != 0) return std::nullopt;
        const std::uint8_t* t = _p + _n - 32;
        _offsetSize = t[6];
        _refSize = t[7];
        _count = be(t + 8, 8);
        const std::uint64_t top = be(t + 16, 8);
        _tableOffset = be(t + 24, 8);
        if (_offsetSize < 1 || _offsetSize > 8 || _refSize < 1 || _refSize > 8) return std::nullopt;
        if (_count == 0 || top >= _count || _tableOffset < 8 || _tableOffset > _n - 32)
            return std::nullopt;
        if (_count > (_n - 32 - _tableOffset) / _offsetSize) return std::nullopt;
        // Each reference in the file is followed once, and a reference takes at least a byte:
        // a list read without shared containers visits fewer objects than the file has bytes.
        // Writers share strings and numbers, not containers, so a few times that is plenty.
        _maxVisits = std::min<std::uint64_t>(kMaxObjects, 4 * std::uint64_t{_n} + 1024);
        return object(top, 0);
    }

  private:
    static std::uint64_t be(const std::uint8_t* p, std::size_t len) {
        std::uint64_t v = 0;
        for (std::size_t i = 0; i < len; ++i) v = (v << 8) | p[i];
        return v;
    }

    // Bytes [at, at + len) inside the object area (before the offset table).
    bool inside(std::uint64_t at, std::uint64_t len) const {
        return at <= _tableOffset && len <= _tableOffset - at;
    }

    // The size that follows a marker: its low nibble, or an integer object when that is 0xF.
    bool length(std::uint8_t marker, std::uint64_t& pos, std::uint64_t& len) const {
        len = marker & 0x0F;
        if (len != 0x0F) return true;
        if (!inside(pos, 1)) return false;
        const std::uint8_t m = _p[pos];
        if ((m & 0xF0) != 0x10 || (m & 0x0F) > 3) return false;
        const std::uint64_t bytes = 1ull << (m & 0x0F);
        if (!inside(pos + 1, bytes)) return false;
        len = be(_p + pos + 1, bytes);
        pos += 1 + bytes;
        return true;
    }

    std::optional<std::uint64_t> ref(std::uint64_t pos, std::uint64_t i) const {
        const std::uint64_t at = pos + i * _refSize;
        if (!inside(at, _refSize)) return std::nullopt;
        const std::uint64_t r = be(_p + at, _refSize);
        if (r >= _count) return std::nullopt;
        return r;
    }

    std::optional<PropertyList> object(std::uint64_t index, int depth) {
        // Depth bounds the recursion and, with the budget, stops reference cycles and lists
        // that share sub-lists so often that reading them would never end.
        if (depth > kMaxDepth || ++_visited > _maxVisits) return std::nullopt;
        std::uint64_t pos = be(_p + _tableOffset + index * _offsetSize, _offsetSize);
        if (pos < 8 || !inside(pos, 1)) return std::nullopt;
        const std::uint8_t marker = _p[pos++];
        const std::uint8_t low = marker & 0x0F;
        switch (marker >> 4) {
            case 0x0:
                if (marker == 0x08 || marker == 0x09) return PropertyList(marker == 0x09);
                return std::nullopt;
            case 0x1: {
                if (low > 4) return std::nullopt;
                const std::uint64_t bytes = 1ull << low;
                if (!inside(pos, bytes)) return std::nullopt;
                // One, two and four bytes are unsigned; eight bytes are signed; sixteen bytes
                // are a signed 128-bit integer, which writers use for the unsigned values
                // above 2^63-1. What does not fit from -2^63 to 2^64-1 is refused.
                if (bytes < 8) return PropertyList(be(_p + pos, bytes));
                if (bytes == 8) return PropertyList(static_cast<std::int64_t>(be(_p + pos, 8)));
                const std::uint64_t high = be(_p + pos, 8), low = be(_p + pos + 8, 8);
                if (high == 0) return PropertyList(low);
                if (high == ~std::uint64_t{0} && (low >> 63) != 0)
                    return PropertyList(static_cast<std::int64_t>(low));
                return std::nullopt;
            }
            case 0x2:
            case 0x3: {
                if ((marker >> 4) == 0x3 && marker != 0x33) return std::nullopt;
                if (low != 2 && low != 3) return std::nullopt;
                const std::uint64_t bytes = 1ull << low;
                if (!inside(pos, bytes)) return std::nullopt;
                const std::uint64_t bits = be(_p + pos, bytes);
                double v;
                if (bytes == 4) {
                    float f;
                    const auto b32 = static_cast<std::uint32_t>(bits);
                    std::memcpy(&f, &b32, 4);
                    v = f;
                } else {
                    std::memcpy(&v, &bits, 8);
                }
                if (marker == 0x33) return PropertyList(NSDate{v});
                return PropertyList(v);
            }
            case 0x4: {
                std::uint64_t len;
                if (!length(marker, pos, len) || !inside(pos, len) || !spend(len))
                    return std::nullopt;
                return PropertyList(NSData(_p + pos, _p + pos + len));
            }
            case 0x5: {
                std::uint64_t len;
                if (!length(marker, pos, len) || !inside(pos, len) || !spend(len))
                    return std::nullopt;
                std::string s;
                for (std::uint64_t i = 0; i < len; ++i) appendUtf8(s, _p[pos + i]);
                return PropertyList(std::move(s));
            }
            case 0x6: {
                std::uint64_t len;
                if (!length(marker, pos, len) || len > _n || !inside(pos, len * 2) ||
                    !spend(len * 2))
                    return std::nullopt;
                std::string s;
                s.reserve(len);
                // A lone surrogate becomes U+FFFD.
                detail::appendUtf16(s, _p + pos, len, true, false);
                return PropertyList(std::move(s));
            }
            case 0x8: {
                const std::uint64_t bytes = static_cast<std::uint64_t>(low) + 1;
                if (bytes > 8 || !inside(pos, bytes)) return std::nullopt;
                return PropertyList(be(_p + pos, bytes));
            }
            case 0xA: {
                std::uint64_t len;
                if (!length(marker, pos, len) || len > _count) return std::nullopt;
                NSArray a;
                for (std::uint64_t i = 0; i < len; ++i) {
                    auto r = ref(pos, i);
                    if (!r) return std::nullopt;
                    auto v = object(*r, depth + 1);
                    if (!v) return std::nullopt;
                    a.push_back(std::move(*v));
                }
                return PropertyList(std::move(a));
            }
            case 0xD: {
                std::uint64_t len;
                if (!length(marker, pos, len) || len > _count) return std::nullopt;
                std::vector<NSDictionary::value_type> members;
                for (std::uint64_t i = 0; i < len; ++i) {
                    auto kr = ref(pos, i);
                    auto vr = ref(pos, len + i);
                    if (!kr || !vr) return std::nullopt;
                    auto k = object(*kr, depth + 1);
                    if (!k || !k->isString()) return std::nullopt;
                    auto v = object(*vr, depth + 1);
                    if (!v) return std::nullopt;
                    members.emplace_back(std::move(*std::get_if<std::string>(&k->value())),
                                         std::move(*v));
                }
                return PropertyList(NSDictionary::withMembersInFileOrder(members));
            }
            default: return std::nullopt;
        }
    }

    // Objects may be shared: a list that names one large string a million times would read
    // as far more text than the file holds. What is read is bounded in bytes as well.
    bool spend(std::uint64_t bytes) {
        if (bytes > kMaxBytes - _bytes) return false;
        _bytes += bytes;
        return true;
    }

    static constexpr std::uint64_t kMaxObjects = 1u << 20;
    static constexpr std::uint64_t kMaxBytes = std::uint64_t{64} << 20;
    const std::uint8_t* _p;
    std::size_t _n;
    std::uint64_t _offsetSize = 0, _refSize = 0, _count = 0, _tableOffset = 0;
    std::uint64_t _visited = 0;
    std::uint64_t _maxVisits = 0;
    std::uint64_t _bytes = 0;
};

// Appends the text escaped for XML 1.0; false when it holds what XML 1.0 cannot carry: NUL and
// the other control characters but tab, line feed and carriage return (a character reference
// to them is no well-formed XML either), U+FFFE, U+FFFF and bytes that are not UTF-8.
bool escapeXml(std::string& out, std::string_view s) {
    std::size_t i = 0;
    while (i < s.size()) {
        const char c = s[i];
        const auto u = static_cast<unsigned char>(c);
        if (u >= 0x80) {
            const std::size_t len = detail::utf8CharacterLength(s, i);
            if (len == 1) return false;
            // U+FFFE and U+FFFF: EF BF BE and EF BF BF.
            if (len == 3 && u == 0xEF && static_cast<unsigned char>(s[i + 1]) == 0xBF &&
                static_cast<unsigned char>(s[i + 2]) >= 0xBE)
                return false;
            out.append(s.substr(i, len));
            i += len;
            continue;
        }
        switch (c) {
            case '&': out += "&amp;"; break;
            case '<': out += "&lt;"; break;
            case '>': out += "&gt;"; break;
            // A carriage return written as itself would be read back as a line end.
            case '\r': out += "&#13;"; break;
            case '\t':
            case '\n': out += c; break;
            default:
                if (u < 0x20) return false;
                out += c;
        }
        ++i;
    }
    return true;
}

// What the error names: a short, printable excerpt of the text.
std::string describeText(std::string_view s) {
    std::string out = "\"";
    for (std::size_t i = 0; i < s.size() && i < 40; ++i) {
        const auto u = static_cast<unsigned char>(s[i]);
        if (u < 0x20 || u >= 0x7F) {
            char buf[8];
            std::snprintf(buf, sizeof buf, "\\x%02X", u);
            out += buf;
        } else {
            out += s[i];
        }
    }
    if (s.size() > 40) out += "…";
    return out + "\"";
}

void base64(std::string& out, const NSData& data) {
    static const char* const table =
        "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";
    std::size_t i = 0;
    for (; i + 2 < data.size(); i += 3) {
        const unsigned v = (data[i] << 16) | (data[i + 1] << 8) | data[i + 2];
        out += table[(v >> 18) & 63];
        out += table[(v >> 12) & 63];
        out += table[(v >> 6) & 63];
        out += table[v & 63];
    }
    if (i + 1 == data.size()) {
        const unsigned v = data[i] << 16;
        out += table[(v >> 18) & 63];
        out += table[(v >> 12) & 63];
        out += "==";
    } else if (i + 2 == data.size()) {
        const unsigned v = (data[i] << 16) | (data[i + 1] << 8);
        out += table[(v >> 18) & 63];
        out += table[(v >> 12) & 63];
        out += table[(v >> 6) & 63];
        out += '=';
    }
}

void dateText(std::string& out, const NSDate& d) {
    double unix = std::floor(d.secondsSinceReferenceDate + kReferenceDateOffset);
    // Clamp to what a time_t and a four-digit year can express.
    unix = std::fmax(-62135596800.0, std::fmin(unix, 253402300799.0));
    if (std::isnan(unix)) unix = kReferenceDateOffset;
    const std::time_t t = static_cast<std::time_t>(unix);
    std::tm tm{};
    gmtime_r(&t, &tm);
    char buf[80];
    std::snprintf(buf, sizeof buf, "%04d-%02d-%02dT%02d:%02d:%02dZ", tm.tm_year + 1900,
                  tm.tm_mon + 1, tm.tm_mday, tm.tm_hour, tm.tm_min, tm.tm_sec);
    out += buf;
}

void realText(std::string& out, double v) {
    if (std::isnan(v)) {
        out += "nan";
        return;
    }
    if (std::isinf(v)) {
        out += v > 0 ? "+infinity" : "-infinity";
        return;
    }
    char buf[64];
    auto res = std::to_chars(buf, buf + sizeof buf, v);  // shortest text, never the locale's
    out.append(buf, res.ptr);
}

// False, with the error, for a string or key that XML cannot carry (see escapeXml).
bool writeXml(std::string& out, const PropertyList& v, int indent, std::string* error) {
    auto text = [&](std::string_view s, const char* what) {
        if (escapeXml(out, s)) return true;
        if (error)
            *error = std::string("the ") + what + " " + describeText(s) +
                     " holds a character that a property list cannot carry";
        return false;
    };
    out.append(static_cast<std::size_t>(indent), '\t');
    if (const auto* s = v.string()) {
        out += "<string>";
        if (!text(*s, "string")) return false;
        out += "</string>\n";
    } else if (const auto* i = v.integer()) {
        out += "<integer>" + std::to_string(*i) + "</integer>\n";
    } else if (const auto* u = v.largeUnsignedInteger()) {
        out += "<integer>" + std::to_string(*u) + "</integer>\n";
    } else if (const auto* r = v.real()) {
        out += "<real>";
        realText(out, *r);
        out += "</real>\n";
    } else if (const auto* b = v.boolean()) {
        out += *b ? "<true/>\n" : "<false/>\n";
    } else if (const auto* d = v.date()) {
        out += "<date>";
        dateText(out, *d);
        out += "</date>\n";
    } else if (const auto* data = v.data()) {
        out += "<data>";
        base64(out, *data);
        out += "</data>\n";
    } else if (const auto* a = v.array()) {
        if (a->empty()) {
            out += "<array/>\n";
            return true;
        }
        out += "<array>\n";
        for (const auto& item : *a)
            if (!writeXml(out, item, indent + 1, error)) return false;
        out.append(static_cast<std::size_t>(indent), '\t');
        out += "</array>\n";
    } else if (const auto* dict = v.dictionary()) {
        if (dict->empty()) {
            out += "<dict/>\n";
            return true;
        }
        out += "<dict>\n";
        for (const auto& [key, item] : *dict) {
            out.append(static_cast<std::size_t>(indent) + 1, '\t');
            out += "<key>";
            if (!text(key, "key")) return false;
            out += "</key>\n";
            if (!writeXml(out, item, indent + 1, error)) return false;
        }
        out.append(static_cast<std::size_t>(indent), '\t');
        out += "</dict>\n";
    }
    return true;
}

}  // namespace

std::optional<PropertyList> propertyListWithData(const void* bytes, std::size_t length) {
    if (!bytes || length == 0 || length > kMaxFileSize) return std::nullopt;
    const auto* p = static_cast<const std::uint8_t*>(bytes);
    if (length >= 7 && std::memcmp(p, "bplist0", 7) == 0) return BinaryReader(p, length).read();
    if (auto direct = DirectXmlReader(static_cast<const char*>(bytes), length).read())
        return direct;
    return readXml(bytes, length);
}

namespace detail {

std::optional<PropertyList> xmlPropertyListReadDirectly(const void* bytes, std::size_t length) {
    return DirectXmlReader(static_cast<const char*>(bytes), length).read();
}

std::optional<PropertyList> xmlPropertyListReadThroughTree(const void* bytes, std::size_t length) {
    return readXml(bytes, length);
}

}  // namespace detail

std::optional<PropertyList> propertyListWithContentsOfFile(const std::string& path,
                                                           std::string* error) {
    auto bytes = detail::contentsOfRegularFile(path, kMaxFileSize, error);
    if (!bytes) return std::nullopt;
    auto p = propertyListWithData(bytes->data(), bytes->size());
    if (!p && error) *error = kNotAPropertyList;
    return p;
}

std::optional<NSDictionary> dictionaryWithContentsOfFile(const std::string& path,
                                                         std::string* error) {
    auto p = propertyListWithContentsOfFile(path, error);
    if (!p) return std::nullopt;
    if (!p->isDictionary()) {
        if (error) *error = "the property list holds no dictionary";
        return std::nullopt;
    }
    return std::move(*p->dictionary());
}

std::optional<NSArray> arrayWithContentsOfFile(const std::string& path, std::string* error) {
    auto p = propertyListWithContentsOfFile(path, error);
    if (!p) return std::nullopt;
    if (!p->isArray()) {
        if (error) *error = "the property list holds no array";
        return std::nullopt;
    }
    return std::move(*p->array());
}

std::optional<std::string> xmlPropertyList(const PropertyList& value, std::string* error) {
    std::string out =
        "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
        "<!DOCTYPE plist PUBLIC \"-//Apple//DTD PLIST 1.0//EN\" "
        "\"http://www.apple.com/DTDs/PropertyList-1.0.dtd\">\n"
        "<plist version=\"1.0\">\n";
    if (!writeXml(out, value, 0, error)) return std::nullopt;
    out += "</plist>\n";
    return out;
}

bool writePropertyListToFile(const PropertyList& value, const std::string& path, bool atomically) {
    const std::optional<std::string> xml = xmlPropertyList(value);
    if (!xml) {
        // What callers report from errno: the value's text has no form in the file.
        errno = EILSEQ;
        return false;
    }
    const std::string& text = *xml;
    if (!atomically) {
        // Written in place, and likewise only into a regular file: opened without blocking and
        // checked before anything is cut, so a FIFO or a device named as the file never hangs
        // the writer or loses what it holds.
        const int fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_NONBLOCK | O_CLOEXEC, 0666);
        if (fd < 0) return false;
        struct stat info {};
        if (::fstat(fd, &info) != 0 || !S_ISREG(info.st_mode)) {
            const int why = ::fstat(fd, &info) != 0 ? errno : EINVAL;
            ::close(fd);
            errno = why;
            return false;
        }
        bool ok = ::ftruncate(fd, 0) == 0;
        std::size_t done = 0;
        while (ok && done < text.size()) {
            const ssize_t n = ::write(fd, text.data() + done, text.size() - done);
            if (n < 0 && errno == EINTR) continue;
            if (n <= 0) {
                if (n == 0) errno = EIO;
                ok = false;
            } else {
                done += static_cast<std::size_t>(n);
            }
        }
        const int why = errno;
        if (::close(fd) != 0) return false;
        errno = why;
        return ok;
    }
    // errno tells callers why, as for the plain write.
    return replaceFileContents(path, text).empty();
}

}  // namespace kit
