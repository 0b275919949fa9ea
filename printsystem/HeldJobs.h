#pragma once

#include <ctime>
#include <map>
#include <optional>
#include <string>
#include <vector>

namespace host {

// Jobs that wait in a queue for the pane: made by any application, held by the print system
// (`lp -H indefinite`, or every job of a queue with `job-hold-until-default=indefinite`), their
// ticket changed with Set-Job-Attributes and let go with Release-Job. server as for PrintJob.

struct HeldJobSummary {
    int id = 0;
    std::string queue;
    std::string title;
    std::string user;
    int kOctets = 0;          // the document's size, in 1,024 octets
    std::time_t created = 0;  // when the job was made
};
struct HeldJobList {
    std::vector<HeldJobSummary> jobs;  // oldest first
    std::string error;
    bool ok() const { return error.empty(); }
};
// The held jobs of the queue (empty: of every queue of the server).
HeldJobList listHeldJobs(const std::optional<std::string>& server, const std::string& queue);
// One line of a person's list: "press-12  report.pdf  alice  34k  2027-01-02 20:16".
std::string heldJobLine(const HeldJobSummary& job);

struct HeldJob {
    int id = 0;
    std::string queue;
    // The pane's options that the job carries, read by the job reader with the queue's PPD.
    std::map<std::string, std::string> options;
    // The defaults of the queue's PPD (the options the job does not carry print with them).
    std::map<std::string, std::string> ppdDefaults;
    std::string error;  // the server's reason when the job cannot be opened; empty when it can
    bool ok() const { return error.empty(); }
};
// Reads a held job's ticket. A job that is not there, not held, or that the server would not
// let this user change is refused with the server's reason; nothing changes on the server.
HeldJob openHeldJob(const std::optional<std::string>& server, int jobId);

// Writes the options onto the job (Set-Job-Attributes: one text attribute each, named by its
// main keyword, values whole) and releases it (Release-Job). A job that is no longer held, a
// value that cannot travel, or a server that refuses the change is refused with the reason;
// then nothing is released. Empty on success.
std::string releaseHeldJob(const std::optional<std::string>& server, int jobId,
                           const std::map<std::string, std::string>& options);

}  // namespace host
