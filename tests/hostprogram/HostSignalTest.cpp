// The host's temporary folder (the control descriptions with a PPD's choices) goes with the
// program when it is interrupted or terminated while it waits, as it goes on a normal end.

#include <signal.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <thread>
#include <vector>

#include "tests/hostprogram/HostProgram.h"

namespace {

using host_e2e::ProgramRun;
using host_e2e::Workspace;

std::size_t entriesIn(const std::string& folder) {
    std::size_t n = 0;
    for ([[maybe_unused]] const auto& e : std::filesystem::directory_iterator(folder)) ++n;
    return n;
}

TEST(HostSignals, TheTemporaryFolderGoesOnInterruptAndTerminate) {
    Workspace w;
    ProgramRun written = w.run({"--write-ppd", "press.ppd"});
    ASSERT_EQ(written.status, 0) << written.err;
    // A script FIFO that nobody writes: the host waits in opening it, after the PPD's folder
    // is made.
    ASSERT_EQ(::mkfifo(w.path("script").c_str(), 0600), 0);
    for (const int signal : {SIGTERM, SIGINT}) {
        SCOPED_TRACE(strsignal(signal));
        const std::string tmp = w.path(std::string("tmp-") + std::to_string(signal));
        std::filesystem::create_directory(tmp);
        // Everything the child needs is made before the fork: it only calls exec.
        const std::string program = std::string(COLORPANE_BIN_DIR) + "/colorpane-host";
        const std::string ppd = w.path("press.ppd"), script = w.path("script");
        std::vector<std::string> environment = {"TMPDIR=" + tmp};
        for (char** e = environ; *e != nullptr; ++e) {
            if (std::string(*e).rfind("TMPDIR=", 0) != 0) environment.push_back(*e);
        }
        std::vector<char*> envp;
        for (std::string& setting : environment) envp.push_back(setting.data());
        envp.push_back(nullptr);
        const char* argv[] = {program.c_str(), "--ppd",        ppd.c_str(),
                              "--script",      script.c_str(), nullptr};
        const pid_t child = ::fork();
        if (child == 0) {
            ::execve(program.c_str(), const_cast<char* const*>(argv), envp.data());
            ::_exit(127);
        }
        ASSERT_GT(child, 0);
        // Its descriptions file shows that the folder is the host's whole.
        const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(20);
        auto descriptionsWritten = [&] {
            for (const auto& e : std::filesystem::directory_iterator(tmp)) {
                if (std::filesystem::exists(e.path() / "UI.plist")) return true;
            }
            return false;
        };
        while (!descriptionsWritten() && std::chrono::steady_clock::now() < deadline) {
            std::this_thread::sleep_for(std::chrono::milliseconds(10));
        }
        EXPECT_EQ(entriesIn(tmp), 1u) << "the host made no temporary folder";
        ::kill(child, signal);
        int status = 0;
        ASSERT_EQ(::waitpid(child, &status, 0), child);
        EXPECT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == signal) << status;
        EXPECT_EQ(entriesIn(tmp), 0u) << "the temporary folder stayed";
    }
}

}  // namespace
