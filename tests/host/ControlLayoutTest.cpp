// How the host lays a print-option control out on its page: it takes the room its rows and
// texts need within the frame the nib gave it, and what stands below it moves with it.

#include <gtest/gtest.h>

#include "host/PPSPUIControl.h"
#include "kit/appkit/NSTextField.h"
#include "kit/appkit/NSView.h"
#include "tests/host/HostFixture.h"
#include "tests/support/LayoutCheck.h"

namespace {

using ComNORVESTAX4MORAV1ProductionPress_Plugin::PPSPUIControl;
using kit::NSArray;
using kit::NSDictionary;
using kit::NSMakeRect;
using kit::PropertyList;

PropertyList profileRow(const char* keyword) {
    return PropertyList(NSDictionary{{"MainKeyword", keyword},
                                     {"Type", "Text"},
                                     {"Title", "Profile"},
                                     {"ButtonTitle", "Select"}});
}

const char* const kStrings = R"("Correction" = "Colour correction";
"Profile" = "Profile:";
"Select" = "Select...";
"Long" = "Rendering intent of the spot colours:";
"Wide" = "特色のレンダリングインテント:";
"Item" = "Relative colorimetric";
)";

// A page as a nib leaves it: a control with a row's room, a label below it and one beside it.
class ControlLayout : public ::testing::Test {
  protected:
    void SetUp() override {
        auto c = std::make_unique<PPSPUIControl>(NSMakeRect(20, 150, 300, 30));
        control = static_cast<PPSPUIControl*>(page.addSubview(std::move(c)));
        below = page.addSubview(std::make_unique<kit::NSTextField>(NSMakeRect(20, 100, 200, 20)));
        beside = page.addSubview(std::make_unique<kit::NSTextField>(NSMakeRect(330, 150, 60, 20)));
    }
    void describe(NSDictionary description) {
        PropertyList d(std::move(description));
        control->setControlDictionary(&d, strings.bundle());
    }

    host_test::StringsBundle strings{kStrings};
    kit::NSView page{NSMakeRect(0, 0, 400, 200)};
    PPSPUIControl* control = nullptr;
    kit::NSView* below = nullptr;
    kit::NSView* beside = nullptr;
};

TEST_F(ControlLayout, AControlThatGrowsMovesWhatStandsBelowItAndNothingBeside) {
    describe({{"MainKeyword", "Correction"},
              {"Type", "CheckBox"},
              {"Title", "Correction"},
              {"Children", NSArray{profileRow("InputProfile"), profileRow("LinkProfile")}}});
    EXPECT_EQ(control->frame(), NSMakeRect(20, 108, 300, 72)) << "top kept, three rows of 24";
    EXPECT_EQ(below->frame().origin.y, 58) << "moved down by the 42 the control grew";
    EXPECT_EQ(beside->frame().origin.y, 150);
    ASSERT_EQ(control->children().size(), 2u);
    EXPECT_EQ(control->children()[1]->frame(), NSMakeRect(20, 0, 280, 24)) << "indented rows";
    EXPECT_EQ(layout_check::describe(layout_check::layoutProblems(page, "page")), "");

    // Described again without children it goes back to the nib's room, and so does the label.
    describe({{"MainKeyword", "Correction"}, {"Type", "CheckBox"}, {"Title", "Correction"}});
    EXPECT_EQ(control->frame(), NSMakeRect(20, 150, 300, 30));
    EXPECT_EQ(below->frame().origin.y, 100);
}

TEST_F(ControlLayout, PartsTakeTheRoomTheirTextsNeedWithinTheControlsWidth) {
    struct Case {
        const char* title;
        double labelWidth;  // the label's need: its text and 2 on each side, at least 180
    };
    const Case cases[] = {
        {"Profile", 180},
        {"Long", 37 * 13 * 0.6 + 4},
        {"Wide", 14 * 13 + 13 * 0.6 + 4},  // fourteen wide characters and a colon
    };
    for (const Case& c : cases) {
        describe({{"MainKeyword", "Intent"},
                  {"Title", c.title},
                  {"Items", NSArray{PropertyList(NSDictionary{{"Label", "Item"}, {"Key", "R"}})}}});
        SCOPED_TRACE(c.title);
        ASSERT_NE(control->label(), nullptr);
        EXPECT_EQ(control->frame().size.width, 300) << "as wide as the nib made it";
        EXPECT_NEAR(control->label()->frame().size.width, c.labelWidth, 1);
        const kit::NSRect popUp = control->popUpButton()->frame();
        EXPECT_NEAR(popUp.origin.x, control->label()->frame().size.width + 4, 1);
        EXPECT_LE(kit::NSMaxX(popUp), 300);
    }
    // The longest label leaves the pop-up less than its item needs: the page is too narrow for
    // it, and the check says so instead of letting it run past the control.
    describe({{"MainKeyword", "Intent"},
              {"Title", "Long"},
              {"Items", NSArray{PropertyList(NSDictionary{{"Label", "Item"}, {"Key", "R"}})}}});
    const auto problems = layout_check::layoutProblems(page, "page");
    ASSERT_EQ(problems.size(), 1u) << layout_check::describe(problems);
    EXPECT_NE(problems[0].find("\"Relative colorimetric\" needs"), std::string::npos)
        << problems[0];
}

}  // namespace
