#include "proof/ProcessRun.h"

#include <fcntl.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <time.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

extern char** environ;

namespace proof {

namespace {

// Settings that would make Ghostscript (or any child) take options the proof did not give it:
// the child gets the rest of the environment as it is.
bool keptInEnvironment(const char* entry) { return std::strncmp(entry, "GS_OPTIONS=", 11) != 0; }

void pause(long microseconds) {
    timespec t{0, microseconds * 1000};
    ::nanosleep(&t, nullptr);
}

}  // namespace

ProcessOutcome runProcess(const std::vector<std::string>& argv, const std::string& outputFile,
                          std::chrono::milliseconds limit, const std::atomic<bool>* cancel) {
    ProcessOutcome outcome;
    if (argv.empty()) {
        outcome.reason = "no program to run";
        return outcome;
    }
    std::vector<char*> args;
    args.reserve(argv.size() + 1);
    for (const std::string& a : argv) args.push_back(const_cast<char*>(a.c_str()));
    args.push_back(nullptr);
    std::vector<char*> env;
    for (char** e = environ; e != nullptr && *e != nullptr; ++e) {
        if (keptInEnvironment(*e)) env.push_back(*e);
    }
    env.push_back(nullptr);

    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, 0, "/dev/null", O_RDONLY, 0);
    posix_spawn_file_actions_addopen(&actions, 1, outputFile.c_str(), O_WRONLY | O_CREAT | O_TRUNC,
                                     0600);
    posix_spawn_file_actions_adddup2(&actions, 1, 2);
    // Nothing else of this process (its sockets to the print system, its pipes) reaches the
    // child.
    posix_spawn_file_actions_addclosefrom_np(&actions, 3);
    pid_t pid = -1;
    const int spawned =
        argv[0].find('/') == std::string::npos
            ? ::posix_spawnp(&pid, args[0], &actions, nullptr, args.data(), env.data())
            : ::posix_spawn(&pid, args[0], &actions, nullptr, args.data(), env.data());
    posix_spawn_file_actions_destroy(&actions);
    if (spawned != 0) {
        outcome.reason = std::strerror(spawned);
        return outcome;
    }

    const auto deadline = std::chrono::steady_clock::now() + limit;
    // Polled rather than waited for, so that a cancel is seen within a few milliseconds; the
    // interval grows to 2 ms, which costs nothing beside a render.
    long interval = 100;
    for (;;) {
        int status = 0;
        const pid_t done = ::waitpid(pid, &status, WNOHANG);
        if (done == pid) {
            if (WIFSIGNALED(status)) {
                outcome.end = ProcessEnd::Signalled;
                outcome.status = WTERMSIG(status);
            } else {
                outcome.end = ProcessEnd::Exited;
                outcome.status = WEXITSTATUS(status);
            }
            return outcome;
        }
        if (done < 0 && errno != EINTR) {
            outcome.end = ProcessEnd::Signalled;
            outcome.reason = std::strerror(errno);
            return outcome;
        }
        const bool cancelled = cancel != nullptr && cancel->load();
        if (cancelled || std::chrono::steady_clock::now() >= deadline) {
            ::kill(pid, SIGKILL);
            while (::waitpid(pid, &status, 0) < 0 && errno == EINTR) {
            }
            outcome.end = cancelled ? ProcessEnd::Cancelled : ProcessEnd::TimedOut;
            return outcome;
        }
        pause(interval);
        if (interval < 2000) interval *= 2;
    }
}

}  // namespace proof
