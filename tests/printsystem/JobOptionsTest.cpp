// The options as one argument for `lp -o`, read back by the print system's own option parser.

#include "printsystem/JobOptions.h"

#include <gtest/gtest.h>

#include <cups/cups.h>

namespace {

// cupsParseOptions allocates the array and returns its length, and cupsFreeOptions needs that same
// length. The names and values are copied into the map before the array is freed, so the result
// does not point into it.
std::map<std::string, std::string> parsedBack(const std::string& text) {
    cups_option_t* options = nullptr;
    int count = cupsParseOptions(text.c_str(), 0, &options);
    std::map<std::string, std::string> out;
    for (int i = 0; i < count; ++i) {
        out[options[i].name] = options[i].value;
    }
    cupsFreeOptions(count, options);
    return out;
}

TEST(LpOptions, ThePrintSystemsParserReadsBackExactlyTheSameOptions) {
    // The values are those a parser could split or shorten: spaces, commas, quotes, braces and
    // backslashes. "end\" matters because a final backslash left as it is would escape whatever
    // follows it. 1023 octets is the longest value accepted; the next test has 1024 refused.
    const std::map<std::string, std::string> options = {
        {"CmykImageProfileName", "Customer Coated.icc"},
        {"TwoColorPressSimulationSpotSpotName",
         "DIC 1=DIC 2,TOYO 5==C0.00M50.00Y100.00K0.00,DIC 9"},
        {"Quotes", "say \"cheese\" and 'more'"},
        {"Backslashes", "C:\\profiles\\ \\\" \\\\"},
        {"TrailingBackslash", "end\\"},
        {"Braces", "{a=b c=d}"},
        {"Empty", ""},
        {"OnlyQuotes", "\"\""},
        {"OnlyAQuote", "'"},
        {"OpenBrace", "{"},
        {"Spaces", "  lead and trail  "},
        {"Japanese", "特色版 プロファイル"},
        {"Equals", "=C10.00M0.00Y100.00K5.00"},
        {"Long", std::string(1023, 'x')},
        {"ColorMode", "Gray"},
    };
    host::LpOptionsResult lp = host::lpOptionsString(options);
    ASSERT_TRUE(lp.ok()) << lp.error;
    EXPECT_EQ(parsedBack(lp.text), options) << lp.text;
    EXPECT_EQ(host::lpOptionsString({}).text, "");
}

TEST(LpOptions, OptionsThePrintSystemCannotTakeAreRefusedByName) {
    std::string japanese;
    // The limit counts octets, not characters: 342 characters of three octets make 1026, which is
    // over 1023.
    for (int i = 0; i < 342; ++i) {
        japanese += "版";  // 1,026 octets in 342 characters
    }
    struct Case {
        std::string key;
        std::string value;
        const char* problem;
    };
    // Each problem is a fragment the error has to contain. The length 3 is given for "a\0b"
    // because a string built from the bare literal would stop at the NUL and be just "a".
    const Case cases[] = {
        {"Plate", std::string(1024, 'S'), "the value of Plate is 1024 octets long"},
        {"Plate", japanese, "the value of Plate is 1026 octets long"},
        {"Plate", std::string("a\0b", 3), "NUL"},
        {"Plate", "\xC3", "not UTF-8"},
        {"Plate", "ctl\x01x\x7fy\rz", "control character"},
        {"Plate", "one\ntwo", "control character"},
        {"Plate", "\tx", "control character"},
        {"Plate", "\xC0\xAF", "not UTF-8"},      // an overlong '/'
        {"Plate", "\xED\xA0\x80", "not UTF-8"},  // a surrogate
        {"Two words", "x", "the option name \"Two words\""},
        {"A=B", "x", "the option name \"A=B\""},
        {"", "x", "the option name \"\""},
        {"1st", "x", "the option name \"1st\""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.key + " / " + std::to_string(c.value.size()));
        // The bad option travels with a good one, so the empty text checked below shows that one
        // refusal withholds the whole string and not just its own part.
        host::LpOptionsResult lp = host::lpOptionsString({{"ColorMode", "Gray"}, {c.key, c.value}});
        EXPECT_FALSE(lp.ok());
        EXPECT_EQ(lp.text, "");
        EXPECT_NE(lp.error.find(c.problem), std::string::npos) << lp.error;
    }
    // To the map these are two keys, but the print system compares option names without regard to
    // case, so the two would collide there.
    EXPECT_NE(host::optionsProblem({{"RipMode", "Appe"}, {"ripmode", "Standard"}})
                  .find("the options RipMode and ripmode differ only in case"),
              std::string::npos);
    EXPECT_EQ(host::optionProblem("Plate", std::string(1023, 'S')), "");
    EXPECT_EQ(host::optionProblem("Plate", "\xF0\x9F\x96\xA8"), "");  // four octets, one character
}

}  // namespace
