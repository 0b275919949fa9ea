// The print window in Japanese on a real display, driven by clicks and keys through the X
// server: the pane's dialog opens as a modal dialog of the print window, on the screen, and
// what is picked in it is printed.

#include <gtest/gtest.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <thread>
#include <vector>

#include "tests/desktop/Desktop.h"
#include "tests/support/TempDir.h"

namespace fs = std::filesystem;
using namespace std::chrono_literals;
using desktop_test::Control;
using desktop_test::Desktop;
using desktop_test::Program;
using desktop_test::ShownWindow;
using desktop_test::waitUntil;

namespace {

const std::string kHost = std::string(COLORPANE_BIN_DIR) + "/colorpane-host";

std::vector<Control> controlsOf(const std::string& list, unsigned long window) {
    std::vector<Control> found;
    for (const Control& c : desktop_test::readControls(list)) {
        if (c.window == window && c.kind != "window") found.push_back(c);
    }
    return found;
}

// The smallest control of that name in the window (a control's holder carries its name too);
// with `row`, the one on the line of the label of that name.
std::optional<Control> find(const std::string& list, unsigned long window, const std::string& name,
                            const std::string& row = "") {
    std::optional<Control> found;
    waitUntil([&] {
        found.reset();
        const std::vector<Control> all = controlsOf(list, window);
        std::optional<Control> label;
        for (const Control& c : all) {
            if (!row.empty() && c.name == row) label = c;
        }
        if (!row.empty() && !label) return false;
        for (const Control& c : all) {
            if (c.name != name) continue;
            if (label && std::abs(c.centreY() - label->centreY()) > 4) continue;
            if (!found || c.width * c.height < found->width * found->height) found = c;
        }
        return found.has_value();
    });
    return found;
}

std::optional<ShownWindow> waitForWindow(Desktop& desktop, const std::string& list,
                                         const std::string& title) {
    return desktop_test::waitForPlacedWindow(desktop, list, title);
}

TEST(JapaneseOnDesktop, TheProfileDialogIsAModalDialogOfThePrintWindowAndItsPickIsPrinted) {
    Desktop desktop(1366, 768);
    ASSERT_EQ(desktop.problem(), "");
    host_test::TempDir folder;
    const std::string list = folder.file("controls");
    Program program({kHost, "--window"},
                    {"DISPLAY=" + desktop.display(), "QT_QPA_PLATFORM=xcb",
                     "COLORPANE_CONTROL_LIST=" + list, "LANG=ja_JP.UTF-8"},
                    folder.path());
    std::optional<ShownWindow> print = waitForWindow(desktop, list, "プリント");
    ASSERT_TRUE(print) << program.err();
    std::optional<Control> select = find(list, print->id, "選択...", "CMYK入力プロファイル:");
    ASSERT_TRUE(select);
    desktop.click(select->centreX(), select->centreY());
    std::optional<ShownWindow> dialog = waitForWindow(desktop, list, "プロファイルの選択");
    ASSERT_TRUE(dialog) << program.err();
    print = desktop.window(print->id);
    ASSERT_TRUE(print);

    EXPECT_EQ(dialog->transientFor, print->id);
    EXPECT_TRUE(dialog->has(dialog->types, "_NET_WM_WINDOW_TYPE_DIALOG"));
    EXPECT_TRUE(dialog->has(dialog->states, "_NET_WM_STATE_MODAL"));
    EXPECT_GE(dialog->outerLeft(), 0);
    EXPECT_GE(dialog->outerTop(), 0);
    EXPECT_LE(dialog->outerRight(), desktop.width());
    EXPECT_LE(dialog->outerBottom(), desktop.height());
    // Centred over the print window, as far as the screen lets it be.
    EXPECT_NEAR(dialog->outerLeft() + dialog->outerRight(),
                print->outerLeft() + print->outerRight(), 6);
    fs::path pictures = fs::path(COLORPANE_PICTURES_DIR) / "desktop" / "ja";
    fs::create_directories(pictures);
    EXPECT_TRUE(desktop.picture((pictures / "profile-dialog.png").string()));

    // The print window's Print takes no click while the dialog runs.
    std::optional<Control> printButton = find(list, print->id, "プリント");
    ASSERT_TRUE(printButton);
    const bool covered = printButton->centreX() >= dialog->outerLeft() &&
                         printButton->centreX() < dialog->outerRight() &&
                         printButton->centreY() >= dialog->outerTop() &&
                         printButton->centreY() < dialog->outerBottom();
    if (!covered) desktop.click(printButton->centreX(), printButton->centreY());
    std::this_thread::sleep_for(300ms);
    EXPECT_TRUE(program.running()) << program.out();

    // The first row, OK, then Print: the row picked is printed.
    std::optional<Control> table;
    for (const Control& c : controlsOf(list, dialog->id)) {
        if (c.kind == "frontend::TableViewWidget") table = c;
    }
    ASSERT_TRUE(table);
    desktop.click(table->x + 40, table->y + 8);
    std::optional<Control> ok = find(list, dialog->id, "OK");
    ASSERT_TRUE(ok);
    desktop.click(ok->centreX(), ok->centreY());
    ASSERT_TRUE(waitUntil([&] { return !desktop.windowTitled("プロファイルの選択"); }));
    desktop.click(printButton->centreX(), printButton->centreY());
    ASSERT_EQ(program.wait(5s), 0) << program.err();
    EXPECT_NE(program.out().find("CmykImageProfileName=FOGRA47L\n"), std::string::npos)
        << program.out();
}

}  // namespace
