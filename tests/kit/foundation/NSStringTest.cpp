/*
 * Tests the string helpers: splitting, searching and replacing, counting and cutting by character,
 * reading a number from the front of a text and writing numbers as text. Where many inputs share
 * one rule they stand in a table, run under SCOPED_TRACE so that a failure names its row. The
 * number writers are also held against snprintf over a large set of values. Two tests change the
 * locale, one for the thread and one for the process, and each puts it back for the tests that
 * follow.
 */
#include <gtest/gtest.h>

#include <locale.h>

#include <cfloat>
#include <clocale>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <iterator>
#include <limits>
#include <string>
#include <vector>

#include "kit/foundation/NSString.h"
#include "kit/foundation/Utf8.h"

using namespace kit;

namespace {

// A text with n separators gives n + 1 pieces, so the empty text, which has none, gives one empty
// piece and not an empty list.
TEST(NSString, SplittingKeepsEmptyPieces) {
    EXPECT_EQ(componentsSeparatedByString("a,,b", ","), (std::vector<std::string>{"a", "", "b"}));
    EXPECT_EQ(componentsSeparatedByString("", ","), (std::vector<std::string>{""}));
    EXPECT_EQ(componentsSeparatedByString(",a,", ","), (std::vector<std::string>{"", "a", ""}));
    EXPECT_EQ(componentsSeparatedByString("a::b::", "::"),
              (std::vector<std::string>{"a", "b", ""}));
    EXPECT_EQ(componentsJoinedByString({"a", "", "b"}, ","), "a,,b");
}

TEST(NSString, PrefixesAndReplacement) {
    EXPECT_TRUE(hasPrefix("ColorMode_Button", "ColorMode"));
    EXPECT_FALSE(hasPrefix("Color", "ColorMode"));
    EXPECT_TRUE(hasPrefixCaseInsensitive("PANTONE 123", "pantone"));
    EXPECT_FALSE(hasPrefixCaseInsensitive("PAN", "pantone"));
    EXPECT_TRUE(containsString("a_Button", "_But"));
    EXPECT_FALSE(containsString("abc", ""));
    EXPECT_EQ(stringByReplacingOccurrencesOfString("a,b,,c", ",", ";;"), "a;;b;;;;c");
    // The search goes left to right and resumes behind each match, so the first two letters become
    // "b" and the third is left over.
    EXPECT_EQ(stringByReplacingOccurrencesOfString("aaa", "aa", "b"), "ba");
    EXPECT_EQ(stringByReplacingOccurrencesOfString("abc", "", "x"), "abc");
    EXPECT_EQ(stringByTrimmingWhitespace(" \t x y \n"), "x y");
}

TEST(NSString, CharactersAreCodePoints) {
    // The literal is in two parts because a hex escape takes in all hex digits that follow: "\xAC"
    // directly before "ab" would be read as one escape.
    EXPECT_EQ(characterCount("\xE6\x97\xA5\xE6\x9C\xAC"
                             "ab"),
              4u);  // two kanji and two letters
    EXPECT_EQ(substringToCharacter("\xE6\x97\xA5\xE6\x9C\xAC"
                                   "ab",
                                   1),
              "\xE6\x97\xA5");
    EXPECT_EQ(substringToCharacter("abc", 10), "abc");
}

// One rule for damaged UTF-8 wherever the kit counts characters: every byte that is no part of
// a valid sequence is a character of its own.
TEST(NSString, DamagedUtf8CountsOneCharacterPerBadByte) {
    const struct {
        const char* what;
        std::string text;
        std::size_t characters;
        std::string firstCharacter;
    } cases[] = {
        {"a lone continuation byte", "\x80", 1, "\x80"},
        {"two of them", "\x80\xBFz", 3, "\x80"},
        {"a cut sequence", "\xE6\x97", 2, "\xE6"},
        {"a lead byte before a letter",
         "\xC3"
         "a",
         2, "\xC3"},
        {"an overlong NUL", "\xC0\x80", 2, "\xC0"},
        {"an encoded surrogate", "\xED\xA0\x80", 3, "\xED"},
        {"past U+10FFFF", "\xF4\x90\x80\x80", 4, "\xF4"},
        {"valid four bytes", "\xF0\x9F\x8E\xA8!", 2, "\xF0\x9F\x8E\xA8"},
        {"Latin-1 text", "caf\xE9", 4, "c"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        EXPECT_EQ(characterCount(c.text), c.characters);
        EXPECT_EQ(utf8CharacterCount(c.text), c.characters);
        EXPECT_EQ(substringToCharacter(c.text, 1), c.firstCharacter);
        EXPECT_EQ(utf8Prefix(c.text, 1), c.firstCharacter);
        // Taking as many characters as were counted must give back the whole text, which ties
        // counting and cutting to the same boundaries.
        EXPECT_EQ(substringToCharacter(c.text, c.characters), c.text);
    }
}

// One text with its expected answers; the float answer is the double one narrowed. The readers may
// differ: for "1e3" the integer reader stops at the "e" and gives 1, while the double reader takes
// the exponent and gives 1000.
struct LeadingNumberCase {
    const char* text;
    int i;
    double d;
};

TEST(NSString, LeadingNumberReaders) {
    const LeadingNumberCase cases[] = {
        {"42", 42, 42},
        {"  -17abc", -17, -17},
        {"+3.75", 3, 3.75},
        {"1e3", 1, 1000},
        {".5", 0, 0.5},
        {"5.", 5, 5},
        {"1e", 1, 1},
        {"-", 0, 0},
        {"abc", 0, 0},
        {"", 0, 0},
        {"2147483648", std::numeric_limits<int>::max(), 2147483648.0},
        {"-99999999999", std::numeric_limits<int>::min(), -99999999999.0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        EXPECT_EQ(intValue(c.text), c.i);
        EXPECT_DOUBLE_EQ(doubleValue(c.text), c.d);
        EXPECT_FLOAT_EQ(floatValue(c.text), static_cast<float>(c.d));
    }
    // Out of range, the result stops at the nearest limit instead of wrapping: twenty nines are
    // above 2^63 - 1 and give the maximum.
    EXPECT_EQ(longLongValue("-9223372036854775808"), std::numeric_limits<long long>::min());
    EXPECT_EQ(longLongValue("99999999999999999999"), std::numeric_limits<long long>::max());
}

TEST(NSString, ScanReportsWhatItRead) {
    std::size_t used = 0;
    auto v = scanDouble("  -1.5e+2,rest", &used);
    ASSERT_TRUE(v);
    EXPECT_DOUBLE_EQ(*v, -150);
    // The count covers the two skipped spaces and the seven characters of "-1.5e+2"; it ends
    // before the comma.
    EXPECT_EQ(used, 9u);
    EXPECT_FALSE(scanDouble("  x1"));
    EXPECT_FALSE(scanDouble("."));
    EXPECT_TRUE(std::isinf(*scanDouble("1e999")));
}

TEST(NSString, NumberTexts) {
    EXPECT_EQ(formatDouble(0.5, 6), "0.500000");
    EXPECT_EQ(formatDouble(-12.345, 2), "-12.35");  // -12.345 is stored just above -12.345
    EXPECT_EQ(formatDouble(2.5, 0), "2");
    EXPECT_EQ(formatDouble(1e20, 2), "100000000000000000000.00");
    EXPECT_EQ(formatInt(-2147483648LL), "-2147483648");
    EXPECT_EQ(formatInt(0), "0");
}

// Every number text is what the C library's "%.<d>f" writes in the "C" locale: huge and tiny
// magnitudes, halfway cases (decided on the exact binary value), signed zero, NaN and infinities.
TEST(NSString, NumberTextsMatchTheCLibrary) {
    const double values[] = {0.0,     -0.0,     0.5,     1.5,        2.5,       0.125,
                             0.375,   -0.125,   1e-7,    5e-7,       0.0000015, 1.0 / 3,
                             2.0 / 3, 99.995,   100.0,   1e15 + 0.5, 1e20,      123456789.125,
                             1e300,   -1e300,   DBL_MAX, -DBL_MAX,   DBL_MIN,   5e-324,
                             FLT_MAX, -FLT_MIN, NAN,     -NAN,       INFINITY,  -INFINITY};
    std::vector<double> all(std::begin(values), std::end(values));
    // Halfway cases at six decimals that a float holds exactly (2^-7 = 0.0078125), both sides
    // of 2^63, and a spread of floats and doubles of every magnitude from a fixed sequence.
    for (double v : {0.0078125, 0.0234375, -0.0390625, 9223372036854775808.0, 9223372036854774784.0,
                     -9223372036854774784.0, 4503599627370496.5,
                     static_cast<double>(std::numeric_limits<float>::denorm_min())})
        all.push_back(v);
    // The fixed seed gives the same values in each run. It must not be zero, since the shifts and
    // XORs below would then yield zero for ever.
    std::uint64_t x = 0x9E3779B97F4A7C15ull;
    for (int i = 0; i < 400; ++i) {
        x ^= x << 13, x ^= x >> 7, x ^= x << 17;
        const double magnitude = std::ldexp(1.0, static_cast<int>(x % 140) - 70);
        // The shift leaves 53 bits, and dividing by 2^53 gives a value from 0 up to but not
        // including 1; less 0.5, both signs occur. The scale lies between 2^-70 and 2^69.
        const double v = (static_cast<double>(x >> 11) / 9007199254740992.0 - 0.5) * magnitude;
        all.push_back(i % 2 ? static_cast<double>(static_cast<float>(v)) : v);
    }
    const int precisions[] = {0, 1, 2, 6, 17, 18, 100};
    locale_t c = newlocale(LC_ALL_MASK, "C", nullptr);
    ASSERT_NE(c, locale_t{});
    const locale_t previous = uselocale(c);
    for (double v : all) {
        for (int d : precisions) {
            // The longest text, -DBL_MAX with 100 decimals, has 1 + 309 + 1 + 100 = 411
            // characters, so the expected text is not cut short.
            std::vector<char> expected(1024);
            std::snprintf(expected.data(), expected.size(), "%.*f", d, v);
            std::string appended = "x";
            appendDouble(appended, v, d);
            SCOPED_TRACE(expected.data());
            EXPECT_EQ(formatDouble(v, d), expected.data());
            EXPECT_EQ(appended, std::string("x") + expected.data());
        }
    }
    // The old locale goes back before c is freed, as a locale in use must not be freed. The loop
    // uses EXPECT, which does not return early, so a mismatch still leads here.
    uselocale(previous);
    freelocale(c);
    EXPECT_EQ(formatDouble(1.25, -1), "1.250000");  // a negative precision counts as none
    std::string s = "n=";
    appendInt(s, -2147483648LL);
    EXPECT_EQ(s, "n=-2147483648");
}

// A host may have switched the process to a decimal-comma locale; number texts and scans must
// still use a full stop.
class DecimalCommaLocale : public ::testing::Test {
  protected:
    // setlocale returns null and changes nothing for a name that is not installed, so the first
    // installed one is taken. A skip here keeps the test body from running.
    void SetUp() override {
        for (const char* name : {"de_DE.UTF-8", "de_DE.utf8", "fr_FR.UTF-8", "de_DE"}) {
            if (std::setlocale(LC_ALL, name)) {
                _active = true;
                break;
            }
        }
        if (!_active) GTEST_SKIP() << "no decimal-comma locale installed (scripts/deps makes one)";
        ASSERT_STREQ(std::localeconv()->decimal_point, ",");
    }
    // googletest calls this after a skipped SetUp too.
    void TearDown() override { std::setlocale(LC_ALL, "C"); }
    bool _active = false;
};

TEST_F(DecimalCommaLocale, TextsAndScansKeepTheFullStop) {
    EXPECT_EQ(formatDouble(1.25, 6), "1.250000");
    EXPECT_EQ(formatDouble(1.25, 2), "1.25");
    EXPECT_EQ(formatInt(1234567), "1234567");
    EXPECT_DOUBLE_EQ(doubleValue("1.5"), 1.5);
    // The comma ends the number, so only the 1 is read.
    EXPECT_DOUBLE_EQ(doubleValue("1,5"), 1.0);
    EXPECT_FLOAT_EQ(floatValue("0.25"), 0.25f);
    std::size_t used = 0;
    EXPECT_DOUBLE_EQ(*scanDouble("3.5e1", &used), 35.0);
    EXPECT_EQ(used, 5u);
}

}  // namespace
