// Both programs on a real X display with a window manager, driven by mouse clicks and keys sent
// through the X server, as a person meets them.

#include <gtest/gtest.h>
#include <signal.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <map>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "tests/desktop/Desktop.h"
#include "tests/support/PressQueue.h"
#include "tests/support/TempDir.h"

namespace fs = std::filesystem;
using namespace std::chrono_literals;
using desktop_test::Control;
using desktop_test::Desktop;
using desktop_test::Program;
using desktop_test::ShownWindow;
using desktop_test::waitUntil;

namespace {

struct ScreenSize {
    int width;
    int height;
    int scale;
    const char* name;
};

std::ostream& operator<<(std::ostream& out, const ScreenSize& s) { return out << s.name; }

const ScreenSize kSmall{1366, 768, 1, "1366x768"};
const ScreenSize kLargeScaled{1600, 1200, 2, "1600x1200-scale2"};

// A program on the test's desktop, with the controls of its windows at hand.
class DesktopSession {
  public:
    explicit DesktopSession(const ScreenSize& size)
        : desktop(size.width, size.height), _size(size) {}

    void start(std::vector<std::string> argv, std::vector<std::string> environment = {}) {
        _controls = _folder.path() + "/controls";
        environment.push_back("DISPLAY=" + desktop.display());
        environment.push_back("QT_QPA_PLATFORM=xcb");
        environment.push_back("COLORPANE_CONTROL_LIST=" + _controls);
        environment.push_back("QT_SCALE_FACTOR=" + std::to_string(_size.scale));
        environment.push_back("LANG=C.UTF-8");
        program = std::make_unique<Program>(argv, environment, _folder.path());
    }

    std::vector<Control> controls() const { return desktop_test::readControls(_controls); }

    // The shown window of that title, once the program lists its controls where the window
    // manager has put the window (until then a click could miss them).
    std::optional<ShownWindow> waitForWindow(const std::string& title) {
        return desktop_test::waitForPlacedWindow(desktop, _controls, title);
    }

    bool waitGone(const std::string& title) {
        return waitUntil([&] { return !desktop.windowTitled(title); });
    }

    // The control of that kind and name in the window; with `row`, the one on the line of the
    // label of that name.
    std::optional<Control> control(unsigned long window, const std::string& name,
                                   const std::string& row = "") {
        std::optional<Control> found;
        waitUntil([&] {
            found.reset();
            std::vector<Control> all = controls();
            std::optional<Control> label;
            for (const Control& c : all) {
                if (!row.empty() && c.window == window && c.name == row) label = c;
            }
            for (const Control& c : all) {
                if (c.window != window || c.name != name || c.kind == "window") continue;
                if (label && std::abs(c.centreY() - label->centreY()) > 4) continue;
                if (!row.empty() && !label) continue;
                // A control's holder carries its name too; the control is the smallest.
                if (!found || c.width * c.height < found->width * found->height) found = c;
            }
            return found.has_value();
        });
        return found;
    }

    std::optional<Control> controlOfKind(unsigned long window, const std::string& kind) {
        for (const Control& c : controls()) {
            if (c.window == window && c.kind == kind) return c;
        }
        return std::nullopt;
    }

    bool click(unsigned long window, const std::string& name, const std::string& row = "") {
        std::optional<Control> c = control(window, name, row);
        if (!c) return false;
        // A check box or radio button takes a click on its mark or its text only.
        bool marked = c->kind == "QCheckBox" || c->kind == "QRadioButton";
        desktop.click(marked ? c->x + 8 : c->centreX(), c->centreY());
        return true;
    }

    void picture(const std::string& name) {
        fs::path folder = fs::path(COLORPANE_PICTURES_DIR) / "desktop" / _size.name;
        fs::create_directories(folder);
        desktop.picture((folder / (name + ".png")).string());
    }

    Desktop desktop;
    std::unique_ptr<Program> program;

  private:
    ScreenSize _size;
    host_test::TempDir _folder;
    std::string _controls;
};

const std::string kHost = std::string(COLORPANE_BIN_DIR) + "/colorpane-host";
const std::string kPrint = std::string(COLORPANE_BIN_DIR) + "/colorpane-print";

// A dialog of `owner` as the window manager sees it: transient for it, a dialog, modal, wholly
// on the screen, centred on its owner (moved no more than it takes to be on the screen).
void expectDialogOf(const ShownWindow& dialog, const ShownWindow& owner, const Desktop& desktop) {
    SCOPED_TRACE(dialog.title);
    EXPECT_EQ(dialog.transientFor, owner.id);
    EXPECT_TRUE(dialog.has(dialog.types, "_NET_WM_WINDOW_TYPE_DIALOG"));
    EXPECT_TRUE(dialog.has(dialog.states, "_NET_WM_STATE_MODAL"));
    EXPECT_GE(dialog.outerLeft(), 0);
    EXPECT_GE(dialog.outerTop(), 0);
    EXPECT_LE(dialog.outerRight(), desktop.width());
    EXPECT_LE(dialog.outerBottom(), desktop.height());
    auto centred = [](int ownerLow, int ownerHigh, int length, int screen) {
        int wanted = (ownerLow + ownerHigh - length) / 2;
        return std::clamp(wanted, 0, std::max(0, screen - length));
    };
    int width = dialog.outerRight() - dialog.outerLeft();
    int height = dialog.outerBottom() - dialog.outerTop();
    EXPECT_NEAR(dialog.outerLeft(),
                centred(owner.outerLeft(), owner.outerRight(), width, desktop.width()), 3);
    EXPECT_NEAR(dialog.outerTop(),
                centred(owner.outerTop(), owner.outerBottom(), height, desktop.height()), 3);
}

bool inside(const Control& c, const ShownWindow& w) {
    return c.centreX() >= w.outerLeft() && c.centreX() < w.outerRight() &&
           c.centreY() >= w.outerTop() && c.centreY() < w.outerBottom();
}

class HostWindowOnDesktop : public ::testing::TestWithParam<ScreenSize> {};

// Every dialog the pane opens, on a small screen and on a large one at twice the scale: each
// is a modal dialog of the window it was opened from, centred on it and on the screen, and
// while it is open the print window takes no click.
TEST_P(HostWindowOnDesktop, EveryDialogIsAModalDialogOfItsWindowOnTheScreen) {
    DesktopSession s(GetParam());
    ASSERT_EQ(s.desktop.problem(), "");
    s.start({kHost, "--window"});
    std::optional<ShownWindow> print = s.waitForWindow("Print");
    ASSERT_TRUE(print) << s.program->err();

    struct Case {
        std::string tab;     // the pane's page to show first, if any
        std::string button;  // the button that opens the dialog
        std::string row;     // the label on the button's line
        std::string title;   // the dialog's title
    };
    const std::vector<Case> cases = {
        {"", "Select...", "CMYK Input Profile:", "Select a Profile"},
        {"", "Edit CMYK Conversion...", "", "CMYK Conversion"},
        {"Two-Color Print", "Select...", "C Plate:", "Plate Color"},
        {"", "Select...", "Spot Plate:", "Spot Color Substitution"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.title);
        if (!c.tab.empty()) {
            ASSERT_TRUE(s.click(print->id, c.tab));
            ASSERT_TRUE(waitUntil([&] {
                auto tab = s.control(print->id, c.tab);
                return tab && tab->state.rfind("checked", 0) == 0;
            }));
            if (c.tab == "Two-Color Print") {
                ASSERT_TRUE(s.click(print->id, "Two-Color Press Simulation"));
                ASSERT_TRUE(waitUntil([&] {
                    auto box = s.control(print->id, "Two-Color Press Simulation");
                    return box && box->state.rfind("checked", 0) == 0;
                }));
            }
        }
        ASSERT_TRUE(s.click(print->id, c.button, c.row));
        std::optional<ShownWindow> dialog = s.waitForWindow(c.title);
        ASSERT_TRUE(dialog) << s.program->err();
        print = s.desktop.window(print->id);
        ASSERT_TRUE(print);
        expectDialogOf(*dialog, *print, s.desktop);
        s.picture(c.title);

        // The print window's own buttons take no click while the dialog runs.
        for (const char* name : {"Print", "Cancel"}) {
            std::optional<Control> button = s.control(print->id, name);
            ASSERT_TRUE(button);
            if (!inside(*button, *dialog)) s.desktop.click(button->centreX(), button->centreY());
        }
        std::this_thread::sleep_for(300ms);
        EXPECT_TRUE(s.program->running()) << s.program->out();

        if (c.title == "Spot Color Substitution") {
            // Typing goes to the editor's first name field as it opens.
            EXPECT_TRUE(waitUntil(
                [&] {
                    for (const Control& f : s.controls()) {
                        if (f.window == dialog->id && f.state.find(",focus") != std::string::npos)
                            return f.kind == "QLineEdit" && f.y < dialog->y + dialog->height / 2;
                    }
                    return false;
                },
                3s));
            // The editor's own dialog belongs to the editor.
            ASSERT_TRUE(s.click(dialog->id, "Select..."));
            std::optional<ShownWindow> inner = s.waitForWindow("Select a Spot Color");
            ASSERT_TRUE(inner) << s.program->err();
            expectDialogOf(*inner, *s.desktop.window(dialog->id), s.desktop);
            s.picture("Select a Spot Color");
            s.desktop.key("Escape");
            ASSERT_TRUE(s.waitGone("Select a Spot Color"));
        }
        s.desktop.key("Escape");
        ASSERT_TRUE(s.waitGone(c.title));
    }
    ASSERT_TRUE(s.click(print->id, "Cancel"));
    EXPECT_EQ(s.program->wait(5s), 0) << s.program->err();
}

INSTANTIATE_TEST_SUITE_P(Screens, HostWindowOnDesktop, ::testing::Values(kSmall, kLargeScaled),
                         [](const auto& info) {
                             std::string name = info.param.name;
                             std::replace(name.begin(), name.end(), '-', '_');
                             return name;
                         });

// The same "Select..." pressed twice, a row picked, OK, then Print: the second press is not
// taken while the dialog runs, and Print prints the option picked.
TEST(HostWindowSequence, ASecondPressWhileTheDialogRunsIsNotTakenAndPrintPrints) {
    DesktopSession s(kSmall);
    ASSERT_EQ(s.desktop.problem(), "");
    s.start({kHost, "--window"});
    std::optional<ShownWindow> print = s.waitForWindow("Print");
    ASSERT_TRUE(print) << s.program->err();
    std::optional<Control> select = s.control(print->id, "Select...", "CMYK Input Profile:");
    ASSERT_TRUE(select);
    s.desktop.click(select->centreX(), select->centreY());
    std::optional<ShownWindow> dialog = s.waitForWindow("Select a Profile");
    ASSERT_TRUE(dialog);
    if (!inside(*select, *dialog)) s.desktop.click(select->centreX(), select->centreY());
    std::this_thread::sleep_for(300ms);
    int profileDialogs = 0;
    for (const ShownWindow& w : s.desktop.windows())
        profileDialogs += w.title == "Select a Profile";
    EXPECT_EQ(profileDialogs, 1);

    // The first row of the list, then OK.
    std::optional<Control> table = s.controlOfKind(dialog->id, "frontend::TableViewWidget");
    ASSERT_TRUE(table);
    s.desktop.click(table->x + 40, table->y + 8);
    ASSERT_TRUE(s.click(dialog->id, "OK"));
    ASSERT_TRUE(s.waitGone("Select a Profile"));
    ASSERT_TRUE(s.click(print->id, "Print"));
    ASSERT_EQ(s.program->wait(5s), 0) << s.program->err();
    EXPECT_NE(s.program->out().find("CmykImageProfileName=FOGRA47L\n"), std::string::npos)
        << s.program->out();
}

// A list longer than its area: a scroll bar, the wheel and the list's keys reach its last row
// and back, and a double click on a row is the dialog's OK.
TEST(HostWindowSequence, AListScrollsToItsLastRowAndADoubleClickPicksARow) {
    DesktopSession s(kSmall);
    ASSERT_EQ(s.desktop.problem(), "");
    s.start({kHost, "--window"});
    std::optional<ShownWindow> print = s.waitForWindow("Print");
    ASSERT_TRUE(print) << s.program->err();
    ASSERT_TRUE(s.click(print->id, "Select...", "Device Link Profile:"));
    std::optional<ShownWindow> dialog = s.waitForWindow("Select a File");
    ASSERT_TRUE(dialog) << s.program->err();
    std::optional<Control> viewport = s.control(dialog->id, "qt_scrollarea_viewport");
    std::optional<Control> table = s.controlOfKind(dialog->id, "frontend::TableViewWidget");
    ASSERT_TRUE(viewport && table);
    ASSERT_GT(table->height, viewport->height) << "the rows fit: nothing to scroll";
    EXPECT_TRUE(s.controlOfKind(dialog->id, "QScrollBar"));
    const int top = table->y;
    auto tableTop = [&] {
        std::optional<Control> t = s.controlOfKind(dialog->id, "frontend::TableViewWidget");
        return t ? t->y : -1;
    };
    // The last row shows whole at the area's bottom after End, the first after Home.
    s.desktop.click(table->x + 40, table->y + 8);
    s.desktop.key("End");
    EXPECT_TRUE(
        waitUntil([&] { return tableTop() + table->height == viewport->y + viewport->height; }, 3s))
        << tableTop();
    s.desktop.key("Home");
    EXPECT_TRUE(waitUntil([&] { return tableTop() == top; }, 3s)) << tableTop();
    s.desktop.moveTo(table->x + 40, viewport->y + 40);
    s.desktop.click(table->x + 40, viewport->y + 40, 5);  // the wheel, down
    EXPECT_TRUE(waitUntil([&] { return tableTop() < top; }, 3s)) << tableTop();
    s.desktop.key("Home");
    ASSERT_TRUE(waitUntil([&] { return tableTop() == top; }, 3s));
    s.picture("Select a File");

    // Tabbing round to the table leaves it where it is, sideways too.
    bool reached = false;
    for (int i = 0; i < 6 && !reached; ++i) {
        s.desktop.key("Tab");
        reached = waitUntil(
            [&] {
                auto t = s.controlOfKind(dialog->id, "frontend::TableViewWidget");
                return t && t->state.find(",focus") != std::string::npos;
            },
            300ms);
    }
    EXPECT_TRUE(reached);
    std::this_thread::sleep_for(200ms);
    EXPECT_EQ(s.controlOfKind(dialog->id, "frontend::TableViewWidget")->x, table->x);
    EXPECT_EQ(tableTop(), top);
    // The second row double-clicked is picked.
    s.desktop.doubleClick(table->x + 40, top + 19 + 8);
    ASSERT_TRUE(s.waitGone("Select a File"));
    ASSERT_TRUE(s.click(print->id, "Print"));
    ASSERT_EQ(s.program->wait(5s), 0) << s.program->err();
    EXPECT_NE(s.program->out().find("=GRACol2006_Coated\n"), std::string::npos) << s.program->out();
}

// A terminate signal while a dialog runs ends the program within a second, printing nothing.
TEST(HostWindowSequence, TerminatingWithADialogOpenEndsTheProgram) {
    DesktopSession s(kSmall);
    ASSERT_EQ(s.desktop.problem(), "");
    s.start({kHost, "--window"});
    std::optional<ShownWindow> print = s.waitForWindow("Print");
    ASSERT_TRUE(print) << s.program->err();
    ASSERT_TRUE(s.click(print->id, "Edit CMYK Conversion..."));
    ASSERT_TRUE(s.waitForWindow("CMYK Conversion"));
    auto start = std::chrono::steady_clock::now();
    s.program->signal(SIGTERM);
    EXPECT_EQ(s.program->wait(5s), 0) << s.program->err();
    EXPECT_LT(std::chrono::steady_clock::now() - start, 1s);
    EXPECT_EQ(s.program->out(), "");
}

// The desktop's print dialog with the pane's tab: the tab's dialog belongs to Qt's dialog and
// takes clicks; the profile picked arrives on the job at the print scheduler; the options
// opened on a small screen keep the dialog's buttons on it.
TEST(PrintDialogOnDesktop, AProfilePickedInTheTabsDialogArrivesOnTheJob) {
    cups_test::PressQueue press;
    ASSERT_TRUE(press.ready()) << press.problem();
    DesktopSession s(kSmall);
    ASSERT_EQ(s.desktop.problem(), "");
    s.start({kPrint, press.document(), "--queue", "press", "--format", "application/vnd.cups-raw"},
            {"CUPS_SERVER=" + press.scheduler().server()});
    std::optional<ShownWindow> dialog = s.waitForWindow("Print");
    ASSERT_TRUE(dialog) << s.program->err();
    ASSERT_TRUE(s.click(dialog->id, "&Options >>"));
    // Qt's dialog grew with its options: its frame and its Print button are on the screen.
    ASSERT_TRUE(waitUntil([&] {
        dialog = s.desktop.window(dialog->id);
        return dialog && dialog->outerBottom() <= s.desktop.height() && dialog->outerTop() >= 0 &&
               s.controlOfKind(dialog->id, "tab");
    })) << dialog->outerTop()
        << " " << dialog->outerBottom();
    // Clicked where the window is now.
    ASSERT_TRUE(s.waitForWindow("Print"));
    ASSERT_TRUE(s.click(dialog->id, "Color"));
    std::optional<Control> select = s.control(dialog->id, "Select...", "CMYK Input Profile:");
    ASSERT_TRUE(select) << s.program->err();
    std::optional<Control> printButton = s.control(dialog->id, "&Print");
    ASSERT_TRUE(printButton);
    EXPECT_LE(printButton->y + printButton->height, s.desktop.height());
    s.picture("print-dialog-options");

    s.desktop.click(select->centreX(), select->centreY());
    std::optional<ShownWindow> profiles = s.waitForWindow("Select a Profile");
    ASSERT_TRUE(profiles) << s.program->err();
    expectDialogOf(*profiles, *s.desktop.window(dialog->id), s.desktop);
    s.picture("print-dialog-select-a-profile");
    // Qt's dialog takes no click meanwhile.
    if (!inside(*printButton, *profiles))
        s.desktop.click(printButton->centreX(), printButton->centreY());
    std::optional<Control> table = s.controlOfKind(profiles->id, "frontend::TableViewWidget");
    ASSERT_TRUE(table);
    s.desktop.click(table->x + 40, table->y + 8);
    ASSERT_TRUE(s.click(profiles->id, "OK"));
    ASSERT_TRUE(s.waitGone("Select a Profile"));
    EXPECT_TRUE(s.program->running()) << s.program->err();

    ASSERT_TRUE(s.click(dialog->id, "&Print"));
    ASSERT_EQ(s.program->wait(10s), 0) << s.program->err();
    std::string out = s.program->out();
    ASSERT_EQ(out.rfind("press-", 0), 0u) << out;
    std::string error;
    auto attributes = press.scheduler().jobAttributes("press", std::stoi(out.substr(6)), error);
    ASSERT_TRUE(attributes) << error;
    EXPECT_EQ(*attributes->at("CmykImageProfileName").string(), "FOGRA47L");
}

}  // namespace

namespace {

// A terminate signal while the tab's dialog runs inside Qt's print dialog ends the program
// within a second, and nothing is printed.
TEST(PrintDialogOnDesktop, TerminatingWithTheTabsDialogOpenPrintsNothing) {
    cups_test::PressQueue press;
    ASSERT_TRUE(press.ready()) << press.problem();
    DesktopSession s(kSmall);
    ASSERT_EQ(s.desktop.problem(), "");
    s.start({kPrint, press.document(), "--queue", "press"},
            {"CUPS_SERVER=" + press.scheduler().server()});
    std::optional<ShownWindow> dialog = s.waitForWindow("Print");
    ASSERT_TRUE(dialog) << s.program->err();
    ASSERT_TRUE(s.click(dialog->id, "&Options >>"));
    ASSERT_TRUE(waitUntil([&] { return s.controlOfKind(dialog->id, "tab").has_value(); }));
    ASSERT_TRUE(s.waitForWindow("Print"));
    ASSERT_TRUE(s.click(dialog->id, "Color"));
    ASSERT_TRUE(s.click(dialog->id, "Edit CMYK Conversion..."));
    ASSERT_TRUE(s.waitForWindow("CMYK Conversion")) << s.program->err();
    auto start = std::chrono::steady_clock::now();
    s.program->signal(SIGTERM);
    // Its dialogs cancelled, it ends by the signal, as a terminated program does.
    EXPECT_EQ(s.program->wait(5s), 128 + SIGTERM) << s.program->err();
    EXPECT_LT(std::chrono::steady_clock::now() - start, 1s);
    EXPECT_NE(s.program->err().find("the open dialogs are cancelled"), std::string::npos);
    EXPECT_EQ(s.program->out(), "");
    std::string error;
    auto jobs = press.scheduler().jobIds("press", error);
    ASSERT_TRUE(jobs) << error;
    EXPECT_TRUE(jobs->empty());
}

}  // namespace

namespace {

std::string readWhole(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

// The print window made larger keeps its pane under the rows above it.
TEST(HostWindowLook, AWindowMadeLargerKeepsItsPaneAtTheTop) {
    DesktopSession s(kSmall);
    ASSERT_EQ(s.desktop.problem(), "");
    s.start({kHost, "--window"});
    std::optional<ShownWindow> print = s.waitForWindow("Print");
    ASSERT_TRUE(print) << s.program->err();
    std::optional<Control> tab = s.control(print->id, "Color Management");
    ASSERT_TRUE(tab);
    const int below = tab->y - print->y;
    s.desktop.resize(print->id, print->width + 100, print->height + 150);
    ASSERT_TRUE(waitUntil([&] {
        for (const Control& c : s.controls())
            if (c.window == print->id && c.kind == "window") return c.height > print->height;
        return false;
    })) << "the window kept its size";
    print = s.waitForWindow("Print");
    ASSERT_TRUE(print);
    tab = s.control(print->id, "Color Management");
    ASSERT_TRUE(tab);
    EXPECT_EQ(tab->y - print->y, below);
    s.picture("Print enlarged");
    s.desktop.key("Escape");
    EXPECT_EQ(s.program->wait(5s), 0);
}

// A person's window takes the style the desktop asks for (a session's keeps the pinned look, as
// every picture of the other tests shows).
TEST(HostWindowLook, APersonsWindowFollowsTheDesktopsStyle) {
    DesktopSession s(kSmall);
    ASSERT_EQ(s.desktop.problem(), "");
    host_test::TempDir folder;
    struct Run {
        const char* name;
        std::vector<std::string> arguments;
        std::vector<std::string> environment;
    };
    const Run runs[] = {
        {"default", {kHost, "--window"}, {}},
        {"asked", {kHost, "--window"}, {"QT_STYLE_OVERRIDE=Windows"}},
    };
    std::map<std::string, std::string> pictures;
    for (const Run& run : runs) {
        SCOPED_TRACE(run.name);
        s.start(run.arguments, run.environment);
        std::optional<ShownWindow> print = s.waitForWindow("Print");
        ASSERT_TRUE(print) << s.program->err();
        std::this_thread::sleep_for(300ms);
        const std::string path = folder.file(std::string(run.name) + ".png");
        ASSERT_TRUE(s.desktop.picture(path));
        pictures[run.name] = readWhole(path);
        s.desktop.key("Escape");
        EXPECT_EQ(s.program->wait(5s), 0);
        ASSERT_TRUE(s.waitGone("Print"));
    }
    EXPECT_NE(pictures["asked"], pictures["default"]);
}

}  // namespace
