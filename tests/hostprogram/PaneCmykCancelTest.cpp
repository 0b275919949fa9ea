// The built plug-in in the host's framework, end to end: the bundle loader loads the module and
// creates the pane, the host's callback object and print-option controls build it, a person
// opens the CMYK adjustment dialog from the pane, changes K preservation and cancels.

#include <gtest/gtest.h>

#include <memory>

#include "host/BundleLoader.h"
#include "host/HostCallback.h"
#include "host/OptionStore.h"
#include "host/PPSPUIControl.h"
#include "host/PrinterDescription.h"
#include "kit/appkit/NSButton.h"
#include "kit/appkit/NSView.h"
#include "kit/appkit/NSWindow.h"
#include "kit/scripting/ModalActionScript.h"
#include "tests/plugin/pane/PaneTestSupport.h"

namespace pane_test {
namespace {

using ComNORVESTAX4MORAV1ProductionPress_Plugin::PPSPUIControl;
using kit::ControlMatcher;
using kit::WindowMatcher;

class PaneEndToEnd : public CleanProcessState {};

TEST_F(PaneEndToEnd, CancelInTheCMYKDialogRestoresAndAnnouncesKPreservation) {
    host::BundleLoadResult loaded = host::loadPlugInBundle(bundlePath());
    ASSERT_TRUE(loaded.ok()) << loaded.error;
    host::LoadedPlugIn& plugIn = *loaded.plugIn;
    auto* pane = plugIn.principal();
    ASSERT_NE(pane, nullptr);

    host::OptionStore store;
    store.setValues({{"CmykQuickProfileGeneration", "False"},
                     {"CmykKPreservation", "True"},
                     {"CmykKReset", "False"},
                     {"CmykK100Reset", "False"},
                     {"CmykColorCorrection", "True"}});
    host::PrinterDescription printer;
    host::HostCallback callback(store, printer);

    ASSERT_TRUE(pane->initializePanel(plugIn.bundle(), &callback));
    kit::NSView* view = pane->panelView();
    ASSERT_NE(view, nullptr);
    EXPECT_EQ(callback.buildCount(), 1);
    const auto* list = pane->getListPPSPUI();
    ASSERT_NE(list, nullptr);
    EXPECT_EQ(list->size(), 34u);
    auto& centre = kit::NSNotificationCenter::defaultCenter();
    EXPECT_EQ(centre.registrationCount(pane), 18u);

    // The K preservation control the host built for the dialog shows the option.
    auto* kPreservation = dynamic_cast<PPSPUIControl*>(list->at("CmykKPreservation"));
    ASSERT_NE(kPreservation, nullptr);
    EXPECT_EQ(kPreservation->getStringValue(), "True");

    Posts posts({"CmykKPreservation"},
                [&] { return store.value("CmykKPreservation").value_or(""); });
    const std::string cancel = plugIn.bundle()->localizedStringForKey("LABEL_CANCEL", "", "");
    kit::ModalActionScript user;
    user.perform(WindowMatcher::named("CMYKWindow"), "turn K preservation off",
                 [&](kit::NSWindow& window) {
                     ASSERT_TRUE(kPreservation->isDescendantOf(window.contentView()));
                     ASSERT_TRUE(kPreservation->clickCheckBox());
                     EXPECT_EQ(store.value("CmykKPreservation"), "False");
                 })
        .clickButton(WindowMatcher::named("CMYKWindow"), ControlMatcher::title(cancel));
    user.install();

    auto* editButton = dynamic_cast<kit::NSButton*>(view->viewWithIdentifier("cmykEditButton"));
    ASSERT_NE(editButton, nullptr);
    ASSERT_TRUE(editButton->isEnabled());
    ASSERT_TRUE(editButton->performClick());
    EXPECT_TRUE(user.finished()) << user.failure().value_or("");

    EXPECT_EQ(store.value("CmykKPreservation"), "True");
    EXPECT_EQ(kPreservation->getStringValue(), "True");
    // The person's change, then the dialog's announcement of the restored value.
    ASSERT_EQ(posts.names().size(), 2u);
    EXPECT_EQ(posts.seen()[0], "False");
    EXPECT_EQ(posts.seen()[1], "True");

    // The host releases the pane: nothing of it is left in the centre.
    const kit::NSObject* gone = pane;
    plugIn.releasePrincipal();
    EXPECT_EQ(centre.registrationCount(gone), 0u);
}

}  // namespace
}  // namespace pane_test
