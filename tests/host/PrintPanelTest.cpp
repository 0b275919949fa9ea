#include "host/PrintPanel.h"

#include <gtest/gtest.h>
#include <filesystem>

#include "host/PPSPUIControl.h"
#include "hostprogram/SamplePress.h"
#include "sessions/ViewText.h"

namespace {

using host::PrintPanel;

bool builtPlugIn() {
    return std::filesystem::exists(std::string(COLORPANE_BUNDLE_DIR) +
                                   "/Contents/MacOS/ColorOptionsPane.so");
}

TEST(PrintPanel, BuildsTheBuiltPaneWithTheHostsStoreAndJobPane) {
    if (!builtPlugIn()) {
        GTEST_SKIP() << "the plug-in module is not built";
    }
    host::PrinterDescription printer;
    printer.name = "Test press";
    printer.options = {{"RipMode", "Appe"}, {"ColorMode", "Gray"}};
    PrintPanel::OpenResult opened =
        PrintPanel::open(COLORPANE_BUNDLE_DIR, printer, {{"ColorMode", "Color"}});
    ASSERT_TRUE(opened.panel) << opened.error;
    PrintPanel& panel = *opened.panel;
    ASSERT_NE(panel.paneView(), nullptr);
    // What a person reads: the host's pane first, the option's value and what it shows.
    std::string shown = host::describePanel(panel);
    EXPECT_EQ(shown.rfind("printer \"Test press\"\npane \"Job\" (host)\n"
                          "  RIP mode [RipMode] = \"Appe\", shows \"APPE\"",
                          0),
              0u)
        << shown;
    EXPECT_NE(shown.find("[ColorMode] = \"Color\""), std::string::npos) << shown;
    // The saved options lie over the printer's.
    EXPECT_EQ(panel.store().value("ColorMode"), std::optional<std::string>("Color"));

    // Every control the pane lists belongs to the panel's store.
    const auto* list = panel.pane()->getListPPSPUI();
    ASSERT_NE(list, nullptr);
    for (const auto& [key, control] : *list) {
        auto* own =
            dynamic_cast<ComNORVESTAX4MORAV1ProductionPress_Plugin::PPSPUIControl*>(control);
        ASSERT_NE(own, nullptr) << key;
        EXPECT_EQ(own->store(), &panel.store()) << key;
        EXPECT_EQ(own->mainKeyword(), key);
    }

    // RipMode is the host's: the pane does not show it.
    ASSERT_EQ(panel.hostPanes().size(), 1u);
    auto* ripMode = panel.controlForKeyword("RipMode");
    ASSERT_NE(ripMode, nullptr);
    EXPECT_TRUE(ripMode->isDescendantOf(panel.hostPanes()[0].view.get()));
    EXPECT_EQ(ripMode->displayedValue(), "APPE");
    for (const std::string& key : PrintPanel::ruleOptionKeys()) {
        EXPECT_NE(panel.controlForKeyword(key), nullptr) << key;
    }
}

// The embedded sample press gives every control of the panel, the CMYK adjustment dialog's and
// the host's included, a value that the control can show: no pop-up without a selection, no
// check box in the mixed state. Its lists fill both pages of the profile dialogs.
TEST(PrintPanel, TheSamplePressGivesEveryControlAValueItShows) {
    if (!builtPlugIn()) {
        GTEST_SKIP() << "the plug-in module is not built";
    }
    PrintPanel::OpenResult opened = PrintPanel::open(COLORPANE_BUNDLE_DIR, host::samplePress());
    ASSERT_TRUE(opened.panel) << opened.error;
    std::vector<ComNORVESTAX4MORAV1ProductionPress_Plugin::PPSPUIControl*> controls =
        opened.panel->controls();
    EXPECT_GE(controls.size(), 34u);
    for (auto* control : controls) {
        EXPECT_TRUE(control->updateWithPrintOption()) << control->mainKeyword();
        EXPECT_NE(control->displayedValue(), "mixed") << control->mainKeyword();
    }
    host::HostCallback& callback = opened.panel->callback();
    for (std::int32_t page : {0, 1}) {
        EXPECT_FALSE(callback.getCMYKInputProfileFileList(page).value_or(host::ListRows{}).empty());
        EXPECT_FALSE(callback.getOutputProfileFileList(page).value_or(host::ListRows{}).empty());
    }
    EXPECT_TRUE(callback.destinationAddress().has_value());
}

TEST(PrintPanel, ABundleThatCannotLoadIsAnError) {
    PrintPanel::OpenResult opened =
        PrintPanel::open("/nonexistent/ColorOptionsPane.plugin", host::PrinterDescription());
    EXPECT_EQ(opened.panel, nullptr);
    EXPECT_NE(opened.error.find("no plug-in bundle at /nonexistent"), std::string::npos)
        << opened.error;
}

}  // namespace
