#include <gtest/gtest.h>

#include "kit/appkit/AppKit.h"

using namespace kit;

namespace {

// Puts the headless measure back whatever a test installed.
struct MeasurerGuard {
    ~MeasurerGuard() { NSStringDrawing::setMeasurer(nullptr); }
};

TEST(StringDrawing, WideEastAsianCharactersTakeAFullEmAndTheRestSixTenths) {
    const NSFont font = NSFont::systemFontOfSize(10);
    struct Case {
        const char* text;
        CGFloat width;
    };
    const Case cases[] = {
        {"", 0},
        {"Output Color:", 13 * 6},
        {"äöü", 18},
        {"特色のレンダリングインテント:", 14 * 10 + 6},  // the colon is narrow
        {"ｶﾅ", 12},                                      // half-width kana are narrow
        {"ＡＢ", 20},                                    // full-width forms are wide
        {"한글", 20},
        {"\xF0\xA0\x80\x80", 10},  // an ideograph beyond the basic plane
        {"\u2026", 6},             // ambiguous width counts as narrow
        {"a\xFF"
         "b",
         18},              // a damaged byte is one narrow character
        {"\xE3\x81", 12},  // so is each byte of a cut-off character
    };
    for (const Case& c : cases) {
        EXPECT_DOUBLE_EQ(NSStringDrawing::sizeWithFont(c.text, font).width, c.width) << c.text;
        EXPECT_DOUBLE_EQ(font.widthOfString(c.text), c.width) << c.text;
    }
    EXPECT_DOUBLE_EQ(NSStringDrawing::sizeWithFont("x", font).height, 12);
    NSTextAttributes attributes;
    EXPECT_DOUBLE_EQ(NSStringDrawing::sizeWithAttributes("ab", attributes).width, 2 * 13 * 0.6)
        << "no font: the system font";
}

TEST(StringDrawing, AnInstalledMeasurerIsWhatEveryLayoutOfTextSees) {
    MeasurerGuard guard;
    NSStringDrawing::setMeasurer([](std::string_view text, const NSFont& font) {
        return NSSize{static_cast<CGFloat>(text.size()) * font.pointSize(), 2 * font.pointSize()};
    });
    EXPECT_TRUE(NSStringDrawing::hasCustomMeasurer());
    const NSFont font = NSFont::systemFontOfSize(10);
    EXPECT_DOUBLE_EQ(font.widthOfString("abc"), 30);
    EXPECT_EQ(NSAttributedString("ab").size(), NSMakeSize(26, 26));
    // Ten points a byte: "ab" and the three bytes of the ellipsis fill 50.
    EXPECT_EQ(visibleTextOfLine("abcdef", 50, font, NSLineBreakByTruncatingTail), "ab\u2026");
    EXPECT_EQ(NSStringDrawing::wrappedLines("ab cd", 30, font),
              (std::vector<std::string>{"ab", "cd"}));
    EXPECT_DOUBLE_EQ(NSStringDrawing::headlessSize("abc", font).width, 18);

    NSStringDrawing::setMeasurer(nullptr);
    EXPECT_FALSE(NSStringDrawing::hasCustomMeasurer());
    EXPECT_DOUBLE_EQ(font.widthOfString("abc"), 18);
}

TEST(StringDrawing, TruncationMeasuresWideCharacters) {
    const NSFont font = NSFont::systemFontOfSize(10);
    EXPECT_EQ(visibleTextOfLine("日本語の名前", 36, font, NSLineBreakByTruncatingTail),
              "日本語\u2026");
    EXPECT_EQ(visibleTextOfLine("日本語の名前", 35, font, NSLineBreakByTruncatingTail),
              "日本\u2026");
    EXPECT_EQ(visibleTextOfLine("日本語の名前", 45, font, NSLineBreakByClipping), "日本語の");
    EXPECT_EQ(visibleTextOfLine("日本語の名前", 36, font, NSLineBreakByTruncatingMiddle),
              "日本\u2026前");
}

TEST(StringDrawing, TextWrapsAtSpacesBetweenWideCharactersAndInsideTooLongWords) {
    const NSFont font = NSFont::systemFontOfSize(10);  // 6 a narrow character, 10 a wide one
    using Lines = std::vector<std::string>;
    struct Case {
        const char* text;
        CGFloat width;
        Lines lines;
    };
    const Case cases[] = {
        {"The table has an entry", 60, Lines{"The table", "has an", "entry"}},
        {"two\nlines", 600, Lines{"two", "lines"}},
        {"abcdefghij", 36, Lines{"abcdef", "ghij"}},
        {"置換テーブルに登録済みです。", 60, Lines{"置換テーブル", "に登録済みで", "す。"}},
        {"Source 色", 50, Lines{"Source", "色"}},
        {"", 60, Lines{""}},
        {"no width", 0, Lines{"no width"}},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(NSStringDrawing::wrappedLines(c.text, c.width, font), c.lines) << c.text;
    }
    EXPECT_EQ(NSStringDrawing::boundingSizeWithWidth("The table has an entry", 60, font),
              NSMakeSize(54, 36));
}

// Without a width nothing wraps: the size is that of the text's own lines, a line break with a
// carriage return before it counting once, an empty line a line's height.
TEST(StringDrawing, WithoutAWidthTheSizeIsThatOfTheTextsOwnLines) {
    const NSFont font = NSFont::systemFontOfSize(10);  // 6 a narrow character, 12 a line
    struct Case {
        const char* text;
        NSSize size;
    };
    const Case cases[] = {
        {"", NSMakeSize(0, 12)},
        {"one line of text", NSMakeSize(96, 12)},
        {"ab\nabcd\n", NSMakeSize(24, 36)},
        {"abc\r\nab", NSMakeSize(18, 24)},
        {"\n\n", NSMakeSize(0, 36)},
        {"色\nab", NSMakeSize(12, 24)},
    };
    for (const Case& c : cases) {
        for (CGFloat width : {0.0, -5.0}) {
            EXPECT_EQ(NSStringDrawing::boundingSizeWithWidth(c.text, width, font), c.size)
                << c.text;
            // The lines wrappedLines gives for such a width measure the same.
            NSSize lines;
            for (const std::string& line : NSStringDrawing::wrappedLines(c.text, width, font)) {
                lines.width =
                    std::max(lines.width, NSStringDrawing::sizeWithFont(line, font).width);
                lines.height += NSStringDrawing::sizeWithFont(line, font).height;
            }
            EXPECT_EQ(lines, c.size) << c.text;
        }
    }
}

}  // namespace
