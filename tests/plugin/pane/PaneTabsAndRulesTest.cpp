// The fake tabs, the rules between options, willShow and the CMYK edit button, driven as a
// person and the host's controls do: clicks on the pane's buttons, and option notifications.

#include <gtest/gtest.h>

#include <filesystem>
#include <optional>

#include "kit/appkit/NSWindow.h"
#include "kit/scripting/ModalActionScript.h"
#include "tests/plugin/pane/PaneFixture.h"

namespace pane_test {
namespace {

using kit::ControlMatcher;
using kit::WindowMatcher;

using Value = std::optional<std::string>;

// Gives each test a pane that is already built on the fixture's host. Changing a host value
// through set() announces nothing, so a rule reacts when the test posts the option's name; tests
// set all values first and post afterwards.
class PaneRulesTest : public PaneTest {
  protected:
    void SetUp() override {
        PaneTest::SetUp();
        build();
    }
    // Sets (or, with nothing, removes) an option's value in the host.
    void set(const std::string& key, const Value& value) {
        // No value and an empty string are different cases for the rules: the first removes the
        // key from the host, the second stores "".
        if (value) {
            host.values[key] = *value;
        } else {
            host.values.erase(key);
        }
    }
};

// --- Fake tabs.

TEST_F(PaneRulesTest, AfterBuildingTheCMSButtonIsOnAndTheNibsPageShows) {
    EXPECT_EQ(pane->_tabView->tabViewType(), kit::NSNoTabsNoBorder);
    EXPECT_EQ(pane->_tabCMS->state(), kit::NSControlStateValueOn);
    EXPECT_EQ(pane->_tabColorAdjustment->state(), kit::NSControlStateValueOff);
    EXPECT_EQ(pane->_tabTwoColorPrint->state(), kit::NSControlStateValueOff);
    // The selected page is compared with the button's tag, so the tests hold whatever numbers the
    // nib gives the tags.
    EXPECT_EQ(pane->_tabView->indexOfSelectedTabViewItem(), pane->_tabCMS->tag());
    // Each button's tag names a page of its own.
    EXPECT_EQ(pane->_tabView->numberOfTabViewItems(), 3);
    // Three pages and three tags that differ pairwise; two buttons sharing a tag would show the
    // same page and leave another out of reach.
    EXPECT_NE(pane->_tabCMS->tag(), pane->_tabColorAdjustment->tag());
    EXPECT_NE(pane->_tabColorAdjustment->tag(), pane->_tabTwoColorPrint->tag());
    EXPECT_NE(pane->_tabCMS->tag(), pane->_tabTwoColorPrint->tag());
}

TEST_F(PaneRulesTest, ClickingAFakeTabShowsItsPageAndClickingItAgainKeepsIt) {
    ASSERT_TRUE(pane->_tabColorAdjustment->performClick());
    EXPECT_EQ(pane->_tabColorAdjustment->state(), kit::NSControlStateValueOn);
    EXPECT_EQ(pane->_tabCMS->state(), kit::NSControlStateValueOff);
    EXPECT_EQ(pane->_tabTwoColorPrint->state(), kit::NSControlStateValueOff);
    EXPECT_EQ(pane->_tabView->indexOfSelectedTabViewItem(), pane->_tabColorAdjustment->tag());

    // A plain toggle would switch off on the second click and leave the page shown with no button
    // on, so the pane has to keep the clicked button on.
    ASSERT_TRUE(pane->_tabColorAdjustment->performClick());
    EXPECT_EQ(pane->_tabColorAdjustment->state(), kit::NSControlStateValueOn);
    EXPECT_EQ(pane->_tabView->indexOfSelectedTabViewItem(), pane->_tabColorAdjustment->tag());

    ASSERT_TRUE(pane->_tabTwoColorPrint->performClick());
    EXPECT_EQ(pane->_tabTwoColorPrint->state(), kit::NSControlStateValueOn);
    EXPECT_EQ(pane->_tabColorAdjustment->state(), kit::NSControlStateValueOff);
    EXPECT_EQ(pane->_tabCMS->state(), kit::NSControlStateValueOff);
    EXPECT_EQ(pane->_tabView->indexOfSelectedTabViewItem(), pane->_tabTwoColorPrint->tag());

    ASSERT_TRUE(pane->_tabCMS->performClick());
    EXPECT_EQ(pane->_tabView->indexOfSelectedTabViewItem(), pane->_tabCMS->tag());
    EXPECT_EQ(pane->_tabTwoColorPrint->state(), kit::NSControlStateValueOff);
}

// --- The CMYK edit button.

TEST_F(PaneRulesTest, CMYKEditButtonFollowsCorrectionAndProfileType) {
    // The button is disabled when the correction matches "False" or the profile type matches
    // "DeviceLink", in that exact case. So "false" with "devicelink" leaves it enabled, while a
    // missing value counts as a match and disables it whatever the other value is.
    const struct {
        Value correction;
        Value profileType;
        bool enabled;
    } cases[] = {
        {"False", "InputProfile", false},
        {"False", "DeviceLink", false},
        {"True", "DeviceLink", false},
        {"On", "DeviceLink", false},
        {"True", "InputProfile", true},
        {"false", "devicelink", true},
        {"", "", true},
        // An option without a value matches every literal.
        {std::nullopt, "InputProfile", false},
        {"True", std::nullopt, false},
    };
    // Either option's notification must run the whole rule, so the full table is repeated for
    // both.
    for (const char* trigger : {"CmykColorCorrection", "CmykColorCorrectionProfileType"}) {
        for (const auto& c : cases) {
            set("CmykColorCorrection", c.correction);
            set("CmykColorCorrectionProfileType", c.profileType);
            // Set to the opposite of the expected state, so a rule that never ran cannot pass.
            pane->_cmykEditButton->setEnabled(!c.enabled);
            post(trigger);
            EXPECT_EQ(pane->_cmykEditButton->isEnabled(), c.enabled)
                << trigger << ": " << c.correction.value_or("(none)") << ", "
                << c.profileType.value_or("(none)");
        }
    }
}

TEST_F(PaneRulesTest, RulesWaitForTheirNotification) {
    set("CmykColorCorrection", "False");
    set("ShadowTonePriority", "On");
    set("ColorMode", "Gray");
    // The host already holds values that would disable both controls before this second pane is
    // built. They stay enabled because building registers the rules without running them.
    auto fresh = std::make_unique<PaneProbe>();
    fresh->initializePanel(bundle.get(), &host);
    ASSERT_NE(fresh->panelView(), nullptr);
    EXPECT_TRUE(fresh->_cmykEditButton->isEnabled());
    EXPECT_TRUE(fresh->_ppsp_ConvertCmyk->isEnabled());
    fresh.reset();
}

// --- The convert-CMYK control.

TEST_F(PaneRulesTest, ConvertCmykIsDisabledOnlyForShadowPriorityOnInGray) {
    // Both conditions must match to disable the control: shadow priority "On" and colour mode
    // "Gray", by exact case. A missing value matches either literal, so no value with "Gray"
    // disables it, but no value with "Color" does not.
    const struct {
        Value shadow;
        Value colorMode;
        bool enabled;
    } cases[] = {
        {"On", "Gray", false},         {"On", "Color", true},
        {"Off", "Gray", true},         {"on", "Gray", true},
        {"On", "gray", true},          {std::nullopt, std::nullopt, false},
        {std::nullopt, "Gray", false}, {"On", std::nullopt, false},
        {std::nullopt, "Color", true},
    };
    auto* convert = dynamic_cast<RecordingPPSPUI*>(pane->_ppsp_ConvertCmyk);
    // The cast gives null if the pane holds another kind of control, so the test stops here before
    // using it.
    ASSERT_NE(convert, nullptr);
    for (const char* trigger : {"ShadowTonePriority", "ColorMode"}) {
        for (const auto& c : cases) {
            set("ShadowTonePriority", c.shadow);
            set("ColorMode", c.colorMode);
            convert->setEnabled(!c.enabled);
            post(trigger);
            EXPECT_EQ(convert->isEnabled(), c.enabled)
                << trigger << ": " << c.shadow.value_or("(none)") << ", "
                << c.colorMode.value_or("(none)");
        }
    }
}

// --- The divided-image controls.

class DividedImageTest : public PaneRulesTest {
  protected:
    RecordingPPSPUI* photo() const {
        return dynamic_cast<RecordingPPSPUI*>(pane->_ppsp_ImagePhotoAutoCorrection);
    }
    // Looks the child up through its parent and not through the pane's fields, so a test can
    // compare the two and see whether willShow found the right control.
    RecordingPPSPUI* divided() const { return photo()->child("ImageComposeDividedImage"); }
    RecordingPPSPUI* appDivided() const { return photo()->child("ImageComposeAppDividedImage"); }
};

TEST_F(DividedImageTest, WillShowFindsTheChildControlsAndRegistersOnce) {
    ASSERT_NE(divided(), nullptr);
    ASSERT_NE(appDivided(), nullptr);
    set("ImagePhotoAutoCorrection", "On");
    set("RipMode", "Normal");
    set("ImageComposeDividedImage", "False");

    // The values above make the rule enable one child and disable the other, so a mix-up of the
    // two pointers would show.
    pane->willShow();
    EXPECT_EQ(pane->_ppsp_ImageComposeDividedImage, divided());
    EXPECT_EQ(pane->_ppsp_ImageComposeAppDividedImage, appDivided());
    // Two of the twenty are added by willShow; the test without child controls shows the same step
    // as 20 growing to 22.
    EXPECT_EQ(registrations(), 20u);
    // The rule ran once, at once.
    EXPECT_EQ(divided()->enabledCalls, std::vector<bool>{true});
    EXPECT_EQ(appDivided()->enabledCalls, std::vector<bool>{false});

    // An unchanged call count proves that a second willShow does not even read the host, let alone
    // run the rule again.
    const size_t reads = host.calls.size();
    pane->willShow();
    EXPECT_EQ(registrations(), 20u);
    EXPECT_EQ(host.calls.size(), reads);
    EXPECT_EQ(divided()->enabledCalls.size(), 1u);
}

TEST_F(DividedImageTest, RuleFollowsPhotoCorrectionRipModeAndDividedImage) {
    // The rule has to be registered by willShow first; a post before it would not reach these two
    // controls.
    pane->willShow();
    // Kept means that the rule must not touch the control, so its earlier state is the expected
    // one.
    enum Expect { Off, On, Kept };
    // The divided control needs an enabled photo control, a RIP mode other than "Appe" and a photo
    // correction other than "Off"; a missing mode or correction counts as the blocking value. The
    // app control goes off whenever the divided value is "False". Otherwise it goes on if the
    // divided control is enabled and is kept if not; a missing divided value acts like "True".
    const struct {
        bool photoEnabled;
        Value ripMode;
        Value photo;
        Value dividedValue;
        bool divided;
        Expect app;
    } cases[] = {
        {true, "Normal", "On", "True", true, On},
        {true, "Normal", "On", "False", true, Off},
        {true, "Normal", "On", std::nullopt, true, On},
        {true, "Appe", "On", "True", false, Kept},
        {true, "Appe", "On", "False", false, Off},
        {true, "Appe", "Off", "False", false, Off},
        {true, "Normal", "Off", "False", false, Off},
        {true, "Normal", "Off", "True", false, Kept},
        {false, "Normal", "On", "False", false, Off},
        {false, "Normal", "On", "True", false, Kept},
        {true, "appe", "off", "False", true, Off},
        {true, std::nullopt, "On", "False", false, Off},
        {true, "Normal", std::nullopt, "False", false, Off},
    };
    for (const char* trigger : {"RipMode", "ImagePhotoAutoCorrection"}) {
        for (const auto& c : cases) {
            // Kept can be told from On and Off only by starting from both states. With "Appe",
            // "On", "True" the app control must end off when it began off and on when it began on.
            for (bool appBefore : {false, true}) {
                photo()->setEnabled(c.photoEnabled);
                set("RipMode", c.ripMode);
                set("ImagePhotoAutoCorrection", c.photo);
                set("ImageComposeDividedImage", c.dividedValue);
                divided()->setEnabled(!c.divided);
                appDivided()->setEnabled(appBefore);
                post(trigger);
                const bool app = c.app == Kept ? appBefore : c.app == On;
                const std::string what = std::string(trigger) + ": " + c.ripMode.value_or("-") +
                                         ", " + c.photo.value_or("-") + ", " +
                                         c.dividedValue.value_or("-");
                EXPECT_EQ(divided()->isEnabled(), c.divided) << what;
                EXPECT_EQ(appDivided()->isEnabled(), app) << what << " app before " << appBefore;
            }
        }
    }
}

TEST_F(DividedImageTest, WithoutTheChildrenEveryWillShowRegistersAgain) {
    TempDir dir;
    kit::NSDictionary descriptions = bundleDescriptions();
    // Removes the child descriptions from this test's own copy, so the photo control is built
    // without the two divided-image controls.
    descriptions["ImagePhotoAutoCorrection"].dictionary()->erase("Children");
    // A host of its own carries the edited description file, which leaves the fixture's host and
    // pane as they were.
    RecordingHost h;
    h.uiFilePath = dir.writePlist("UI.plist", descriptions);
    h.values = {{"ImagePhotoAutoCorrection", "On"}, {"RipMode", "Normal"}};
    auto fresh = std::make_unique<PaneProbe>();
    fresh->initializePanel(bundle.get(), &h);
    ASSERT_NE(fresh->panelView(), nullptr);
    auto& centre = kit::NSNotificationCenter::defaultCenter();

    fresh->willShow();
    EXPECT_EQ(fresh->_ppsp_ImageComposeDividedImage, nullptr);
    EXPECT_EQ(centre.registrationCount(fresh.get()), 20u);
    fresh->willShow();
    // With no child found, nothing marks the first call as done, so each willShow adds its two
    // observers again: 20 becomes 22, and "RipMode" is now observed twice.
    EXPECT_EQ(centre.registrationCount(fresh.get()), 22u);
    EXPECT_EQ(centre.registrationCount(fresh.get(), "RipMode"), 2u);
    // The rule now runs twice a post, harmlessly.
    post("RipMode");
    fresh.reset();
}

// --- The CMYK edit button opens the CMYK adjustment dialog.

TEST_F(PaneRulesTest, CMYKEditButtonRunsTheDialog) {
    kit::ModalActionScript user;
    bool sawDialog = false;
    // The script must be installed before the click, because the dialog runs modally and
    // performClick returns after it has closed. Its steps run in order: look at the window, then
    // press OK.
    user.perform(WindowMatcher::named("CMYKWindow"), "look",
                 [&](kit::NSWindow& window) {
                     // Compares addresses, so a different window that merely has the same name
                     // would not count.
                     sawDialog = &window == pane->_cmykWindowController->window();
                 })
        .clickButton(WindowMatcher::named("CMYKWindow"), ControlMatcher::title(text("LABEL_OK")));
    user.install();
    ASSERT_TRUE(pane->_cmykEditButton->performClick());
    // Confirms that both steps were used up; a dialog that never opened would leave them waiting.
    EXPECT_TRUE(user.finished());
    EXPECT_TRUE(sawDialog);
    EXPECT_FALSE(pane->_cmykWindowController->window()->isVisible());
}

// A bundle whose dialog nib is gone: the pane still builds, lists only its own thirty controls,
// and its edit button answers as a cancelled dialog instead of failing.
TEST_F(PaneRulesTest, WithoutTheDialogsNibTheEditButtonDoesNothing) {
    TempDir dir;
    const std::string copy = dir.file("NoDialog.plugin");
    // Works on a copy, since removing the nib from the built bundle would break the other tests
    // that open it.
    std::filesystem::copy(bundlePath(), copy, std::filesystem::copy_options::recursive);
    std::filesystem::remove(copy + "/Contents/Resources/CMYKWindow.nib");
    auto noDialog = kit::NSBundle::bundleWithPath(copy);
    ASSERT_NE(noDialog, nullptr);
    std::vector<std::string> log;
    // Capture starts before the pane is built, so a line logged while building is counted as well
    // as one logged by the click.
    kit::NSLogSetCaptureForTesting([&](const std::string& line) { log.push_back(line); });

    auto fresh = std::make_unique<PaneProbe>();
    fresh->initializePanel(noDialog.get(), &host);
    ASSERT_NE(fresh->panelView(), nullptr);
    // The thirty are the pane's own controls; the dialog's, such as "CmykKPreservation", are
    // absent because their nib could not be loaded.
    EXPECT_EQ(fresh->getListPPSPUI()->size(), 30u);
    EXPECT_EQ(fresh->getListPPSPUI()->count("CmykKPreservation"), 0u);
    ASSERT_TRUE(fresh->_cmykEditButton->performClick());
    EXPECT_EQ(kit::NSApplication::sharedApplication().modalWindow(), nullptr);
    // Exactly one line for building and clicking together, so the failure is reported once and not
    // again on the click.
    ASSERT_EQ(log.size(), 1u);
    // rfind with position 0 can match at the start alone, which makes this a prefix test.
    EXPECT_EQ(log[0].rfind("### CMYKWindowController", 0), 0u) << log[0];
    // As with a cancelled dialog, the click must not write an option to the host.
    EXPECT_FALSE(host.anySet());
    fresh.reset();
}

}  // namespace
}  // namespace pane_test
