// The held jobs' window on a real display: jobs held at the tests' own scheduler as any other
// application prints them (`lp -H indefinite`), one chosen in `colorpane-host --held --window`
// by clicks sent through the X server, the pane opened on it, then Print or Cancel; the jobs
// read back from the scheduler with ipptool.

#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "kit/foundation/PropertyList.h"
#include "tests/desktop/Desktop.h"
#include "tests/support/JobTicket.h"
#include "tests/support/PressQueue.h"
#include "tests/support/TempDir.h"

using namespace std::chrono_literals;
using desktop_test::Control;
using desktop_test::Desktop;
using desktop_test::Program;
using desktop_test::ShownWindow;
using desktop_test::waitUntil;

namespace {

const std::string kHost = std::string(COLORPANE_BIN_DIR) + "/colorpane-host";

class HeldJobsOnDesktop : public ::testing::Test {
  protected:
    void SetUp() override {
        ASSERT_TRUE(press.ready()) << press.problem();
        ASSERT_EQ(desktop.problem(), "");
        for (const char* name : {"home", "client"})
            std::filesystem::create_directories(folder.file(name));
    }

    // Held as another application prints: lp with the PPD's keywords.
    int hold(const std::string& title) {
        std::string out, err;
        int status = press.scheduler().run({"lp", "-H", "indefinite", "-d", "press", "-t", title,
                                            "-o", "ColorMode=Gray", press.document()},
                                           &out, &err, environment());
        EXPECT_EQ(status, 0) << err;
        std::size_t at = out.find("press-");
        return at == std::string::npos ? 0 : std::stoi(out.substr(at + 6));
    }

    void start(const std::vector<std::string>& argv) {
        std::vector<std::string> env = environment();
        env.push_back("CUPS_SERVER=" + press.scheduler().server());
        env.push_back("DISPLAY=" + desktop.display());
        env.push_back("QT_QPA_PLATFORM=xcb");
        env.push_back("COLORPANE_CONTROL_LIST=" + folder.file("controls"));
        env.push_back("LANG=C.UTF-8");
        program = std::make_unique<Program>(argv, env, folder.path());
    }

    std::vector<Control> controls() const {
        return desktop_test::readControls(folder.file("controls"));
    }

    // The window of that title, once the program lists it where the window manager put it.
    std::optional<ShownWindow> waitForWindow(const std::string& title) {
        return desktop_test::waitForPlacedWindow(desktop, folder.file("controls"), title);
    }

    // The smallest control of the window whose kind is `kind` (any, when empty) and whose name
    // starts with `name`.
    std::optional<Control> control(unsigned long window, const std::string& name,
                                   const std::string& kind = "") {
        std::optional<Control> found;
        waitUntil([&] {
            found.reset();
            for (const Control& c : controls()) {
                if (c.window != window || c.kind == "window" || c.name.rfind(name, 0) != 0)
                    continue;
                if (!kind.empty() && c.kind != kind) continue;
                if (!found || c.width * c.height < found->width * found->height) found = c;
            }
            return found.has_value();
        });
        return found;
    }

    bool click(unsigned long window, const std::string& name, const std::string& kind = "") {
        std::optional<Control> c = control(window, name, kind);
        if (!c) return false;
        desktop.click(c->kind == "QCheckBox" ? c->x + 8 : c->centreX(), c->centreY());
        return true;
    }

    // The held job's line chosen with a click, then Open: the pane's window, on that job.
    std::optional<ShownWindow> openFromTheList(int job) {
        std::optional<ShownWindow> list = waitForWindow("Held Jobs");
        EXPECT_TRUE(list) << program->err();
        if (!list) return std::nullopt;
        const std::string line = "press-" + std::to_string(job) + " ";
        EXPECT_TRUE(click(list->id, line, "row"));
        EXPECT_TRUE(waitUntil([&] {
            std::optional<Control> row = control(list->id, line, "row");
            return row && row->state == "checked";
        })) << "the click did not choose the job";
        EXPECT_TRUE(click(list->id, "Open"));
        return waitForWindow("Print");
    }

    kit::NSDictionary attributes(int job) {
        return test_support::jobAttributesOf(press.scheduler(), job);
    }
    static std::string text(const kit::NSDictionary& d, const std::string& key) {
        return test_support::attributeText(d, key);
    }
    static bool isHeld(const kit::NSDictionary& d) { return test_support::isHeld(d); }
    kit::NSDictionary ticket(int job) { return test_support::jobTicket(attributes(job)); }

    std::vector<std::string> environment() {
        return {"HOME=" + folder.file("home"), "CUPS_SERVERROOT=" + folder.file("client")};
    }

    cups_test::PressQueue press;
    Desktop desktop{1366, 768};
    host_test::TempDir folder;
    std::unique_ptr<Program> program;
};

// The second of two held jobs chosen, an option changed by a click, Print: that job is released
// with the value on it; the other stays held as it was.
TEST_F(HeldJobsOnDesktop, TheJobChosenIsOpenedChangedAndReleasedByPrint) {
    const int first = hold("first.pdf");
    const int second = hold("second.pdf");
    ASSERT_GT(first, 0);
    ASSERT_GT(second, 0);
    const kit::NSDictionary firstBefore = ticket(first);
    EXPECT_EQ(text(attributes(second), "CmykSpotColorOverlapPriority"), "(none)");

    start({kHost, "--held", "--window", "--queue", "press"});
    std::optional<ShownWindow> print = openFromTheList(second);
    ASSERT_TRUE(print) << program->err();
    ASSERT_TRUE(click(print->id, "Prioritize Spot Color Overlaps", "QCheckBox"));
    ASSERT_TRUE(waitUntil([&] {
        auto box = control(print->id, "Prioritize Spot Color Overlaps", "QCheckBox");
        return box && box->state.rfind("checked", 0) == 0;
    }));
    ASSERT_TRUE(click(print->id, "Print", "QPushButton"));
    ASSERT_EQ(program->wait(10s), 0) << program->err();
    // The pane started from the job's ticket; the job's name comes last.
    EXPECT_NE(program->out().find("ColorMode=Gray\n"), std::string::npos) << program->out();
    EXPECT_NE(program->out().find("\npress-" + std::to_string(second) + "\n"), std::string::npos)
        << program->out();

    const kit::NSDictionary after = attributes(second);
    EXPECT_FALSE(isHeld(after));
    EXPECT_EQ(text(after, "CmykSpotColorOverlapPriority"), "True");
    EXPECT_EQ(text(after, "ColorMode"), "Gray");
    EXPECT_EQ(ticket(first), firstBefore);
    EXPECT_TRUE(isHeld(firstBefore));
}

// Cancel in the list opens nothing; Cancel in the pane's window after a change leaves the job
// held, its ticket as it was.
TEST_F(HeldJobsOnDesktop, CancelLeavesTheJobHeldAndUnchanged) {
    const int job = hold("report.pdf");
    ASSERT_GT(job, 0);
    const kit::NSDictionary before = ticket(job);
    ASSERT_TRUE(isHeld(before));

    start({kHost, "--held", "--window"});
    std::optional<ShownWindow> list = waitForWindow("Held Jobs");
    ASSERT_TRUE(list) << program->err();
    ASSERT_TRUE(click(list->id, "Cancel", "QPushButton"));
    ASSERT_EQ(program->wait(10s), 0) << program->err();
    EXPECT_EQ(program->out(), "");
    EXPECT_EQ(ticket(job), before);

    start({kHost, "--held", "--window"});
    std::optional<ShownWindow> print = openFromTheList(job);
    ASSERT_TRUE(print) << program->err();
    ASSERT_TRUE(click(print->id, "Prioritize Spot Color Overlaps", "QCheckBox"));
    ASSERT_TRUE(waitUntil([&] {
        auto box = control(print->id, "Prioritize Spot Color Overlaps", "QCheckBox");
        return box && box->state.rfind("checked", 0) == 0;
    }));
    ASSERT_TRUE(click(print->id, "Cancel", "QPushButton"));
    ASSERT_EQ(program->wait(10s), 0) << program->err();
    EXPECT_EQ(program->out(), "");
    EXPECT_NE(program->err().find("the job stays held as it was"), std::string::npos)
        << program->err();
    EXPECT_EQ(ticket(job), before);
}

}  // namespace
