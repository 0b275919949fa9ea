// The profile buttons with the print-panel framework's own host callback object and controls:
// the person presses a control's button, picks in the dialog, and the choice lands in the
// host's option store.

#include <gtest/gtest.h>

#include <map>
#include <memory>
#include <string>
#include <vector>

#include "host/HostCallback.h"
#include "host/OptionStore.h"
#include "host/PPSPUIControl.h"
#include "host/PrinterDescription.h"
#include "kit/appkit/NSView.h"
#include "kit/appkit/NSWindow.h"
#include "kit/scripting/ModalActionScript.h"
#include "plugin/pane/ColorOptionsPaneController.h"
#include "tests/plugin/dialogs_select/SelectFixture.h"

namespace select_test {
namespace {

using ComNORVESTAX4MORAV1ProductionPress_Plugin::ColorOptionsPaneController;
using ComNORVESTAX4MORAV1ProductionPress_Plugin::PPSPUIControl;
using kit::ControlMatcher;
using kit::WindowMatcher;

// Joins an option store, a printer description, the host callback and the pane. Tests act only by
// pressing a control's button and read the result from the store.
class RealHostTest : public SelectFixture {
  protected:
    void SetUp() override {
        SelectFixture::SetUp();
        printer.destinationAddress = "printer.example";
        printer.isPOD = "DOM";
        printer.outputProfiles = {{1, {row("Press ICC")}}};
        // Known old values, so that a cancelled choice can be told from a confirmed one.
        store.setValues({{"RenderingProfileName", "Old"},
                         {"RenderingProfileType", "Measurement"},
                         {"CmykDeviceLinkProfile", "Old link"}});
        // Built from the inside out: the callback takes the store and the printer, and the pane
        // takes a plain pointer to the callback.
        callback = std::make_unique<host::HostCallback>(store, printer);
        pane = std::make_unique<ColorOptionsPaneController>();
        pane->initializePanel(bundle.get(), callback.get());
        view = pane->panelView();
        ASSERT_NE(view, nullptr);
    }

    void TearDown() override {
        // The pane goes first, while the callback and the bundle it was given still exist.
        pane.reset();
        // The default centre is shared by the whole process, so it is reset between tests, after
        // the pane has gone.
        kit::NSNotificationCenter::defaultCenter().resetForTesting();
        SelectFixture::TearDown();
    }

    // Gives null both when no control has this main keyword and when the one found is not a
    // PPSPUIControl.
    PPSPUIControl* control(const std::string& keyword) {
        for (auto* c : host::printOptionControlsUnder(view)) {
            if (c->mainKeyword() == keyword) return dynamic_cast<PPSPUIControl*>(c);
        }
        return nullptr;
    }

    void press(const std::string& keyword, kit::ModalActionScript& user) {
        PPSPUIControl* c = control(keyword);
        ASSERT_NE(c, nullptr) << keyword;
        // Pressing the button runs the dialog to its end before it returns, so the script has to
        // be in place beforehand. It is taken out afterwards to make room for the next press.
        user.install();
        ASSERT_TRUE(c->pressButton()) << keyword;
        EXPECT_TRUE(user.finished()) << keyword << ": " << user.failure().value_or("");
        user.uninstall();
    }

    host::OptionStore store;
    host::PrinterDescription printer;
    std::unique_ptr<host::HostCallback> callback;
    std::unique_ptr<ColorOptionsPaneController> pane;
    // Borrowed from the pane, so it is not to be used once the pane is reset.
    kit::NSView* view = nullptr;
};

TEST_F(RealHostTest, ConfirmedChoicesReachTheOptionStoreAndCancelLeavesIt) {
    const WindowMatcher profile = WindowMatcher::named("SelectProfileWindow");
    kit::ModalActionScript cancelled;
    cancelled.clickButton(profile, ControlMatcher::identifier("icc"))
        .clickButton(profile, ControlMatcher::identifier("update"))
        .selectRow(profile, ControlMatcher::identifier("iccTable"), 0)
        .clickButton(profile, ControlMatcher::identifier("cancel"));
    press("RenderingProfileName", cancelled);
    // The page was switched, the list fetched and a row selected, and still neither option moves,
    // because Cancel closed the dialog.
    EXPECT_EQ(store.value("RenderingProfileName"), "Old");
    EXPECT_EQ(store.value("RenderingProfileType"), "Measurement");

    // The dialog reopens on the ICC page with the fetched list and the row still chosen.
    kit::ModalActionScript confirmed;
    confirmed.clickButton(profile, ControlMatcher::identifier("ok"));
    press("RenderingProfileName", confirmed);
    // One press writes two options: the type follows the page shown and the name follows the row.
    EXPECT_EQ(store.value("RenderingProfileType"), "ICC");
    EXPECT_EQ(store.value("RenderingProfileName"), "Press ICC");

    // The device-link dialog starts with the built-in list of the printer's variant.
    const WindowMatcher list = WindowMatcher::named("SelectWindow");
    kit::ModalActionScript deviceLink;
    // There is no update click, so row 0 comes from the list the dialog was set up with and not
    // from a fetch.
    deviceLink.selectRow(list, ControlMatcher::identifier("table"), 0)
        .clickButton(list, ControlMatcher::identifier("ok"));
    press("CmykDeviceLinkProfile", deviceLink);
    EXPECT_EQ(store.value("CmykDeviceLinkProfile"), "DIC標準色_Coated");
}

}  // namespace
}  // namespace select_test
