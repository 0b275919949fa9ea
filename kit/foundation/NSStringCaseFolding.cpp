// Case-insensitive comparison of strings: two texts are equal without regard to case when
// their caseless forms are, the form Unicode defines for caseless matching of canonical
// equivalents: decompose, fold the case fully, decompose again. So "Straße" equals "STRASSE",
// "café" equals "CAFÉ" whether the accent is precomposed or not, and full-width "ＤＩＣ" equals
// "ｄｉｃ"; but full-width letters never equal their ASCII forms (that would be a compatibility
// match, not a caseless one).

#include <unicode/uchar.h>
#include <unicode/unorm2.h>
#include <unicode/ustring.h>

#include <string>
#include <string_view>
#include <vector>

#include "kit/foundation/NSString.h"
#include "kit/foundation/Utf8.h"

namespace kit {

namespace {

// The caseless form of a run of valid UTF-8, as UTF-8.
std::string caselessFormOfValidRun(std::string_view run) {
    UErrorCode error = U_ZERO_ERROR;
    const UNormalizer2* nfd = unorm2_getNFDInstance(&error);
    if (U_FAILURE(error)) return std::string(run);

    // Each step may grow the text; the sizes below are what ICU reports it needs.
    auto toUtf16 = [](std::string_view s, std::vector<UChar>& out) {
        UErrorCode e = U_ZERO_ERROR;
        int32_t length = 0;
        u_strFromUTF8(nullptr, 0, &length, s.data(), static_cast<int32_t>(s.size()), &e);
        out.assign(static_cast<std::size_t>(length) + 1, 0);
        e = U_ZERO_ERROR;
        u_strFromUTF8(out.data(), static_cast<int32_t>(out.size()), &length, s.data(),
                      static_cast<int32_t>(s.size()), &e);
        out.resize(static_cast<std::size_t>(length));
        return U_SUCCESS(e);
    };
    auto normalize = [nfd](const std::vector<UChar>& in, std::vector<UChar>& out) {
        UErrorCode e = U_ZERO_ERROR;
        int32_t length =
            unorm2_normalize(nfd, in.data(), static_cast<int32_t>(in.size()), nullptr, 0, &e);
        out.assign(static_cast<std::size_t>(length) + 1, 0);
        e = U_ZERO_ERROR;
        length = unorm2_normalize(nfd, in.data(), static_cast<int32_t>(in.size()), out.data(),
                                  static_cast<int32_t>(out.size()), &e);
        out.resize(static_cast<std::size_t>(length));
        return U_SUCCESS(e);
    };
    auto fold = [](const std::vector<UChar>& in, std::vector<UChar>& out) {
        UErrorCode e = U_ZERO_ERROR;
        int32_t length = u_strFoldCase(nullptr, 0, in.data(), static_cast<int32_t>(in.size()),
                                       U_FOLD_CASE_DEFAULT, &e);
        out.assign(static_cast<std::size_t>(length) + 1, 0);
        e = U_ZERO_ERROR;
        length = u_strFoldCase(out.data(), static_cast<int32_t>(out.size()), in.data(),
                               static_cast<int32_t>(in.size()), U_FOLD_CASE_DEFAULT, &e);
        out.resize(static_cast<std::size_t>(length));
        return U_SUCCESS(e);
    };

    std::vector<UChar> a, b;
    if (!toUtf16(run, a) || !normalize(a, b) || !fold(b, a) || !normalize(a, b)) {
        return std::string(run);
    }
    UErrorCode e = U_ZERO_ERROR;
    int32_t length = 0;
    u_strToUTF8(nullptr, 0, &length, b.data(), static_cast<int32_t>(b.size()), &e);
    std::string out(static_cast<std::size_t>(length) + 1, '\0');
    e = U_ZERO_ERROR;
    u_strToUTF8(out.data(), static_cast<int32_t>(out.size()), &length, b.data(),
                static_cast<int32_t>(b.size()), &e);
    if (U_FAILURE(e)) return std::string(run);
    out.resize(static_cast<std::size_t>(length));
    return out;
}

// The caseless form of any bytes. Bytes that are not valid UTF-8 stay as they are, so two
// different damaged texts never become equal (as they would if each became U+FFFD); they can
// only equal themselves, since a valid text's form never holds them.
std::string caselessForm(std::string_view s) {
    std::string out;
    std::size_t runStart = 0;
    std::size_t i = 0;
    while (i < s.size()) {
        const std::size_t start = i;
        const std::size_t length = utf8CharacterLength(s, i);
        i += length;
        // A damaged byte, by the codec's lenient rule (foundation/Utf8.h).
        if (length == 1 && static_cast<unsigned char>(s[start]) >= 0x80) {
            out += caselessFormOfValidRun(s.substr(runStart, start - runStart));
            out += s[start];
            runStart = i;
        }
    }
    out += caselessFormOfValidRun(s.substr(runStart));
    return out;
}

// ICU counts in 32-bit lengths, and a folded text may be three times as long as its source:
// longer texts than this are folded in ASCII alone. No name or title comes near it.
constexpr std::size_t kLongestFoldedText = std::size_t{1} << 26;

bool foldsInAsciiAlone(std::string_view a, std::string_view b) {
    return a.size() > kLongestFoldedText || b.size() > kLongestFoldedText;
}

bool isAscii(std::string_view s) {
    for (char c : s) {
        if (static_cast<unsigned char>(c) >= 0x80) return false;
    }
    return true;
}

char lowerAscii(char c) { return (c >= 'A' && c <= 'Z') ? static_cast<char>(c - 'A' + 'a') : c; }

bool asciiCaseInsensitiveEqual(std::string_view a, std::string_view b) {
    if (a.size() != b.size()) return false;
    for (std::size_t i = 0; i < a.size(); ++i) {
        if (lowerAscii(a[i]) != lowerAscii(b[i])) return false;
    }
    return true;
}

}  // namespace

bool caseInsensitiveEqual(std::string_view a, std::string_view b) {
    // Plain ASCII folds to ASCII and nothing else folds to it (but the Kelvin and long s
    // signs, which are not ASCII themselves), so two ASCII texts need no tables.
    if (foldsInAsciiAlone(a, b) || (isAscii(a) && isAscii(b))) {
        return asciiCaseInsensitiveEqual(a, b);
    }
    return caselessForm(a) == caselessForm(b);
}

bool hasPrefixCaseInsensitive(std::string_view s, std::string_view prefix) {
    if (foldsInAsciiAlone(s, prefix) || (isAscii(s) && isAscii(prefix))) {
        return s.size() >= prefix.size() &&
               asciiCaseInsensitiveEqual(s.substr(0, prefix.size()), prefix);
    }
    // Some leading characters of s, taken whole, must have the prefix's caseless form. A cut
    // before a combining mark would split a character the reader sees as one, so it is no
    // prefix ("café" with a combining accent does not begin with "cafe").
    const std::string wanted = caselessForm(prefix);
    if (wanted.empty()) return true;
    const auto length = static_cast<int32_t>(s.size());
    int32_t i = 0;
    while (i < length) {
        U8_FWD_1(s.data(), i, length);
        const std::string got = caselessForm(s.substr(0, static_cast<std::size_t>(i)));
        // The form only grows as characters are added.
        if (got.size() > wanted.size()) return false;
        if (got != wanted) continue;
        if (i < length) {
            int32_t j = i;
            UChar32 next = 0;
            U8_NEXT(s.data(), j, length, next);
            if (next >= 0 && u_getCombiningClass(next) != 0) continue;
        }
        return true;
    }
    return false;
}

}  // namespace kit
