// The print window on a real display as a person's desktop has it: on the screen whatever its
// size and scale, and in the desktop's colours, dark included, while a session keeps the pinned
// light look.

#include <gtest/gtest.h>
#include <QImage>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <memory>
#include <optional>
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

const std::string kHost = std::string(COLORPANE_BIN_DIR) + "/colorpane-host";

struct Screen {
    int width, height, scale;
    const char* name;
};

// The program on the desktop, its controls listed in the folder.
class LookSession {
  public:
    LookSession(const Screen& screen) : desktop(screen.width, screen.height), _screen(screen) {}

    void start(std::vector<std::string> argv, std::vector<std::string> environment = {}) {
        environment.push_back("DISPLAY=" + desktop.display());
        environment.push_back("QT_QPA_PLATFORM=xcb");
        environment.push_back("COLORPANE_CONTROL_LIST=" + folder.file("controls"));
        environment.push_back("QT_SCALE_FACTOR=" + std::to_string(_screen.scale));
        environment.push_back("HOME=" + folder.file("home"));
        program = std::make_unique<Program>(argv, environment, folder.path());
    }

    std::vector<Control> controls() const {
        return desktop_test::readControls(folder.file("controls"));
    }

    // The window of that title once its controls are listed where the window manager put it.
    std::optional<ShownWindow> waitForWindow(const std::string& title) {
        return desktop_test::waitForPlacedWindow(desktop, folder.file("controls"), title, true);
    }

    std::optional<Control> control(unsigned long window, const std::string& name) {
        for (const Control& c : controls()) {
            if (c.window == window && c.name == name && c.kind != "window") return c;
        }
        return std::nullopt;
    }

    // The screen's picture, kept with the build's pictures.
    QImage picture(const std::string& name) {
        fs::path dir = fs::path(COLORPANE_PICTURES_DIR) / "desktop" / _screen.name;
        fs::create_directories(dir);
        const std::string path = (dir / (name + ".png")).string();
        if (!desktop.picture(path)) return {};
        return QImage(QString::fromStdString(path));
    }

    Desktop desktop;
    std::unique_ptr<Program> program;
    host_test::TempDir folder;

  private:
    Screen _screen;
};

// The print window, a pane taller than a small screen at twice the scale included, opens wholly
// on the screen with Print and Cancel in reach: the pane scrolls where the screen is too small.
TEST(PrintWindowOnDesktop, OpensWhollyOnTheScreenAtEveryScale) {
    for (const Screen& screen :
         {Screen{1366, 768, 1, "1366x768"}, Screen{1366, 768, 2, "1366x768-scale2"},
          Screen{1600, 1200, 2, "1600x1200-scale2"}}) {
        SCOPED_TRACE(screen.name);
        LookSession s(screen);
        ASSERT_EQ(s.desktop.problem(), "");
        s.start({kHost, "--window"});
        std::optional<ShownWindow> print = s.waitForWindow("Print");
        ASSERT_TRUE(print) << s.program->err();
        // Once framed, the window settles inside the screen.
        EXPECT_TRUE(waitUntil(
            [&] {
                print = s.desktop.window(print->id);
                return print && print->outerLeft() >= 0 && print->outerTop() >= 0 &&
                       print->outerRight() <= screen.width && print->outerBottom() <= screen.height;
            },
            5s))
            << print->outerLeft() << "," << print->outerTop() << " " << print->outerRight() << ","
            << print->outerBottom();
        ASSERT_TRUE(s.waitForWindow("Print"));
        for (const char* name : {"Print", "Cancel"}) {
            std::optional<Control> button = s.control(print->id, name);
            ASSERT_TRUE(button) << name;
            EXPECT_LE(button->y + button->height, screen.height) << name;
            EXPECT_LE(button->x + button->width, screen.width) << name;
        }
        s.picture("Print on the screen");
        // Print still prints, from where it is now.
        std::optional<Control> button = s.control(print->id, "Print");
        s.desktop.click(button->centreX(), button->centreY());
        ASSERT_EQ(s.program->wait(5s), 0) << s.program->err();
        EXPECT_NE(s.program->out().find("ColorMode="), std::string::npos) << s.program->out();
    }
}

// The proof's window, taller and wider than a small screen leaves it, opens wholly on the
// screen, beside the print window.
TEST(PrintWindowOnDesktop, TheProofsWindowOpensOnTheScreenBesideIt) {
    cups_test::PressQueue press;
    ASSERT_TRUE(press.ready()) << press.problem();
    LookSession s({1366, 768, 1, "1366x768"});
    ASSERT_EQ(s.desktop.problem(), "");
    const std::string document = s.folder.write("page.ps",
                                                "%!PS\n0 0 1 0 setcmykcolor 0 0 300 "
                                                "300 rectfill showpage\n");
    s.start({kHost, "--window", "--print", document, "--queue", "press"},
            {"CUPS_SERVER=" + press.scheduler().server()});
    std::optional<ShownWindow> print = s.waitForWindow("Print");
    ASSERT_TRUE(print) << s.program->err();
    std::optional<ShownWindow> proof;
    EXPECT_TRUE(waitUntil([&] {
        proof = s.desktop.windowTitled("Proof: page.ps");
        return proof && proof->outerLeft() >= 0 && proof->outerTop() >= 0 &&
               proof->outerRight() <= 1366 && proof->outerBottom() <= 768;
    })) << (proof ? std::to_string(proof->outerRight()) + "," + std::to_string(proof->outerBottom())
                  : "no proof window");
    ASSERT_TRUE(proof);
    print = s.desktop.window(print->id);
    // Little room to the print window's right on this screen: the proof is made narrower to
    // keep clear of the print window's buttons.
    ASSERT_TRUE(s.waitForWindow("Print"));
    for (const char* name : {"Print", "Cancel"}) {
        std::optional<Control> button = s.control(print->id, name);
        ASSERT_TRUE(button) << name;
        EXPECT_LT(button->x + button->width, proof->outerLeft()) << name;
    }
    std::this_thread::sleep_for(500ms);
    s.picture("Print with its proof");
    ASSERT_TRUE(s.waitForWindow("Print"));
    std::optional<Control> cancel = s.control(print->id, "Cancel");
    ASSERT_TRUE(cancel);
    s.desktop.click(cancel->centreX(), cancel->centreY());
    EXPECT_EQ(s.program->wait(5s), 0) << s.program->err();
}

// A desktop's dark colours, as it hands them to Qt programs: its colour scheme file in the
// user's configuration folder, read because the session says which desktop it is.
std::vector<std::string> darkDesktop(const host_test::TempDir& folder) {
    folder.write("config/kdeglobals",
                 "[Colors:Window]\nBackgroundNormal=35,38,41\nForegroundNormal=239,240,241\n"
                 "[Colors:View]\nBackgroundNormal=27,30,32\nForegroundNormal=239,240,241\n"
                 "[Colors:Button]\nBackgroundNormal=49,54,59\nForegroundNormal=239,240,241\n"
                 "[Colors:Selection]\nBackgroundNormal=61,174,233\nForegroundNormal=255,255,255\n");
    return {"XDG_CONFIG_HOME=" + folder.file("config"), "XDG_CURRENT_DESKTOP=KDE",
            "KDE_SESSION_VERSION=5"};
}

// The window's own background: a pixel of the window at its left edge, beside the pane.
QRgb background(const QImage& screen, const ShownWindow& w) {
    return screen.pixel(w.x + 3, w.y + w.height / 2);
}

// A person's window takes the desktop's dark colours; a session's keeps the pinned light look
// on the same desktop.
TEST(PrintWindowOnDesktop, FollowsADarkDesktopWhereASessionStaysPinned) {
    LookSession s({1366, 768, 1, "1366x768-dark"});
    ASSERT_EQ(s.desktop.problem(), "");
    const std::vector<std::string> dark = darkDesktop(s.folder);
    s.start({kHost, "--window"}, dark);
    std::optional<ShownWindow> print = s.waitForWindow("Print");
    ASSERT_TRUE(print) << s.program->err();
    std::this_thread::sleep_for(300ms);
    QImage screen = s.picture("Print in dark colours");
    ASSERT_FALSE(screen.isNull());
    EXPECT_LT(qGray(background(screen, *print)), 80) << std::hex << background(screen, *print);
    s.desktop.key("Escape");
    ASSERT_EQ(s.program->wait(5s), 0);

    s.folder.write("session", "set ColorMode Gray\n");
    s.start({kHost, "--window", "--script", s.folder.file("session"), "--pictures",
             s.folder.file("pictures")},
            dark);
    ASSERT_EQ(s.program->wait(20s), 0) << s.program->err();
    QImage pinned(QString::fromStdString(s.folder.file("pictures/001-PrintPanel.png")));
    ASSERT_FALSE(pinned.isNull());
    EXPECT_GT(qGray(pinned.pixel(3, pinned.height() / 2)), 200);
}

}  // namespace
