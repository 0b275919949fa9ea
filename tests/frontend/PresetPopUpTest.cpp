// The print panel window's Presets pop-up on a queue of the tests' own scheduler: Default
// Settings, the queue's presets, Save Current Settings as Preset… and Delete Preset.

#include <cstdlib>
#include <filesystem>

#include "frontend/host/HostWidgets.h"
#include "frontend/host/PresetPopUp.h"
#include "frontend/host/PrintPanelWindow.h"
#include "host/PPSPUIControl.h"
#include "kit/appkit/NSPopUpButton.h"
#include "tests/frontend/FrontendFixture.h"
#include "tests/support/PressQueue.h"

namespace {

// Each test gets a running print queue, an open panel and a window over them, with the pop-up
// borrowed from the window. SetUp builds them in that order, since the window is made from the
// panel and showPresets needs the queue's server.
class PresetPopUpTest : public frontend_test::ScreenTest {
  protected:
    void SetUp() override {
        frontend_test::ScreenTest::SetUp();
        ASSERT_TRUE(press.ready()) << press.problem();
        // The user's and the system's lpoptions files are the test's own.
        const std::string folder = press.scheduler().folder();
        std::filesystem::create_directories(folder + "/home");
        std::filesystem::create_directories(folder + "/client");
        for (const char* name : {"HOME", "CUPS_SERVERROOT"}) {
            const char* value = std::getenv(name);
            // An empty optional marks a variable that was not set, which is not the same as one
            // set to an empty text. The value is copied because the setenv calls below may
            // invalidate getenv's pointer.
            saved.emplace_back(name, value ? std::optional<std::string>(value) : std::nullopt);
        }
        ::setenv("HOME", (folder + "/home").c_str(), 1);
        ::setenv("CUPS_SERVERROOT", (folder + "/client").c_str(), 1);
        frontend::addHostWidgets(*screen);
        auto opened = host::PrintPanel::open(COLORPANE_BUNDLE_DIR, host::samplePress());
        ASSERT_TRUE(opened.panel) << opened.error;
        panel = std::move(opened.panel);
        window = std::make_unique<frontend::PrintPanelWindow>(*screen, *panel);
        window->showPresets(press.scheduler().server(), "press", "");
        presets = window->presetPopUp();
        // Picking an item by signal returns nothing, so its error lands in told; saveAs, choose
        // and deleteCurrent return theirs, empty on success.
        presets->failed = [this](const std::string& why) { told = why; };
    }
    void TearDown() override {
        // The window was built on a reference to the panel, so it goes first. This also runs when
        // an ASSERT ended SetUp early: resetting a null pointer does nothing.
        window.reset();
        panel.reset();
        for (const auto& [name, value] : saved) {
            value ? ::setenv(name.c_str(), value->c_str(), 1) : ::unsetenv(name.c_str());
        }
        frontend_test::ScreenTest::TearDown();
    }
    // The title the person sees, not the stored value; the two fallback texts tell an empty
    // selection from a missing pop-up.
    std::string shown(const std::string& keyword) {
        host::PPSPUIControl* control = panel->controlForKeyword(keyword);
        return control && control->popUpButton()
                   ? control->popUpButton()->titleOfSelectedItem().value_or("(none)")
                   : "(no pop-up)";
    }

    cups_test::PressQueue press;
    std::unique_ptr<host::PrintPanel> panel;
    std::unique_ptr<frontend::PrintPanelWindow> window;
    frontend::PresetPopUp* presets = nullptr;
    std::string told;
    std::vector<std::pair<std::string, std::optional<std::string>>> saved;
};

TEST_F(PresetPopUpTest, SavesChoosesAndDeletesTheQueuesPresets) {
    ASSERT_TRUE(presets->isEnabled());
    EXPECT_TRUE(presets->presets().empty());
    const std::string color = shown("ColorMode");

    panel->store().setValue("ColorMode", "Gray");
    const std::string gray = shown("ColorMode");
    // Without a visible difference between the two titles, the later checks of the control would
    // prove nothing.
    ASSERT_NE(gray, color);
    EXPECT_EQ(presets->saveAs("proof"), "");
    EXPECT_EQ(presets->presets(), std::vector<std::string>{"proof"});
    EXPECT_EQ(presets->current(), "proof");
    EXPECT_EQ(presets->currentText(), "proof");

    // Default Settings, picked in the pop-up as a person does: the control shows the value.
    emit presets->activated(presets->findText(QStringLiteral("Default Settings")));
    EXPECT_EQ(told, "");
    EXPECT_EQ(panel->store().value("ColorMode"), "Color");
    EXPECT_EQ(shown("ColorMode"), color);
    EXPECT_EQ(presets->current(), "");

    EXPECT_EQ(presets->choose("proof"), "");
    EXPECT_EQ(panel->store().value("ColorMode"), "Gray");
    EXPECT_EQ(shown("ColorMode"), gray);
    // Empty texts came back empty, not as the PPD's None.
    EXPECT_EQ(panel->store().value("CmykDeviceLinkProfile"), "");

    // A refused name comes back as an error text and leaves the list as it was.
    EXPECT_NE(presets->saveAs("two words").find("cannot be written"), std::string::npos);
    EXPECT_EQ(presets->presets(), std::vector<std::string>{"proof"});

    // The refused save left "proof" current, so that is what goes.
    EXPECT_EQ(presets->deleteCurrent(), "");
    EXPECT_TRUE(presets->presets().empty());
    EXPECT_EQ(presets->current(), "");
    // The options stay, and say they are no preset's now.
    EXPECT_EQ(panel->store().value("ColorMode"), "Gray");
    EXPECT_EQ(presets->currentText().toStdString(), "Last Used Settings");
    // With no preset current there is nothing to delete, and the call says so.
    EXPECT_NE(presets->deleteCurrent(), "");
}

}  // namespace
