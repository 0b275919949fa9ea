#include <cstdint>
#include <string>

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

// UTF-16 (with the byte order given) to UTF-8; nothing for an odd length or a lone surrogate.
std::optional<std::string> utf16ToUtf8(const std::uint8_t* p, std::size_t n, bool bigEndian) {
    if (n % 2) return std::nullopt;
    std::string out;
    out.reserve(n);
    if (!appendUtf16(out, p, n / 2, bigEndian, LoneSurrogate::Refuse)) return std::nullopt;
    return out;
}

class Parser {
  public:
    explicit Parser(std::string_view text) : _s(text) {}

    std::optional<std::map<std::string, std::string>> parse() {
        std::map<std::string, std::string> table;
        for (;;) {
            if (!skipSpaceAndComments()) return std::nullopt;
            if (_i >= _s.size()) return table;
            auto key = readString();
            if (!key) return std::nullopt;
            if (!skipSpaceAndComments()) return std::nullopt;
            std::string value = *key;
            if (peek() == '=') {
                ++_i;
                if (!skipSpaceAndComments()) return std::nullopt;
                auto v = readString();
                if (!v) return std::nullopt;
                value = std::move(*v);
                if (!skipSpaceAndComments()) return std::nullopt;
            }
            if (peek() != ';') return std::nullopt;
            ++_i;
            table.insert_or_assign(std::move(*key), std::move(value));
        }
    }

  private:
    char peek() const { return _i < _s.size() ? _s[_i] : '\0'; }

    // False for a comment that never ends.
    bool skipSpaceAndComments() {
        while (_i < _s.size()) {
            const char c = _s[_i];
            if (c == ' ' || c == '\t' || c == '\n' || c == '\r' || c == '\f' || c == '\v') {
                ++_i;
            } else if (c == '/' && _i + 1 < _s.size() && _s[_i + 1] == '*') {
                const auto end = _s.find("*/", _i + 2);
                if (end == std::string_view::npos) return false;
                _i = end + 2;
            } else if (c == '/' && _i + 1 < _s.size() && _s[_i + 1] == '/') {
                const auto end = _s.find('\n', _i + 2);
                _i = end == std::string_view::npos ? _s.size() : end + 1;
            } else {
                break;
            }
        }
        return true;
    }

    static bool isBareChar(char c) {
        return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') ||
               c == '_' || c == '$' || c == '+' || c == '/' || c == ':' || c == '.' || c == '-';
    }

    static int hexDigit(char c) {
        if (c >= '0' && c <= '9') return c - '0';
        if (c >= 'a' && c <= 'f') return c - 'a' + 10;
        if (c >= 'A' && c <= 'F') return c - 'A' + 10;
        return -1;
    }

    std::optional<std::string> readString() {
        const char q = peek();
        if (q != '"' && q != '\'') {
            const std::size_t start = _i;
            while (_i < _s.size() && isBareChar(_s[_i])) ++_i;
            if (_i == start) return std::nullopt;
            return std::string(_s.substr(start, _i - start));
        }
        ++_i;
        std::string out;
        std::uint32_t pendingHigh = 0;  // a high surrogate waiting for its low half
        auto flushHigh = [&] {
            if (pendingHigh) appendUtf8(out, 0xFFFD);
            pendingHigh = 0;
        };
        while (_i < _s.size()) {
            const char c = _s[_i++];
            if (c == q) {
                flushHigh();
                return out;
            }
            if (c != '\\') {
                flushHigh();
                out += c;
                continue;
            }
            if (_i >= _s.size()) return std::nullopt;
            const char e = _s[_i++];
            if (e == 'U' || e == 'u') {
                std::uint32_t u = 0;
                int digits = 0;
                while (digits < 4 && _i < _s.size() && hexDigit(_s[_i]) >= 0)
                    u = (u << 4) | static_cast<std::uint32_t>(hexDigit(_s[_i++])), ++digits;
                if (digits == 0) return std::nullopt;
                if (isSurrogateHigh(u)) {
                    flushHigh();
                    pendingHigh = u;
                } else if (isSurrogateLow(u)) {
                    if (pendingHigh)
                        appendUtf8(out, 0x10000 + ((pendingHigh - 0xD800) << 10) + (u - 0xDC00));
                    else
                        appendUtf8(out, 0xFFFD);
                    pendingHigh = 0;
                } else {
                    flushHigh();
                    appendUtf8(out, u);
                }
                continue;
            }
            flushHigh();
            if (e >= '0' && e <= '7') {
                std::uint32_t v = static_cast<std::uint32_t>(e - '0');
                for (int k = 0; k < 2 && _i < _s.size() && _s[_i] >= '0' && _s[_i] <= '7'; ++k)
                    v = (v << 3) | static_cast<std::uint32_t>(_s[_i++] - '0');
                appendUtf8(out, v);
                continue;
            }
            switch (e) {
                case 'n': out += '\n'; break;
                case 't': out += '\t'; break;
                case 'r': out += '\r'; break;
                case 'a': out += '\a'; break;
                case 'b': out += '\b'; break;
                case 'f': out += '\f'; break;
                case 'v': out += '\v'; break;
                default: out += e;  // \" \' \\ and any other character stand for themselves
            }
        }
        return std::nullopt;  // the string never ends
    }

    std::string_view _s;
    std::size_t _i = 0;
};

}  // namespace

std::optional<std::map<std::string, std::string>> parseStringsTable(const void* bytes,
                                                                    std::size_t length) {
    if (!bytes && length) return std::nullopt;
    const auto* p = static_cast<const std::uint8_t*>(bytes);
    std::string text;
    if (length >= 2 && p[0] == 0xFE && p[1] == 0xFF) {
        auto t = utf16ToUtf8(p + 2, length - 2, true);
        if (!t) return std::nullopt;
        text = std::move(*t);
    } else if (length >= 2 && p[0] == 0xFF && p[1] == 0xFE) {
        auto t = utf16ToUtf8(p + 2, length - 2, false);
        if (!t) return std::nullopt;
        text = std::move(*t);
    } else {
        std::size_t skip = (length >= 3 && p[0] == 0xEF && p[1] == 0xBB && p[2] == 0xBF) ? 3 : 0;
        text.assign(reinterpret_cast<const char*>(p) + skip, length - skip);
        if (!isValidUtf8(text)) return std::nullopt;
    }
    return Parser(text).parse();
}

}  // namespace kit

namespace kit {

std::optional<std::map<std::string, std::string>> stringsTableWithContentsOfFile(
    const std::string& path) {
    const auto bytes = detail::contentsOfRegularFile(path, kMaxTableSize);
    if (!bytes) return std::nullopt;
    return parseStringsTable(bytes->data(), bytes->size());
}

}  // namespace kit
