// The pane's profile selection buttons, pressed as the host's controls press them: each runs its
// dialog against the real nibs, and a confirmed choice reaches the host's options.

#include <gtest/gtest.h>

#include <memory>
#include <optional>
#include <set>
#include <string>
#include <vector>

#include "kit/appkit/NSTableView.h"
#include "kit/appkit/NSWindow.h"
#include "kit/scripting/ModalActionScript.h"
#include "plugin/dialogs/SelectProfileWindowController.h"
#include "plugin/dialogs/SelectWindowController.h"
#include "plugin/pane/ColorOptionsPaneController.h"
#include "tests/plugin/dialogs_select/SelectFixture.h"

namespace select_test {
namespace {

using colorpane_test::RecordingHost;
using colorpane_test::RecordingPPSPUI;
using ComNORVESTAX4MORAV1ProductionPress_Plugin::ColorOptionsPaneController;
using ComNORVESTAX4MORAV1ProductionPress_Plugin::PPSPUI;
using kit::ControlMatcher;
using kit::WindowMatcher;

// The nib window's name tells the script which kind of dialog to expect: a list dialog has one
// table, a profile dialog has a measurement page and an ICC page.
WindowMatcher listWindow() { return WindowMatcher::named("SelectWindow"); }
WindowMatcher profileWindow() { return WindowMatcher::named("SelectProfileWindow"); }

// Searches depth first: a control is compared before its children, and null entries are skipped.
// Null comes back when no control in the whole tree has the keyword.
RecordingPPSPUI* findControl(const std::vector<PPSPUI*>& controls, const std::string& keyword) {
    for (PPSPUI* control : controls) {
        if (control == nullptr) continue;
        // A match of another class than the recording one gives null through the cast, which ends
        // the search at this level; a caller further up then goes on with the next sibling.
        if (control->mainKeyword() == keyword) return dynamic_cast<RecordingPPSPUI*>(control);
        if (RecordingPPSPUI* found = findControl(control->childControls(), keyword)) return found;
    }
    return nullptr;
}

// A built pane on the recording host, with the recording controls that the real Panel nib makes.
class ProfileButtonsTest : public SelectFixture {
  protected:
    // The base set-up comes first because it loads the bundle handed to the pane. The recording
    // controls are registered before the panel is built, otherwise press() would find controls it
    // cannot cast.
    void SetUp() override {
        SelectFixture::SetUp();
        RecordingPPSPUI::registerWithNibLoader();
        // The update button fetches nothing while the host has no destination, so the tests that
        // fetch a list depend on this value.
        host.destination = "192.0.2.1";
        pane = std::make_unique<ColorOptionsPaneController>();
        pane->initializePanel(bundle.get(), &host);
        ASSERT_NE(pane->panelView(), nullptr);
        ASSERT_NE(pane->getListPPSPUI(), nullptr);
    }

    // The pane goes before the base class resets the shared application, and while the host and
    // the bundle, to which it was given plain pointers, still exist.
    void TearDown() override {
        pane.reset();
        SelectFixture::TearDown();
    }

    // Presses the button of the option's control; the control posts "<option>_Button".
    void press(const std::string& option) {
        // Only the top-level controls are collected here; findControl() descends into their
        // children, so an option nested inside another control is found as well.
        std::vector<PPSPUI*> controls;
        for (const auto& [key, control] : *pane->getListPPSPUI()) controls.push_back(control);
        RecordingPPSPUI* control = findControl(controls, option);
        // A failed assertion leaves only this helper, not the test. pressWith() then goes on and
        // also reports the script as unfinished.
        ASSERT_NE(control, nullptr) << "no control of the pane has the option " << option;
        ASSERT_TRUE(control->userPressesButton()) << option;
    }

    // Presses the button while the scripted user plays its steps.
    void pressWith(const std::string& option, kit::ModalActionScript& user) {
        // The script must be installed before the press, because the press runs the dialog modally
        // and returns only after the dialog has ended; nothing after it could play the steps.
        user.install();
        press(option);
        // A script that stopped early fails here with its own reason, so a missing control or
        // window is not mistaken for a wrong result of the dialog.
        EXPECT_TRUE(user.finished()) << option << ": " << user.failure().value_or("");
        // The script is a local of the calling test, so it must not stay installed after this
        // call.
        user.uninstall();
    }

    std::unique_ptr<ColorOptionsPaneController> pane;
};

// Each button's dialog, the host list its update button fetches and what a confirmed choice
// writes, in order.
TEST_F(ProfileButtonsTest, EachButtonRunsItsDialogAndWritesTheConfirmedChoice) {
    // Each source holds one row with a text of its own, so the value written later proves which
    // list the dialog fetched. In the two maps, key 0 is the measurement list and key 1 the ICC
    // list.
    host.deviceLinkList = ListRows{row("device link")};
    host.rgbInputList = ListRows{row("rgb input")};
    host.userTrcList = ListRows{row("tone curve")};
    host.densityAdjustList = ListRows{row("density")};
    host.cmykInputLists = {{0, {row("cmyk measurement")}}, {1, {row("cmyk icc")}}};
    host.outputLists = {{0, {row("output measurement")}}, {1, {row("output icc")}}};

    // The two flags choose the window, the table and whether the ICC page is opened first; iccPage
    // has no meaning for a list dialog. The writes are the expected sets in their order, the
    // profile's kind before its name.
    struct Case {
        std::string option;
        bool profileDialog;
        bool iccPage;
        std::vector<RecordingHost::Call> writes;
    };
    using Call = RecordingHost::Call;
    // Take SpotColorCorrectionProfileName: the script opens the ICC page, the update fetches
    // output list 1, row 0 is "output icc", and the pane writes the type "ICC" and then that name.
    // Image and text options share their sources, so "tone curve" and "density" appear twice.
    const std::vector<Case> cases = {
        {"CmykDeviceLinkProfile",
         false,
         false,
         {{Call::Set, "CmykDeviceLinkProfile", "device link"}}},
        {"CmykImageProfileName",
         true,
         false,
         {{Call::Set, "CmykImageProfileType", "Measurement"},
          {Call::Set, "CmykImageProfileName", "cmyk measurement"}}},
        {"RgbImageCcModeCustomName",
         false,
         false,
         {{Call::Set, "RgbImageCcModeCustomName", "rgb input"}}},
        {"SpotColorCorrectionProfileName",
         true,
         true,
         {{Call::Set, "SpotColorCorrectionProfileType", "ICC"},
          {Call::Set, "SpotColorCorrectionProfileName", "output icc"}}},
        {"RenderingProfileName",
         true,
         true,
         {{Call::Set, "RenderingProfileType", "ICC"},
          {Call::Set, "RenderingProfileName", "output icc"}}},
        {"ImageUserAdjustName", false, false, {{Call::Set, "ImageUserAdjustName", "tone curve"}}},
        {"ImageTonerCurveName", false, false, {{Call::Set, "ImageTonerCurveName", "density"}}},
        {"TextUserAdjustName", false, false, {{Call::Set, "TextUserAdjustName", "tone curve"}}},
        {"TextTonerCurveName", false, false, {{Call::Set, "TextTonerCurveName", "density"}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.option);
        // The host and the pane serve all cases in turn; without this, the writes of earlier cases
        // would be counted again.
        host.calls.clear();
        const WindowMatcher window = c.profileDialog ? profileWindow() : listWindow();
        // A profile dialog has one table for each page, and only the table of the page shown
        // counts for the choice.
        const std::string table =
            !c.profileDialog ? "table" : (c.iccPage ? "iccTable" : "measurementTable");
        kit::ModalActionScript user;
        // A profile dialog opens on the measurement page, so the ICC page has to be chosen before
        // the update, which fetches for the page shown.
        if (c.iccPage) user.clickButton(window, ControlMatcher::identifier("icc"));
        user.clickButton(window, ControlMatcher::identifier("update"))
            .selectRow(window, ControlMatcher::identifier(table), 0)
            .clickButton(window, ControlMatcher::identifier("ok"));
        pressWith(c.option, user);

        std::vector<Call> writes;
        for (const Call& call : host.calls) {
            // Calls of other kinds are dropped, so the comparison concerns the sets alone,
            // including their order and number.
            if (call.kind == Call::Set) writes.push_back(call);
        }
        EXPECT_EQ(writes, c.writes);
    }
}

// Goes through the same nine buttons with a fetched and selected row in each dialog, so that there
// is a real choice for cancel to drop. The flag beside each option tells a profile dialog from a
// list dialog.
TEST_F(ProfileButtonsTest, CancellingAnyDialogWritesNothing) {
    host.deviceLinkList = ListRows{row("device link")};
    host.rgbInputList = ListRows{row("rgb input")};
    host.userTrcList = ListRows{row("tone curve")};
    host.densityAdjustList = ListRows{row("density")};
    // Only the ICC lists are filled, because the script switches every profile dialog to that page
    // before it updates.
    host.cmykInputLists = {{1, {row("cmyk icc")}}};
    host.outputLists = {{1, {row("output icc")}}};
    const std::vector<std::pair<std::string, bool>> buttons = {
        {"CmykDeviceLinkProfile", false},    {"CmykImageProfileName", true},
        {"RgbImageCcModeCustomName", false}, {"SpotColorCorrectionProfileName", true},
        {"RenderingProfileName", true},      {"ImageUserAdjustName", false},
        {"ImageTonerCurveName", false},      {"TextUserAdjustName", false},
        {"TextTonerCurveName", false},
    };
    for (const auto& [option, profileDialog] : buttons) {
        SCOPED_TRACE(option);
        const WindowMatcher window = profileDialog ? profileWindow() : listWindow();
        kit::ModalActionScript user;
        // A row chosen on the page shown, then cancel: the choice is dropped.
        if (profileDialog) user.clickButton(window, ControlMatcher::identifier("icc"));
        // Row 0 exists only after the update has filled the table, so the order of these steps
        // matters.
        user.clickButton(window, ControlMatcher::identifier("update"))
            .selectRow(window, ControlMatcher::identifier(profileDialog ? "iccTable" : "table"), 0)
            .clickButton(window, ControlMatcher::identifier("cancel"));
        pressWith(option, user);
    }
    // One check after the loop covers all nine dialogs, since the host's record is not cleared
    // between them.
    EXPECT_FALSE(host.anySet());
}

// The first run fetches a list and cancels; the second chooses a row without pressing update. The
// value "fetched" can therefore only come from the list the reused dialog kept.
TEST_F(ProfileButtonsTest, ASecondClickReusesTheDialogWithItsListAndAsksIsPODNoMore) {
    host.pod = "DOM";
    host.deviceLinkList = ListRows{row("fetched")};
    kit::ModalActionScript first;
    first.clickButton(listWindow(), ControlMatcher::identifier("update"))
        .clickButton(listWindow(), ControlMatcher::identifier("cancel"));
    pressWith("CmykDeviceLinkProfile", first);
    auto* dialog = pane->deviceLinkWindow();
    // Creating the dialog asked the host once; the getter call just above found the dialog already
    // made and did not ask again.
    EXPECT_EQ(host.isPODCount, 1);

    // The host's list changes; the dialog still shows what it fetched last time.
    host.deviceLinkList = ListRows{row("later")};
    kit::ModalActionScript second;
    second.selectRow(listWindow(), ControlMatcher::identifier("table"), 0)
        .clickButton(listWindow(), ControlMatcher::identifier("ok"));
    pressWith("CmykDeviceLinkProfile", second);
    EXPECT_EQ(pane->deviceLinkWindow(), dialog);
    EXPECT_EQ(host.isPODCount, 1);
    // Still one fetch: the second script has no update step, and reopening the dialog does not
    // fetch by itself.
    EXPECT_EQ(host.deviceLinkListCount, 1);
    EXPECT_EQ(host.valuesSetFor("CmykDeviceLinkProfile"), std::vector<std::string>{"fetched"});

    // The CMYK input getter asks once of its own.
    pane->cmykInputWindow();
    // The repeated call must add nothing: one question for the device link dialog plus one for
    // this dialog makes the two expected below.
    pane->cmykInputWindow();
    EXPECT_EQ(host.isPODCount, 2);
    // The getters that build no built-in list never ask.
    pane->rgbInputWindow();
    pane->renderingWindow();
    pane->spotColorCorrectionWindow();
    EXPECT_EQ(host.isPODCount, 2);
}

// Each getter makes its dialog, with its window loaded from the bundle, at its first call and
// answers that same dialog from then on.
TEST_F(ProfileButtonsTest, EachGetterCreatesItsDialogOnce) {
    using Pane = ColorOptionsPaneController;
    using ListGetter =
        ComNORVESTAX4MORAV1ProductionPress_Plugin::SelectWindowController* (Pane::*)();
    using ProfileGetter =
        ComNORVESTAX4MORAV1ProductionPress_Plugin::SelectProfileWindowController* (Pane::*)();
    // Pointers to the getters let one loop check them all. The two tables are separate because the
    // getters return different controller types.
    const std::vector<std::pair<const char*, ListGetter>> listGetters = {
        {"deviceLinkWindow", &Pane::deviceLinkWindow},
        {"rgbInputWindow", &Pane::rgbInputWindow},
        {"imageUserAdjustWindow", &Pane::imageUserAdjustWindow},
        {"imageDensityAdjustWindow", &Pane::imageDensityAdjustWindow},
        {"textUserAdjustWindow", &Pane::textUserAdjustWindow},
        {"textDensityAdjustWindow", &Pane::textDensityAdjustWindow},
    };
    const std::vector<std::pair<const char*, ProfileGetter>> profileGetters = {
        {"cmykInputWindow", &Pane::cmykInputWindow},
        {"spotColorCorrectionWindow", &Pane::spotColorCorrectionWindow},
        {"renderingWindow", &Pane::renderingWindow},
    };
    // Collects the addresses of the dialogs, so two getters that shared one would leave the set
    // too small.
    std::set<const void*> dialogs;
    for (const auto& [name, getter] : listGetters) {
        SCOPED_TRACE(name);
        auto* first = (pane.get()->*getter)();
        ASSERT_NE(first, nullptr);
        // A nib that failed to load leaves the dialog without a window; the load error is then
        // printed as the reason.
        EXPECT_NE(first->window(), nullptr) << first->loadError();
        EXPECT_EQ((pane.get()->*getter)(), first);
        dialogs.insert(first);
    }
    for (const auto& [name, getter] : profileGetters) {
        SCOPED_TRACE(name);
        auto* first = (pane.get()->*getter)();
        ASSERT_NE(first, nullptr);
        EXPECT_NE(first->window(), nullptr) << first->loadError();
        EXPECT_EQ((pane.get()->*getter)(), first);
        dialogs.insert(first);
    }
    // Six list dialogs and three profile dialogs, all distinct, give nine addresses.
    EXPECT_EQ(dialogs.size(), 9u);
    // One question each comes from the device link and the CMYK input getter. The second call of
    // every getter in the loops adds none.
    EXPECT_EQ(host.isPODCount, 2);
}

// Image and text have separate dialogs, so a list fetched or a row chosen in one does not show in
// the other, though both ask the same host list.
TEST_F(ProfileButtonsTest, ImageAndTextButtonsUseTwoDialogsOfTheSameSource) {
    EXPECT_NE(pane->imageUserAdjustWindow(), pane->textUserAdjustWindow());
    EXPECT_NE(pane->imageDensityAdjustWindow(), pane->textDensityAdjustWindow());
    host.userTrcList = ListRows{row("curve")};
    host.densityAdjustList = ListRows{row("density")};
    // The update action is called directly, without a modal run or a sender; each of the two
    // dialogs of a source must fetch for itself, which gives a count of two per source.
    pane->imageUserAdjustWindow()->updateFileList(nullptr);
    pane->textUserAdjustWindow()->updateFileList(nullptr);
    pane->imageDensityAdjustWindow()->updateFileList(nullptr);
    pane->textDensityAdjustWindow()->updateFileList(nullptr);
    EXPECT_EQ(host.userTrcListCount, 2);
    EXPECT_EQ(host.densityAdjustListCount, 2);
    EXPECT_EQ(host.deviceLinkListCount + host.rgbInputListCount, 0);
}

// Checks the lists before anything is fetched. A list that is absent and a list that is present
// but empty are different states, and the dialogs use both.
TEST_F(ProfileButtonsTest, ProfileDialogsStartWithTheirListsAndKeywords) {
    auto* cmyk = pane->cmykInputWindow();
    EXPECT_EQ(cmyk->keyword(), "CmykImageProfileName");
    // These rows are built in; no update has been pressed and the host was given no CMYK list.
    EXPECT_EQ(cmyk->currentMeasurementList()->size(), 19u);
    ASSERT_TRUE(cmyk->currentICCList().has_value());
    EXPECT_TRUE(cmyk->currentICCList()->empty());
    for (auto* dialog : {pane->spotColorCorrectionWindow(), pane->renderingWindow()}) {
        // The output dialogs have no measurement list at all until one is fetched, while their ICC
        // list exists and is empty.
        EXPECT_FALSE(dialog->currentMeasurementList().has_value());
        ASSERT_TRUE(dialog->currentICCList().has_value());
        EXPECT_TRUE(dialog->currentICCList()->empty());
    }
    EXPECT_EQ(pane->spotColorCorrectionWindow()->keyword(), "SpotColorCorrectionProfileName");
    EXPECT_EQ(pane->renderingWindow()->keyword(), "RenderingProfileName");
    // The device link dialog is not among these, because its getter builds a list of its own
    // instead of starting empty.
    for (auto* dialog :
         {pane->rgbInputWindow(), pane->imageUserAdjustWindow(), pane->imageDensityAdjustWindow(),
          pane->textUserAdjustWindow(), pane->textDensityAdjustWindow()}) {
        EXPECT_TRUE(dialog->currentList().empty());
        EXPECT_FALSE(dialog->displayType().has_value());
    }
}

// A host row without any position can be chosen, but names nothing: no option is written, the
// kind neither.
TEST_F(ProfileButtonsTest, ConfirmingANamelessRowWritesNothing) {
    // The list for key 1 holds one row that itself has no positions. It is not an empty list: row
    // 0 must exist for the script to select it.
    host.outputLists = {{1, {{}}}};
    host.deviceLinkList = ListRows{{}};
    kit::ModalActionScript profile;
    profile.clickButton(profileWindow(), ControlMatcher::identifier("icc"))
        .clickButton(profileWindow(), ControlMatcher::identifier("update"))
        .selectRow(profileWindow(), ControlMatcher::identifier("iccTable"), 0)
        .clickButton(profileWindow(), ControlMatcher::identifier("ok"));
    pressWith("RenderingProfileName", profile);
    kit::ModalActionScript list;
    list.clickButton(listWindow(), ControlMatcher::identifier("update"))
        .selectRow(listWindow(), ControlMatcher::identifier("table"), 0)
        .clickButton(listWindow(), ControlMatcher::identifier("ok"));
    pressWith("CmykDeviceLinkProfile", list);
    // Covers both runs. For the profile dialog this also means that the type "ICC" is not written
    // on its own, which would leave a kind without a name.
    EXPECT_FALSE(host.anySet());
}

// The names fail in different ways: one lacks the suffix, one differs in case, one has the suffix
// but an option without a dialog, and one has no option before the suffix. A match must be exact.
TEST_F(ProfileButtonsTest, OtherNotificationNamesDoNothing) {
    for (const std::string name : {"CmykDeviceLinkProfile", "cmykdevicelinkprofile_Button",
                                   "CmykImageProfileType_Button", "_Button"}) {
        // The handler is called directly and no script is installed, so nobody would close a
        // dialog that opened by mistake.
        pane->clickedProfileSelectionButton(kit::NSNotification(name, nullptr, std::nullopt));
    }
    // Zero shows that the device link dialog was not even created, since creating it asks this
    // question.
    EXPECT_EQ(host.isPODCount, 0);
    EXPECT_FALSE(host.anySet());
    EXPECT_TRUE(kit::NSApplication::sharedApplication().modalSessions().empty());
}

}  // namespace
}  // namespace select_test
