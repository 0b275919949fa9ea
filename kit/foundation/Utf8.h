#pragma once

// The kit's UTF-8 codec, on the header-only utfcpp: every part of the tree that reads UTF-8 byte
// by byte does it here, by one of two rules, and says which.
//
// The strict rule: a text is UTF-8 when it is made wholly of complete, shortest-form sequences
// of code points up to U+10FFFF other than the surrogates (isValidUtf8). For text that is
// refused when it is not, such as what is handed to the print system.
//
// The lenient rule, on the strict one: a byte that does not begin such a sequence is one damaged
// byte, and each damaged byte is one character, read as U+FFFD where a code point is wanted. For
// text that is shown, counted, cut or converted whatever it holds. A surrogate or a value past
// U+10FFFF handed to the encoder is written as U+FFFD.

#include <cstddef>
#include <cstdint>
#include <cstring>
#include <string>
#include <string_view>

#include <utf8.h>

namespace kit {

inline constexpr char32_t kReplacementCharacter = 0xFFFD;

// ---- The strict rule ------------------------------------------------------------------------

// The length of the sequence that begins at s[i] (i < s.size()) when it is a whole, shortest-form
// sequence of a code point up to U+10FFFF other than a surrogate; else 0.
inline std::size_t utf8SequenceLength(std::string_view s, std::size_t i) {
    const auto lead = static_cast<unsigned char>(s[i]);
    if (lead < 0x80) return 1;
    // The lead byte says how long the sequence would be; C0, C1 and F5 to FF never begin one.
    const std::size_t len = lead >= 0xC2 && lead <= 0xDF   ? 2
                            : lead >= 0xE0 && lead <= 0xEF ? 3
                            : lead >= 0xF0 && lead <= 0xF4 ? 4
                                                           : 0;
    if (len == 0 || len > s.size() - i) return 0;
    const char* p = s.data() + i;
    return utf8::is_valid(p, p + len) ? len : 0;
}

// Whether the whole text is UTF-8 by the strict rule. Most text is mostly ASCII: runs of it are
// passed over eight bytes at a time, and only the other bytes are read as sequences.
inline bool isValidUtf8(std::string_view s) {
    std::size_t i = 0;
    while (i < s.size()) {
        if (s.size() - i >= 8) {
            std::uint64_t eight;
            std::memcpy(&eight, s.data() + i, 8);
            if ((eight & 0x8080808080808080u) == 0) {
                i += 8;
                continue;
            }
        }
        const std::size_t len = utf8SequenceLength(s, i);
        if (len == 0) return false;
        i += len;
    }
    return true;
}

// ---- The lenient rule -----------------------------------------------------------------------

// The number of bytes of the character at s[i] (i < s.size()): the length of its sequence, or 1
// for a damaged byte.
inline std::size_t utf8CharacterLength(std::string_view s, std::size_t i) {
    const std::size_t len = utf8SequenceLength(s, i);
    return len == 0 ? 1 : len;
}

// The code point at s[i], advancing i past it; a damaged byte gives U+FFFD and advances one.
inline char32_t decodeUtf8(std::string_view s, std::size_t& i) {
    const std::size_t len = utf8SequenceLength(s, i);
    const auto lead = static_cast<unsigned char>(s[i]);
    if (len <= 1) {
        ++i;
        return len == 1 ? lead : kReplacementCharacter;
    }
    const char* p = s.data() + i;
    i += len;
    return utf8::unchecked::next(p);
}

// Characters of a text.
inline std::size_t utf8CharacterCount(std::string_view s) {
    std::size_t n = 0;
    for (std::size_t i = 0; i < s.size(); ++n) i += utf8CharacterLength(s, i);
    return n;
}

// The byte offset of the character numbered n (the size of s when it has no more).
inline std::size_t utf8OffsetOfCharacter(std::string_view s, std::size_t n) {
    std::size_t i = 0;
    for (; i < s.size() && n > 0; --n) i += utf8CharacterLength(s, i);
    return i;
}

// The first `characters` characters of a text (all of it when it has fewer).
inline std::string utf8Prefix(std::string_view s, std::size_t characters) {
    return std::string(s.substr(0, utf8OffsetOfCharacter(s, characters)));
}

// The last `characters` characters of a text (all of it when it has fewer).
inline std::string utf8Suffix(std::string_view s, std::size_t characters) {
    const std::size_t count = utf8CharacterCount(s);
    if (characters >= count) return std::string(s);
    return std::string(s.substr(utf8OffsetOfCharacter(s, count - characters)));
}

// ---- Encoding -------------------------------------------------------------------------------

// Appends one code point as UTF-8; a surrogate or a value past U+10FFFF becomes U+FFFD.
inline void appendUtf8(std::string& out, std::uint32_t cp) {
    if (cp > 0x10FFFF || (cp >= 0xD800 && cp <= 0xDFFF)) cp = kReplacementCharacter;
    if (cp < 0x80) {
        out += static_cast<char>(cp);
        return;
    }
    char buf[4];
    char* end = utf8::unchecked::append(cp, buf);
    out.append(buf, end);
}

// What a lone surrogate in UTF-16 does: becomes U+FFFD (lenient), or fails the whole text
// (strict).
enum class LoneSurrogate { Replace, Refuse };

// UTF-16 code units, in the byte order given, appended as UTF-8. A surrogate pair is one
// character. False when a lone surrogate is refused, with out left partly written.
inline bool appendUtf16(std::string& out, const std::uint8_t* p, std::size_t units, bool bigEndian,
                        LoneSurrogate lone) {
    auto unit = [&](std::size_t k) -> std::uint32_t {
        const std::uint8_t* u = p + 2 * k;
        return bigEndian ? (std::uint32_t{u[0]} << 8) | u[1] : (std::uint32_t{u[1]} << 8) | u[0];
    };
    for (std::size_t k = 0; k < units; ++k) {
        std::uint32_t u = unit(k);
        if (u >= 0xD800 && u <= 0xDFFF) {
            const bool high = u <= 0xDBFF;
            const std::uint32_t next = high && k + 1 < units ? unit(k + 1) : 0;
            if (next >= 0xDC00 && next <= 0xDFFF) {
                u = 0x10000 + ((u - 0xD800) << 10) + (next - 0xDC00);
                ++k;
            } else if (lone == LoneSurrogate::Refuse) {
                return false;
            }
        }
        appendUtf8(out, u);  // a lone surrogate becomes U+FFFD
    }
    return true;
}

}  // namespace kit
