#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

#include <gtest/gtest.h>

namespace {

struct ProgramRun {
    int status = -1;
    std::string err;
};

// Runs colorpane-host through the shell, with the environment words first.
// `then` runs in the shell after the program is started in the background as $pid; without
// it the shell waits for the program.
ProgramRun host(const std::string& environment, const std::string& arguments,
                const std::string& then = "") {
    // Tests run side by side: each run has a file of its own.
    static int runs = 0;
    const std::string err =
        (std::filesystem::temp_directory_path() /
         ("window-program-" + std::to_string(::getpid()) + "-" + std::to_string(++runs) + ".err"))
            .string();
    std::string command = "env " + environment + " '" + COLORPANE_BIN_DIR + "/colorpane-host' " +
                          arguments + " >/dev/null 2>'" + err + "'";
    if (!then.empty()) command += " & pid=$!; " + then + "; wait $pid";
    int raw = std::system(command.c_str());
    ProgramRun r;
    r.status = WIFEXITED(raw) ? WEXITSTATUS(raw) : -1;
    std::ifstream in(err);
    std::ostringstream text;
    text << in.rdbuf();
    r.err = text.str();
    std::filesystem::remove(err);
    return r;
}

TEST(WindowProgram, AWindowNeedsADisplayAndPicturesNeedAWindow) {
    ProgramRun pictures = host("", "--pictures /tmp/never");
    EXPECT_EQ(pictures.status, 2);
    EXPECT_NE(pictures.err.find("--pictures needs --window"), std::string::npos) << pictures.err;

    ProgramRun noDisplay = host("-u DISPLAY -u WAYLAND_DISPLAY -u QT_QPA_PLATFORM", "--window");
    EXPECT_EQ(noDisplay.status, 2);
    EXPECT_NE(noDisplay.err.find("--window needs a display"), std::string::npos) << noDisplay.err;
}

// Quitting the program from outside is its Cancel: nothing is printed, the status is 0.
TEST(WindowProgram, AnInterruptIsTheDialogsCancel) {
    // The window's first picture says it is up (and listening).
    const std::string shown = (std::filesystem::temp_directory_path() /
                               ("window-program-up-" + std::to_string(::getpid())))
                                  .string();
    std::filesystem::remove_all(shown);
    ProgramRun r = host("QT_QPA_PLATFORM=offscreen", "--window --pictures '" + shown + "'",
                        "for i in $(seq 200); do [ -n \"$(ls '" + shown +
                            "' 2>/dev/null)\" ] && break; sleep 0.1; done; kill -TERM $pid");
    std::filesystem::remove_all(shown);
    EXPECT_EQ(r.status, 0) << r.err;
    EXPECT_NE(r.err.find("cancelled; nothing was printed or saved"), std::string::npos) << r.err;
}

}  // namespace
