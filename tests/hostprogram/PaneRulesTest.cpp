// The pane's tabs and rules in the host's print panel, as a person drives them: clicks on the
// fake tabs and on the host's own print-option controls, whose announcements reach the pane.

#include <gtest/gtest.h>

#include "host/PPSPUIControl.h"
#include "host/PrintPanel.h"
#include "kit/appkit/NSButton.h"
#include "kit/appkit/NSTabView.h"
#include "tests/plugin/pane/PaneTestSupport.h"

namespace pane_test {
namespace {

using ComNORVESTAX4MORAV1ProductionPress_Plugin::PPSPUIControl;

// Each test gets a newly opened print panel with the same starting options, works its controls,
// and reads the outcome from the controls and the panel's store.
class PaneRulesEndToEnd : public CleanProcessState {
  protected:
    void SetUp() override {
        CleanProcessState::SetUp();
        // These options fix where the rules start: colour, correction on with an input profile,
        // standard RIP mode, divided images off. Check box clicks flip these values, so changing
        // one here turns later expectations around.
        auto opened = host::PrintPanel::open(bundlePath(), host::PrinterDescription(),
                                             {{"ColorMode", "Color"},
                                              {"ShadowTonePriority", "Off"},
                                              {"CmykColorCorrection", "True"},
                                              {"CmykColorCorrectionProfileType", "InputProfile"},
                                              {"RipMode", "Standard"},
                                              {"ImagePhotoAutoCorrection", "On"},
                                              {"ImageComposeDividedImage", "False"}});
        // A fatal failure in SetUp makes GoogleTest skip the test body, so no test runs with a
        // null panel.
        ASSERT_NE(opened.panel, nullptr) << opened.error;
        panel = std::move(opened.panel);
    }
    void TearDown() override {
        panel.reset();
        CleanProcessState::TearDown();
    }
    // ASSERT macros need a function returning void, so a missing control is recorded with its
    // keyword and null is still returned.
    PPSPUIControl* control(const std::string& keyword) const {
        PPSPUIControl* c = panel->controlForKeyword(keyword);
        EXPECT_NE(c, nullptr) << keyword;
        return c;
    }
    template <class T>
    T* view(const std::string& identifier) const {
        // The cast gives null for a view of another class too, so the one expectation covers a
        // wrong type as well as a missing view.
        auto* v = dynamic_cast<T*>(panel->paneView()->viewWithIdentifier(identifier));
        EXPECT_NE(v, nullptr) << identifier;
        return v;
    }

    // Owns the panel; pointers from control and view are borrowed and must not be used after
    // TearDown resets it.
    std::unique_ptr<host::PrintPanel> panel;
};

TEST_F(PaneRulesEndToEnd, FakeTabsSwitchThePages) {
    auto* tabView = view<kit::NSTabView>("tabView");
    auto* cms = view<kit::NSButton>("tabCMS");
    auto* twoColor = view<kit::NSButton>("tabTwoColorPrint");
    ASSERT_TRUE(tabView && cms && twoColor);
    EXPECT_EQ(cms->state(), kit::NSControlStateValueOn);
    EXPECT_EQ(cms->title(), panel->bundle()->localizedStringForKey("CMS", "", ""));

    ASSERT_TRUE(twoColor->performClick());
    // A fake tab's tag is the index of the page it shows.
    EXPECT_EQ(tabView->indexOfSelectedTabViewItem(), twoColor->tag());
    EXPECT_EQ(cms->state(), kit::NSControlStateValueOff);
    // The two-colour page's controls are now the ones a person reaches.
    EXPECT_TRUE(
        control("TwoColorPressSimulation")->isDescendantOf(tabView->selectedTabViewItem()->view()));
    // A second click on the tab already on must neither switch it off, as a plain toggle would,
    // nor change the page.
    ASSERT_TRUE(twoColor->performClick());
    EXPECT_EQ(twoColor->state(), kit::NSControlStateValueOn);
    EXPECT_EQ(tabView->indexOfSelectedTabViewItem(), twoColor->tag());
}

TEST_F(PaneRulesEndToEnd, ConvertCmykFollowsShadowPriorityAndColourMode) {
    PPSPUIControl* convert = control("ConvertCmyk");
    ASSERT_TRUE(convert->isEnabled());
    ASSERT_TRUE(control("ShadowTonePriority")->clickCheckBox());
    EXPECT_EQ(panel->store().value("ShadowTonePriority"), "On");
    EXPECT_TRUE(convert->isEnabled());
    // Shadow priority is still On here, so the change to grey is what disables ConvertCmyk: item 1
    // stores Gray, and item 0 brings the control back.
    ASSERT_TRUE(control("ColorMode")->pickItem(1));
    EXPECT_EQ(panel->store().value("ColorMode"), "Gray");
    EXPECT_FALSE(convert->isEnabled());
    ASSERT_TRUE(control("ColorMode")->pickItem(0));
    EXPECT_TRUE(convert->isEnabled());
}

TEST_F(PaneRulesEndToEnd, CMYKEditButtonFollowsCorrectionAndProfileType) {
    auto* edit = view<kit::NSButton>("cmykEditButton");
    ASSERT_NE(edit, nullptr);
    // SetUp starts with an input profile, so picking the device link first makes a real change.
    ASSERT_TRUE(control("CmykColorCorrectionProfileType")
                    ->pickItemWithTitle(
                        panel->bundle()->localizedStringForKey("ProfileTypeDeviceLink", "", "")));
    EXPECT_FALSE(edit->isEnabled());
    ASSERT_TRUE(control("CmykColorCorrectionProfileType")
                    ->pickItemWithTitle(
                        panel->bundle()->localizedStringForKey("ProfileTypeInputProfile", "", "")));
    EXPECT_TRUE(edit->isEnabled());
    // The profile type is back at the input profile, so only the correction going from True to
    // False can disable the button.
    ASSERT_TRUE(control("CmykColorCorrection")->clickCheckBox());
    EXPECT_EQ(panel->store().value("CmykColorCorrection"), "False");
    EXPECT_FALSE(edit->isEnabled());
}

TEST_F(PaneRulesEndToEnd, DividedImageControlsFollowRipModeAndPhotoCorrection) {
    PPSPUIControl* divided = control("ImageComposeDividedImage");
    PPSPUIControl* appDivided = control("ImageComposeAppDividedImage");
    // willShow found them among the photo correction's children and ran the rule.
    EXPECT_TRUE(divided->isDescendantOf(control("ImagePhotoAutoCorrection")));
    EXPECT_TRUE(divided->isEnabled());
    EXPECT_FALSE(appDivided->isEnabled());

    ASSERT_TRUE(divided->clickCheckBox());
    EXPECT_EQ(panel->store().value("ImageComposeDividedImage"), "True");
    ASSERT_TRUE(control("RipMode")->pickItemWithTitle("APPE"));
    EXPECT_FALSE(divided->isEnabled());
    // With divided images on, the application-divided control keeps the state it had.
    EXPECT_FALSE(appDivided->isEnabled());
    // Divided images were switched on above, so leaving APPE enables the application-divided
    // control too, which was disabled at the start.
    ASSERT_TRUE(control("RipMode")->pickItemWithTitle("Standard"));
    EXPECT_TRUE(divided->isEnabled());
    EXPECT_TRUE(appDivided->isEnabled());

    // RIP mode is Standard again, so photo correction going Off is by itself enough to disable
    // divided images.
    ASSERT_TRUE(control("ImagePhotoAutoCorrection")->clickCheckBox());
    EXPECT_EQ(panel->store().value("ImagePhotoAutoCorrection"), "Off");
    EXPECT_FALSE(divided->isEnabled());
}

}  // namespace
}  // namespace pane_test
