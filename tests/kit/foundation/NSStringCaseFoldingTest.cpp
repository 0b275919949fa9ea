#include <gtest/gtest.h>

#include <string>

#include "kit/foundation/NSString.h"

using namespace kit;

namespace {

TEST(NSStringCaseFolding, EqualityFoldsCaseInFull) {
    const struct {
        const char* a;
        const char* b;
        bool equal;
    } cases[] = {
        {"DIC 1", "dic 1", true},
        {"café brun", "CAFÉ BRUN", true},
        {"ＤＩＣ 1", "ｄｉｃ 1", true},     // full-width letters fold among themselves
        {"ＤＩＣ 1", "DIC 1", false},       // but are not their ASCII forms
        {"Straße", "STRASSE", true},        // one letter folds to two
        {"ΣΊΣΥΦΟΣ", "σίσυφος", true},       // final sigma
        {"\u212A", "k", true},              // the Kelvin sign folds to ASCII
        {"cafe\u0301", "CAF\u00C9", true},  // a combining accent and a precomposed one
        {"cafe", "café", false},
        {"", "", true},
        {"a", "", false},
        {"\x80", "\x81", false},  // damaged bytes only equal themselves
        {"\xC3(\x80", "\xC3(\x80", true},
        {"A\xFF", "a\xFF", true},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(caseInsensitiveEqual(c.a, c.b), c.equal) << c.a << " / " << c.b;
        EXPECT_EQ(caseInsensitiveEqual(c.b, c.a), c.equal) << c.b << " / " << c.a;
    }
}

TEST(NSStringCaseFolding, APrefixIsMadeOfWholeCharacters) {
    const struct {
        const char* s;
        const char* prefix;
        bool has;
    } cases[] = {
        {"PANTONE 123", "pantone", true},
        {"PAN", "pantone", false},
        {"CAFÉ BRUN=X", "café brun=", true},
        {"ｄｉｃ 1=X", "ＤＩＣ 1=", true},
        {"STRASSE=X", "straße=", true},
        {"ß=X", "s", false},              // half a folded letter is no prefix
        {"cafe\u0301=X", "cafe", false},  // the accent belongs to the e
        {"cafe\u0301=X", "CAFÉ=", true},
        {"anything", "", true},
        {"\x80rest", "\x80", true},
        {"\x80rest", "\x81", false},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(hasPrefixCaseInsensitive(c.s, c.prefix), c.has) << c.s << " / " << c.prefix;
    }
}

}  // namespace
