#include <array>
#include <bit>
#include <cstdint>
#include <map>
#include <string>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

#include "kit/foundation/FileContents.h"
#include "kit/foundation/NSBundle.h"
#include "kit/foundation/Utf8.h"

// The reader of strings tables, the platform's classic text form:
//   /* comment */  // comment
//   "key" = "value";
//   "key";                 (the value is the key)
//   bare_word = "value";   (unquoted words of letters, digits and _$+/:.-)
// Escapes in quoted strings: \n \t \r \a \b \f \v \" \' \\, \ooo (octal), \Uxxxx and \uxxxx
// (hexadecimal UTF-16 units; a surrogate pair makes one character); any other escaped character
// stands for itself.

namespace kit {

namespace {

bool isSurrogateHigh(std::uint32_t u) { return u >= 0xD800 && u <= 0xDBFF; }
bool isSurrogateLow(std::uint32_t u) { return u >= 0xDC00 && u <= 0xDFFF; }

// Tables larger than this are no tables a bundle ships.
constexpr std::size_t kMaxTableSize = std::size_t{16} * 1024 * 1024;
// A table's text, UTF-16 read as UTF-8 included (at most three bytes for two), is addressed by
// 32-bit offsets.
static_assert(kMaxTableSize / 2 * 3 < std::uint64_t{1} << 32);

// The bytes of a table made its UTF-8 text, in place: UTF-16 (with a byte order mark) converted,
// a UTF-8 byte order mark dropped. False for an odd UTF-16 length, a lone surrogate or bytes
// that are not UTF-8.
bool makeUtf8Text(std::string& bytes) {
    const auto* p = reinterpret_cast<const std::uint8_t*>(bytes.data());
    const std::size_t n = bytes.size();
    const bool bigEndian = n >= 2 && p[0] == 0xFE && p[1] == 0xFF;
    if (bigEndian || (n >= 2 && p[0] == 0xFF && p[1] == 0xFE)) {
        if (n % 2) return false;
        std::string text;
        text.reserve(n);
        if (!appendUtf16(text, p + 2, (n - 2) / 2, bigEndian, LoneSurrogate::Refuse)) return false;
        bytes = std::move(text);
        return true;
    }
    if (n >= 3 && p[0] == 0xEF && p[1] == 0xBB && p[2] == 0xBF) bytes.erase(0, 3);
    return isValidUtf8(bytes);
}

// Reads the entries of a table's text, decoding each string where it lies: a string without
// escapes is the text itself, and one with escapes is written over its own bytes, which is
// safe because no escape is shorter than what it stands for (\n gives one byte, \U65E5 three),
// so the decoded text never overtakes the text still to be read. So reading a table copies
// nothing and allocates nothing; the strings it gives are views into `text`.
class Parser {
  public:
    explicit Parser(std::string& text) : _text(text.data()), _n(text.size()) {}

    // Gives each entry to add(key, value) in the text's order; false when the text is damaged
    // (the entries given before then are to be dropped).
    template <class Add>
    bool parse(Add&& add) {
        for (;;) {
            if (!skipSpaceAndComments()) return false;
            if (_i >= _n) return true;
            std::string_view key;
            if (!readString(key) || !skipSpaceAndComments()) return false;
            std::string_view value = key;
            if (peek() == '=') {
                ++_i;
                if (!skipSpaceAndComments() || !readString(value) || !skipSpaceAndComments())
                    return false;
            }
            if (peek() != ';') return false;
            ++_i;
            add(key, value);
        }
    }

  private:
    char peek() const { return _i < _n ? _text[_i] : '\0'; }

    // False for a comment that never ends.
    bool skipSpaceAndComments() {
        const std::string_view s(_text, _n);
        while (_i < _n) {
            const char c = _text[_i];
            if (c == ' ' || c == '\t' || c == '\n' || c == '\r' || c == '\f' || c == '\v') {
                ++_i;
            } else if (c == '/' && _i + 1 < _n && _text[_i + 1] == '*') {
                const auto end = s.find("*/", _i + 2);
                if (end == std::string_view::npos) return false;
                _i = end + 2;
            } else if (c == '/' && _i + 1 < _n && _text[_i + 1] == '/') {
                const auto end = s.find('\n', _i + 2);
                _i = end == std::string_view::npos ? _n : end + 1;
            } else {
                break;
            }
        }
        return true;
    }

    // The characters of an unquoted word, by a table made at compile time.
    static constexpr std::array<bool, 256> kBare = [] {
        std::array<bool, 256> t{};
        for (int c = 0; c < 256; ++c)
            t[static_cast<std::size_t>(c)] =
                (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') ||
                c == '_' || c == '$' || c == '+' || c == '/' || c == ':' || c == '.' || c == '-';
        return t;
    }();
    static bool isBare(char c) { return kBare[static_cast<unsigned char>(c)]; }

    // The first byte from i on that is the quote q or a backslash, else _n. Sixteen bytes are
    // compared at once while sixteen remain: most strings end within one or two such steps.
    std::size_t plainEnd(std::size_t i, char q) const {
#if defined(__SSE2__)
        const __m128i quote = _mm_set1_epi8(q), backslash = _mm_set1_epi8('\\');
        for (; _n - i >= 16; i += 16) {
            const __m128i v = _mm_loadu_si128(reinterpret_cast<const __m128i*>(_text + i));
            if (const int stop = _mm_movemask_epi8(
                    _mm_or_si128(_mm_cmpeq_epi8(v, quote), _mm_cmpeq_epi8(v, backslash))))
                return i + static_cast<std::size_t>(__builtin_ctz(static_cast<unsigned>(stop)));
        }
#endif
        while (i < _n && _text[i] != q && _text[i] != '\\') ++i;
        return i;
    }

    static int hexDigit(char c) {
        if (c >= '0' && c <= '9') return c - '0';
        if (c >= 'a' && c <= 'f') return c - 'a' + 10;
        if (c >= 'A' && c <= 'F') return c - 'A' + 10;
        return -1;
    }

    bool readString(std::string_view& out) {
        const char q = peek();
        if (q != '"' && q != '\'') {
            const std::size_t start = _i;
            while (_i < _n && isBare(_text[_i])) ++_i;
            if (_i == start) return false;
            out = std::string_view(_text + start, _i - start);
            return true;
        }
        const std::size_t start = ++_i;
        // Most strings hold no escape: their text is the string.
        _i = plainEnd(_i, q);
        if (_i >= _n) return false;  // the string never ends
        if (_text[_i] == q) {
            out = std::string_view(_text + start, _i - start);
            ++_i;
            return true;
        }
        char* w = _text + _i;  // where the decoded rest goes, never past _text + _i
        const auto put = [&w](std::uint32_t cp) {
            w = utf8::unchecked::append(cp, w);  // cp is no surrogate and at most U+10FFFF
        };
        std::uint32_t pendingHigh = 0;  // a high surrogate waiting for its low half
        auto flushHigh = [&] {
            if (pendingHigh) put(0xFFFD);
            pendingHigh = 0;
        };
        while (_i < _n) {
            const char c = _text[_i++];
            if (c == q) {
                flushHigh();
                out = std::string_view(_text + start, static_cast<std::size_t>(w - _text) - start);
                return true;
            }
            if (c != '\\') {
                flushHigh();
                *w++ = c;
                continue;
            }
            if (_i >= _n) return false;
            const char e = _text[_i++];
            if (e == 'U' || e == 'u') {
                std::uint32_t u = 0;
                int digits = 0;
                while (digits < 4 && _i < _n && hexDigit(_text[_i]) >= 0)
                    u = (u << 4) | static_cast<std::uint32_t>(hexDigit(_text[_i++])), ++digits;
                if (digits == 0) return false;
                if (isSurrogateHigh(u)) {
                    flushHigh();
                    pendingHigh = u;
                } else if (isSurrogateLow(u)) {
                    put(pendingHigh ? 0x10000 + ((pendingHigh - 0xD800) << 10) + (u - 0xDC00)
                                    : 0xFFFD);
                    pendingHigh = 0;
                } else {
                    flushHigh();
                    put(u);
                }
                continue;
            }
            flushHigh();
            if (e >= '0' && e <= '7') {
                std::uint32_t v = static_cast<std::uint32_t>(e - '0');
                for (int k = 0; k < 2 && _i < _n && _text[_i] >= '0' && _text[_i] <= '7'; ++k)
                    v = (v << 3) | static_cast<std::uint32_t>(_text[_i++] - '0');
                put(v);
                continue;
            }
            switch (e) {
                case 'n': *w++ = '\n'; break;
                case 't': *w++ = '\t'; break;
                case 'r': *w++ = '\r'; break;
                case 'a': *w++ = '\a'; break;
                case 'b': *w++ = '\b'; break;
                case 'f': *w++ = '\f'; break;
                case 'v': *w++ = '\v'; break;
                default: *w++ = e;  // \" \' \\ and any other character stand for themselves
            }
        }
        return false;  // the string never ends
    }

    char* _text;
    std::size_t _n;
    std::size_t _i = 0;
};

// The entries of a table's bytes as a map; nothing when the text is damaged.
std::optional<std::map<std::string, std::string>> parseStringsTableBytes(std::string bytes) {
    if (!makeUtf8Text(bytes)) return std::nullopt;
    std::map<std::string, std::string> table;
    const bool read = Parser(bytes).parse([&](std::string_view key, std::string_view value) {
        table.insert_or_assign(std::string(key), std::string(value));
    });
    if (!read) return std::nullopt;
    return table;
}

}  // namespace

std::optional<std::map<std::string, std::string>> parseStringsTable(const void* bytes,
                                                                    std::size_t length) {
    if (!bytes && length) return std::nullopt;
    return parseStringsTableBytes(std::string(static_cast<const char*>(bytes), length));
}

std::optional<std::map<std::string, std::string>> stringsTableWithContentsOfFile(
    const std::string& path) {
    auto bytes = detail::contentsOfRegularFile(path, kMaxTableSize);
    if (!bytes) return std::nullopt;
    return parseStringsTableBytes(std::move(*bytes));
}

namespace detail {

StringsLookupTable StringsLookupTable::withContentsOfFile(const std::string& path) {
    auto bytes = contentsOfRegularFile(path, kMaxTableSize);
    return bytes ? withBytes(std::move(*bytes)) : StringsLookupTable();
}

StringsLookupTable StringsLookupTable::withBytes(std::string bytes) {
    StringsLookupTable table;
    if (bytes.size() > kMaxTableSize || !makeUtf8Text(bytes)) return table;
    table._text = std::move(bytes);
    const char* base = table._text.data();
    auto& entries = table._entries;
    // About one entry per line of a table as people write them; a guess, not a limit.
    entries.reserve(table._text.size() / 48 + 1);
    const bool read = Parser(table._text).parse([&](std::string_view key, std::string_view value) {
        entries.push_back({static_cast<std::uint32_t>(key.data() - base),
                           static_cast<std::uint32_t>(key.size()),
                           static_cast<std::uint32_t>(value.data() - base),
                           static_cast<std::uint32_t>(value.size())});
    });
    if (!read) return StringsLookupTable();
    table.index();
    return table;
}

std::size_t StringsLookupTable::slotOf(std::string_view key) const {
    const std::size_t mask = _slots.size() - 1;
    std::size_t slot = std::hash<std::string_view>()(key) & mask;
    while (_slots[slot] != 0 && this->key(_entries[_slots[slot] - 1]) != key)
        slot = (slot + 1) & mask;
    return slot;
}

void StringsLookupTable::index() {
    if (_entries.empty()) return;
    // At most half the slots are taken, so that a probe ends within a slot or two.
    _slots.assign(std::bit_ceil(_entries.size() * 2), 0);
    // Of a key written more than once the last value stays: its entry takes the slot.
    for (std::size_t e = 0; e < _entries.size(); ++e)
        _slots[slotOf(key(_entries[e]))] = static_cast<std::uint32_t>(e + 1);
}

std::size_t StringsLookupTable::size() const {
    std::size_t keys = 0;
    for (const std::uint32_t e : _slots) keys += e != 0;
    return keys;
}

std::optional<std::string_view> StringsLookupTable::find(std::string_view key) const {
    if (_slots.empty()) return std::nullopt;
    const std::uint32_t e = _slots[slotOf(key)];
    if (e == 0) return std::nullopt;
    const Entry& entry = _entries[e - 1];
    return std::string_view(_text.data() + entry.value, entry.valueLength);
}

}  // namespace detail

}  // namespace kit
