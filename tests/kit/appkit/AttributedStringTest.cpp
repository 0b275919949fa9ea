#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "kit/appkit/NSAttributedString.h"

using namespace kit;

namespace {

NSTextAttributes swatch(double cyan) {
    NSTextAttributes a;
    a.backgroundColor = NSColor::colorWithDeviceCyan(cyan, 0, 0, 0, 1.0);
    a.font = NSFont::systemFontOfSize(14);
    return a;
}

// A string is a value: copies share their one block of text and attributes, and a change to one
// copy is never seen in another; strings compare by their texts and attribute values, however
// they are held.
TEST(AttributedString, CopiesShareUntilChanged) {
    NSAttributedString item("    ", swatch(0.5));
    item.append(" DIC 1");
    ASSERT_EQ(item.runs().size(), 2u);
    EXPECT_FALSE(item.runs()[1].hasAttributes()) << "no attributes hold nothing";
    EXPECT_EQ(item.runs()[1].attributes(), NSTextAttributes{});
    EXPECT_EQ(item.runs()[0].attributes(), swatch(0.5));
    EXPECT_EQ(item.text(), "     DIC 1");

    NSAttributedString copy = item;
    EXPECT_EQ(copy.text().data(), item.text().data()) << "a copy shares the text";
    copy.append("!", swatch(0.25));
    EXPECT_EQ(item.string(), "     DIC 1");
    EXPECT_EQ(copy.string(), "     DIC 1!");
    EXPECT_EQ(item.runs().size(), 2u);
    EXPECT_EQ(copy.runs()[0], item.runs()[0]);
    EXPECT_EQ(copy.runs()[2].text, "!");
    EXPECT_EQ(copy.runs()[2].attributes(), swatch(0.25));

    // Built apart with equal attributes: equal; other attributes: not.
    NSAttributedString again("    ", swatch(0.5));
    again.append(" DIC 1", NSTextAttributes{});
    EXPECT_EQ(again, item);
    NSAttributedString other("    ", swatch(0.75));
    other.append(" DIC 1");
    EXPECT_NE(other, item);
    EXPECT_NE(NSAttributedString("    ", swatch(0.5)), NSAttributedString("    "));

    // Empty runs are dropped; equal runs stay apart; appending a string to itself doubles it.
    NSAttributedString two("a", swatch(0.1));
    two.append("", swatch(0.1));
    two.append("b", swatch(0.1));
    two.appendAttributedString(two);
    EXPECT_EQ(two.string(), "abab");
    ASSERT_EQ(two.runs().size(), 4u);
    for (const auto& run : two.runs()) EXPECT_EQ(run.attributes(), swatch(0.1));
    // Made from parts at once: the same rules as appending them.
    const NSAttributedString fromParts(
        {{"    ", swatch(0.5)}, {"", swatch(0.1)}, {" DIC 1", NSTextAttributes{}}});
    EXPECT_EQ(fromParts, item);
    EXPECT_EQ(fromParts.runs().size(), 2u);
    EXPECT_EQ(NSAttributedString().runs().size(), 0u);
    EXPECT_EQ(NSAttributedString(), NSAttributedString(""));
    EXPECT_EQ(NSAttributedString().string(), "");
}

// Every attribute the kit knows is kept, each run with its own; runs whose attributes are
// equal to an earlier run's read the same values.
TEST(AttributedString, KeepsEveryAttributeOfEveryRun) {
    NSTextAttributes all;
    all.font = NSFont("Label", 9.5);
    all.foregroundColor = NSColor::alternateSelectedControlTextColor();
    all.backgroundColor = NSColor::colorWithDeviceRed(0.1, 0.2, 0.3, 0.4);
    NSParagraphStyle style = NSParagraphStyle::defaultParagraphStyle();
    style.setLineBreakMode(NSLineBreakByTruncatingMiddle);
    style.setAlignment(NSTextAlignmentRight);
    all.paragraphStyle = style;
    NSTextAttributes paragraphOnly;
    paragraphOnly.paragraphStyle = style;
    NSTextAttributes foregroundOnly;
    foregroundOnly.foregroundColor = NSColor::colorWithDeviceWhite(0.5, 0.25);

    const NSAttributedString text({{"one", all},
                                   {"two", paragraphOnly},
                                   {"three", all},
                                   {"\xe5\x9b\x9b", foregroundOnly},
                                   {"five", {}},
                                   {"six", paragraphOnly}});
    const std::pair<const char*, NSTextAttributes> expected[] = {
        {"one", all}, {"two", paragraphOnly}, {"three", all}, {"\xe5\x9b\x9b", foregroundOnly},
        {"five", {}}, {"six", paragraphOnly}};
    ASSERT_EQ(text.runs().size(), std::size(expected));
    std::size_t i = 0;
    for (const auto& run : text.runs()) {
        EXPECT_EQ(run.text, expected[i].first);
        EXPECT_EQ(run.attributes(), expected[i].second) << "run " << i;
        ++i;
    }
    EXPECT_EQ(text.string(),
              "onetwothree\xe5\x9b\x9b"
              "fivesix");
    EXPECT_EQ(text.length(), 19u);
    EXPECT_EQ(text.runs()[0].fontOr(NSFont()), NSFont("Label", 9.5));
    EXPECT_EQ(text.runs()[1].fontOr(NSFont()), NSFont());
    // Appending keeps what was there.
    NSAttributedString more = text;
    more.append("seven", all);
    EXPECT_EQ(more.runs()[6].attributes(), all);
    EXPECT_EQ(more.runs()[2].attributes(), all);
    EXPECT_EQ(more.runs()[5].attributes(), paragraphOnly);
}

// Strings made in an arena are values like any other: they outlive the arena, are copied,
// changed and compared as usual, whether they share a piece or (too large) have a block of
// their own; the sanitizers' leak check sees every piece go.
TEST(AttributedString, StringsMadeInAnArenaAreOrdinaryValues) {
    std::vector<NSAttributedString> kept;
    NSAttributedString large;
    {
        NSAttributedString::Arena arena;
        for (int i = 0; i < 1000; ++i) {  // several pieces
            const std::string name = " DIC " + std::to_string(i + 1);
            NSAttributedString item({{"    ", swatch(i / 1000.0)}, {name, {}}}, arena);
            if (i % 100 == 0) kept.push_back(item);
        }
        large = NSAttributedString({{std::string(5000, 'x'), swatch(0.5)}}, arena);
    }
    ASSERT_EQ(kept.size(), 10u);
    for (std::size_t k = 0; k < kept.size(); ++k) {
        const int i = static_cast<int>(k) * 100;
        NSAttributedString plain("    ", swatch(i / 1000.0));
        plain.append(" DIC " + std::to_string(i + 1));
        EXPECT_EQ(kept[k], plain);
        EXPECT_EQ(kept[k].runs()[0].attributes(), swatch(i / 1000.0));
    }
    NSAttributedString changed = kept[3];
    changed.append("!");
    EXPECT_EQ(changed.string(), "     DIC 301!");
    EXPECT_EQ(kept[3].string(), "     DIC 301");
    kept.erase(kept.begin(), kept.begin() + 5);
    EXPECT_EQ(kept.front().string(), "     DIC 501");
    EXPECT_EQ(large.length(), 5000u);
    EXPECT_EQ(large.runs()[0].attributes(), swatch(0.5));
}

}  // namespace
