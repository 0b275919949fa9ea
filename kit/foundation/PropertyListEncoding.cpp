// The text of a property list file in the encoding its readers take. An XML list written in an
// 8-bit encoding other than UTF-8 is converted through iconv from the encoding its declaration
// names, and the declaration then names UTF-8; a list whose bytes are not text of its encoding
// (UTF-8 when it names none) is refused here, when it is read, with the first bad byte, so that
// nothing read from it can fail later for want of UTF-8 when it is saved or sent. UTF-16 and
// UTF-32 lists (a byte order mark, or "<?" in those forms) and binary lists are left to their
// readers.
#include <iconv.h>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

#include <cerrno>
#include <cstdio>
#include <string>
#include <string_view>

#include "kit/foundation/PropertyListReaders.h"
#include "kit/foundation/Utf8.h"

namespace kit::detail {

namespace {

bool startsWith(std::string_view s, std::string_view prefix) {
    return s.size() >= prefix.size() && s.compare(0, prefix.size(), prefix) == 0;
}

// Left to the readers: binary lists, and the forms in which the XML library tells UTF-16 and
// UTF-32 apart by their first bytes.
bool notEightBitXml(std::string_view b) {
    static constexpr std::string_view kWide[] = {
        {"\x00\x00\xFE\xFF", 4}, {"\xFF\xFE\x00\x00", 4}, {"\xFE\xFF", 2},
        {"\xFF\xFE", 2},         {"\x00\x00\x00\x3C", 4}, {"\x3C\x00\x00\x00", 4},
        {"\x00\x3C\x00\x3F", 4}, {"\x3C\x00\x3F\x00", 4},
    };
    if (startsWith(b, "bplist0")) return true;
    for (std::string_view w : kWide)
        if (startsWith(b, w)) return true;
    return false;
}

bool caseInsensitiveEqual(std::string_view a, std::string_view b) {
    if (a.size() != b.size()) return false;
    for (std::size_t i = 0; i < a.size(); ++i) {
        char x = a[i], y = b[i];
        if (x >= 'A' && x <= 'Z') x = static_cast<char>(x - 'A' + 'a');
        if (y >= 'A' && y <= 'Z') y = static_cast<char>(y - 'A' + 'a');
        if (x != y) return false;
    }
    return true;
}

// Where the value of the declaration's encoding lies in `b` (from `start`), or nothing when
// the text has no declaration or the declaration names no encoding.
struct Declared {
    std::size_t begin = 0, end = 0;  // the name, without its quotes
    bool found = false;
};

Declared declaredEncoding(std::string_view b, std::size_t start) {
    Declared d;
    std::string_view text = b.substr(start);
    if (!startsWith(text, "<?xml") || text.size() < 6 || !isSpace(text[5])) return d;
    const std::size_t close = text.find("?>");
    if (close == std::string_view::npos) return d;
    const std::string_view decl = text.substr(0, close);
    for (std::size_t at = decl.find("encoding"); at != std::string_view::npos;
         at = decl.find("encoding", at + 1)) {
        if (!isSpace(decl[at - 1])) continue;
        std::size_t i = at + 8;
        while (i < decl.size() && isSpace(decl[i])) ++i;
        if (i >= decl.size() || decl[i] != '=') continue;
        ++i;
        while (i < decl.size() && isSpace(decl[i])) ++i;
        if (i >= decl.size() || (decl[i] != '"' && decl[i] != '\'')) return d;
        const std::size_t end = decl.find(decl[i], i + 1);
        if (end == std::string_view::npos) return d;
        d.begin = start + i + 1;
        d.end = start + end;
        d.found = true;
        return d;
    }
    return d;
}

// An encoding's name as XML writes it: a letter, then letters, digits, ".", "_" and "-". (So no
// iconv suffix such as "//IGNORE" can make the conversion pass over what it cannot read.)
bool isEncodingName(std::string_view name) {
    auto letter = [](char c) { return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z'); };
    if (name.empty() || !letter(name[0])) return false;
    for (char c : name)
        if (!letter(c) && !(c >= '0' && c <= '9') && c != '.' && c != '_' && c != '-') return false;
    return true;
}

// Names of the Unicode forms the XML library reads by their bytes: in an 8-bit file such a
// declaration is wrong, and the bytes are read as what they are, UTF-8.
bool namesUnicode(std::string_view name) {
    return caseInsensitiveEqual(name, "UTF-8") || caseInsensitiveEqual(name, "UTF8") ||
           (name.size() >= 6 && (caseInsensitiveEqual(name.substr(0, 6), "UTF-16") ||
                                 caseInsensitiveEqual(name.substr(0, 6), "UTF-32"))) ||
           (name.size() >= 5 && (caseInsensitiveEqual(name.substr(0, 5), "UCS-2") ||
                                 caseInsensitiveEqual(name.substr(0, 5), "UCS-4")));
}

std::string badByte(std::string_view b, std::size_t offset, std::string_view encoding,
                    bool declared) {
    char hex[8];
    std::snprintf(hex, sizeof hex, "0x%02X", static_cast<unsigned char>(b[offset]));
    return "not " + std::string(encoding) + " text" + (declared ? "" : " (no encoding declared)") +
           ": byte " + hex + " at offset " + std::to_string(offset) + " begins no character";
}

// The first byte (from `from`) that XML text cannot hold in any 8-bit encoding: a control
// character other than tab, line feed and carriage return.
std::size_t firstControl(std::string_view b, std::size_t from) {
    for (std::size_t i = from; i < b.size(); ++i) {
        const auto u = static_cast<unsigned char>(b[i]);
        if (u < 0x20 && u != '\t' && u != '\n' && u != '\r') return i;
    }
    return std::string_view::npos;
}

std::string controlByte(std::string_view b, std::size_t offset) {
    char hex[8];
    std::snprintf(hex, sizeof hex, "0x%02X", static_cast<unsigned char>(b[offset]));
    return std::string("byte ") + hex + " at offset " + std::to_string(offset) +
           " is a control character, which XML text cannot hold";
}

// What one pass over text that should be UTF-8 finds: the first byte that XML text cannot hold
// (a control character other than tab, line feed and carriage return, a byte that begins no
// UTF-8 character, the start of U+FFFE or U+FFFF), and whether a character reference ("&#")
// occurs before it. Runs of plain ASCII are passed over sixteen bytes at a time where SSE2 is
// there: the check runs on every property list file read, and most are ASCII throughout.
struct Utf8Scan {
    std::size_t bad = std::string_view::npos;
    bool control = false;    // the bad byte is a control character
    bool reference = false;  // "&#" occurs (before the bad byte)
};

Utf8Scan scanUtf8(std::string_view b) {
    Utf8Scan scan;
    const std::size_t n = b.size();
    std::size_t i = 0;
    // Looks at the character at i and moves past it; false when it is bad.
    auto one = [&]() {
        const auto u = static_cast<unsigned char>(b[i]);
        if (u < 0x80) {
            if (u < 0x20 && u != '\t' && u != '\n' && u != '\r') {
                scan.bad = i;
                scan.control = true;
                return false;
            }
            if (u == '&' && i + 1 < n && b[i + 1] == '#') scan.reference = true;
            ++i;
            return true;
        }
        const std::size_t len = utf8CharacterLength(b, i);
        if (len == 1 || (len == 3 && u == 0xEF && static_cast<unsigned char>(b[i + 1]) == 0xBF &&
                         static_cast<unsigned char>(b[i + 2]) >= 0xBE)) {
            scan.bad = i;
            return false;
        }
        i += len;
        return true;
    };
#if defined(__SSE2__)
    const __m128i space = _mm_set1_epi8(0x20);
    const __m128i tab = _mm_set1_epi8('\t');
    const __m128i lineFeed = _mm_set1_epi8('\n');
    const __m128i carriageReturn = _mm_set1_epi8('\r');
    const __m128i ampersand = _mm_set1_epi8('&');
    while (i + 16 <= n) {
        const __m128i v = _mm_loadu_si128(reinterpret_cast<const __m128i*>(b.data() + i));
        // Signed: bytes from 0x80 up are below the space too, and are looked at one by one.
        const __m128i low = _mm_cmplt_epi8(v, space);
        const __m128i allowed =
            _mm_or_si128(_mm_or_si128(_mm_cmpeq_epi8(v, tab), _mm_cmpeq_epi8(v, lineFeed)),
                         _mm_cmpeq_epi8(v, carriageReturn));
        const __m128i look =
            _mm_or_si128(_mm_andnot_si128(allowed, low), _mm_cmpeq_epi8(v, ampersand));
        if (_mm_movemask_epi8(look) == 0) {
            i += 16;
            continue;
        }
        // Character by character to the end of the block (a character may reach past it).
        const std::size_t end = i + 16;
        while (i < end)
            if (!one()) return scan;
    }
#endif
    while (i < n)
        if (!one()) return scan;
    return scan;
}

}  // namespace

bool propertyListTextInUtf8(std::string& bytes, bool& everyCharacterChecked, std::string* error) {
    everyCharacterChecked = false;
    const std::string_view b = bytes;
    if (notEightBitXml(b)) return true;
    const std::size_t start = startsWith(b, "\xEF\xBB\xBF") ? 3 : 0;
    const Declared declared = declaredEncoding(b, start);
    const std::string_view name =
        declared.found ? b.substr(declared.begin, declared.end - declared.begin) : "";
    auto fail = [&](std::string why) {
        if (error) *error = std::move(why);
        return false;
    };
    // A byte order mark says UTF-8 whatever the declaration says.
    if (start == 3 || !declared.found || namesUnicode(name)) {
        const Utf8Scan scan = scanUtf8(b);
        if (scan.bad == std::string_view::npos) {
            everyCharacterChecked = !scan.reference;
            return true;
        }
        if (scan.control) return fail(controlByte(b, scan.bad));
        // Read as UTF-8 whatever Unicode form the declaration names: that is what the bytes
        // are read as.
        return fail(badByte(b, scan.bad, "UTF-8", declared.found || start == 3));
    }

    // A control byte is one in every encoding that keeps ASCII's place, whatever surrounds it;
    // the escape character begins the shifts of the 7-bit encodings (ISO-2022-JP).
    for (std::size_t at = firstControl(b, 0); at != std::string_view::npos;
         at = firstControl(b, at + 1)) {
        if (b[at] != '\x1B') return fail(controlByte(b, at));
    }
    const std::string encoding(name);
    if (!isEncodingName(encoding)) return fail("the encoding \"" + encoding + "\" is no name");
    iconv_t cd = iconv_open("UTF-8", encoding.c_str());
    // iconv_open's failure is the handle (iconv_t)-1; there is no other way to test for it.
    // NOLINTNEXTLINE(performance-no-int-to-ptr)
    if (cd == reinterpret_cast<iconv_t>(-1))
        return fail("the encoding \"" + encoding + "\" is not one this system converts");

    // The declaration is ASCII in every encoding that can be declared in 8-bit text; it is
    // kept, naming UTF-8 now, and what follows it is converted.
    const std::size_t declEnd = bytes.find("?>", declared.end) + 2;
    std::string out = bytes.substr(0, declared.begin) + "UTF-8" +
                      bytes.substr(declared.end, declEnd - declared.end);
    const std::size_t converted = out.size();
    out.resize(converted + (bytes.size() - declEnd) * 2 + 16);

    char* in = bytes.data() + declEnd;
    std::size_t inLeft = bytes.size() - declEnd;
    char* to = out.data() + converted;
    std::size_t toLeft = out.size() - converted;
    bool ok = true;
    std::size_t badAt = 0;
    for (;;) {
        const std::size_t r = iconv(cd, inLeft > 0 ? &in : nullptr, &inLeft, &to, &toLeft);
        if (r != static_cast<std::size_t>(-1)) {
            if (inLeft == 0) {
                // The end of a stateful encoding (ISO-2022-JP) may still write its last shift.
                if (iconv(cd, nullptr, nullptr, &to, &toLeft) != static_cast<std::size_t>(-1))
                    break;
                if (errno != E2BIG) {
                    ok = false;
                    badAt = bytes.size() - 1;
                    break;
                }
            } else {
                continue;
            }
        } else if (errno != E2BIG) {
            ok = false;
            badAt = static_cast<std::size_t>(in - bytes.data());
            break;
        }
        const std::size_t used = static_cast<std::size_t>(to - out.data());
        out.resize(out.size() * 2);
        to = out.data() + used;
        toLeft = out.size() - used;
    }
    iconv_close(cd);
    if (!ok) return fail(badByte(b, badAt, encoding, true));
    out.resize(static_cast<std::size_t>(to - out.data()));
    // What converts to a control character all the same (the escape character of a 7-bit
    // encoding left outside its shifts, say) has no byte of its own to name.
    if (const std::size_t at = firstControl(out, 0); at != std::string::npos) {
        char hex[8];
        std::snprintf(hex, sizeof hex, "0x%02X", static_cast<unsigned char>(out[at]));
        return fail(std::string("the text converted from ") + encoding +
                    " holds a control character (" + hex + "), which XML text cannot hold");
    }
    everyCharacterChecked = out.find("&#") == std::string::npos;
    bytes = std::move(out);
    return true;
}

}  // namespace kit::detail
