#pragma once

#include <atomic>
#include <chrono>
#include <string>
#include <vector>

namespace proof {

// How a child process ended.
enum class ProcessEnd { Exited, Signalled, TimedOut, Cancelled, NotStarted };

struct ProcessOutcome {
    ProcessEnd end = ProcessEnd::NotStarted;
    int status = 0;      // the exit status, or the signal that ended it
    std::string reason;  // why it did not start
};

// Runs a program with the argument vector as it is (no shell ever reads it), its standard input
// from /dev/null, its standard output and error into `outputFile`, and no other descriptor
// of this process open. The program is looked up
// on PATH when argv[0] holds no slash. It is killed when `limit` passes or when `cancel` turns
// true, so a stale or stuck render never outlives the request that wanted it.
ProcessOutcome runProcess(const std::vector<std::string>& argv, const std::string& outputFile,
                          std::chrono::milliseconds limit, const std::atomic<bool>* cancel);

}  // namespace proof
