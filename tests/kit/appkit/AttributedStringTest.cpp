#include <gtest/gtest.h>

#include "kit/appkit/NSAttributedString.h"

using namespace kit;

namespace {

NSTextAttributes swatch(double cyan) {
    NSTextAttributes a;
    a.backgroundColor = NSColor::colorWithDeviceCyan(cyan, 0, 0, 0, 1.0);
    a.font = NSFont::systemFontOfSize(14);
    return a;
}

// A string is a value: copies share runs and attributes, and a change to one copy is never seen
// in another; strings compare by their texts and attribute values, however they are held.
TEST(AttributedString, CopiesShareUntilChanged) {
    NSAttributedString item("    ", swatch(0.5));
    item.append(" DIC 1");
    ASSERT_EQ(item.runs().size(), 2u);
    EXPECT_EQ(item.runs()[1].sharedAttributes, nullptr) << "no attributes hold nothing";
    EXPECT_EQ(item.runs()[1].attributes(), NSTextAttributes{});

    NSAttributedString copy = item;
    EXPECT_EQ(&copy.runs(), &item.runs());
    copy.append("!", swatch(0.25));
    EXPECT_EQ(item.string(), "     DIC 1");
    EXPECT_EQ(copy.string(), "     DIC 1!");
    EXPECT_EQ(item.runs().size(), 2u);
    EXPECT_EQ(copy.runs()[0].sharedAttributes, item.runs()[0].sharedAttributes);

    // Built apart with equal attributes: equal; other attributes: not.
    NSAttributedString again("    ", swatch(0.5));
    again.append(" DIC 1", NSTextAttributes{});
    EXPECT_EQ(again, item);
    NSAttributedString other("    ", swatch(0.75));
    other.append(" DIC 1");
    EXPECT_NE(other, item);

    // One attributes object for several runs; empty runs are dropped; appending a string to
    // itself doubles it.
    const auto shared = NSAttributedString::share(swatch(0.1));
    NSAttributedString two("a", shared);
    two.append("", shared);
    two.append("b", shared);
    two.appendAttributedString(two);
    EXPECT_EQ(two.string(), "abab");
    EXPECT_EQ(two.runs()[3].sharedAttributes, shared);
    EXPECT_EQ(NSAttributedString::share(NSTextAttributes{}), nullptr);
    // Made from runs at once: the same rules as appending them.
    const NSAttributedString fromRuns(std::vector<NSAttributedString::Run>{
        {"    ", std::make_shared<const NSTextAttributes>(swatch(0.5))},
        {"", shared},
        {" DIC 1", std::make_shared<const NSTextAttributes>()}});
    EXPECT_EQ(fromRuns, item);
    EXPECT_EQ(fromRuns.runs().size(), 2u);
    EXPECT_EQ(fromRuns.runs()[1].sharedAttributes, nullptr);
    EXPECT_EQ(NSAttributedString().runs().size(), 0u);
    EXPECT_EQ(NSAttributedString(), NSAttributedString(""));
}

}  // namespace
