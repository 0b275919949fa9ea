#pragma once

#include <functional>
#include <map>
#include <optional>
#include <string>
#include <vector>

namespace host {

// One print job for a queue of the print system: a file and the print options it is to be
// printed with.
struct PrintJob {
    std::string queue;
    // "HOST", "HOST:PORT", "[v6 address]:PORT" or a local socket path; nothing: the system's
    // own print server (what the print system's client settings name).
    std::optional<std::string> server;
    std::string file;
    // The document's MIME type; empty: the print system finds it out from the content.
    std::string format;
    // The job's name; empty: the file's name.
    std::string title;
    // Sent exactly as given: one text attribute each, named by its main keyword.
    std::map<std::string, std::string> options;
    // The print system's own job options (copies, page-ranges, sides, ...), in the form its
    // option parser gives: they are encoded the way `lp -o` encodes them.
    std::map<std::string, std::string> systemOptions;
    // Told, before anything is sent, of each option that a queue forwarding its jobs to
    // another server over IPP cannot hand on exactly (see forwardingLosses); nothing: not told.
    std::function<void(const std::string&)> warn;
};

struct PrintJobResult {
    int jobId = 0;
    std::string error;  // empty when the job was accepted
    bool ok() const { return error.empty(); }
};

// Sends the job through the print system's library, never through a command line. An option
// that cannot be sent (optionProblem) stops the job before anything reaches the print system.
// When the print system refuses the job or the document, the error holds its reason and a job
// it had already created is cancelled, so nothing half-sent stays in the queue.
//
// Only a regular file that is not empty is sent, and exactly as many octets as it held when it
// was opened: a file cut short on the way fails the job. A job that fails after it was made,
// on an error or on SIGINT or SIGTERM while it is sent, is cancelled, and the error says so.
// Every exchange with the server has the time limit of serverTimeLimitSeconds (30 s unless
// COLORPANE_SERVER_TIMEOUT says otherwise); a server that does not answer is named with its
// port.
PrintJobResult submitPrintJob(const PrintJob& job);

// Why the file cannot be printed, or empty: only a regular file that is not empty is (a FIFO
// would block, a device stream without end). Looked at without reading or blocking.
std::string printableFileProblem(const std::string& path);

// Why no job can go to the queue of the server (no answer within the time limit, no such
// queue), or empty; with no queue named, whether the server answers at all. Names the server
// with its port.
std::string queueProblem(const std::optional<std::string>& server, const std::string& queue);

// What of the options a queue that forwards its jobs over IPP (its device an ipp://, ipps://,
// http:// or https:// address: the print system's ipp backend, which sends a job's options
// again as `lp` does) cannot hand on exactly, one sentence each, naming the option: a value over
// the 255 octets of an IPP name, which the next server may refuse or cut, and a value that
// starts with '{', which becomes a collection and is lost. `device` is the queue's device
// address; `queue` names it in the sentences.
std::vector<std::string> forwardingLosses(const std::string& queue, const std::string& device,
                                          const std::map<std::string, std::string>& options);

// A job's name as the print system takes it: UTF-8 without control characters, at most 255
// octets; a damaged byte or a control character of the text becomes U+FFFD.
std::string jobNameFor(const std::string& text);

}  // namespace host
