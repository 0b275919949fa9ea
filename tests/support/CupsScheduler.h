#pragma once

#include <optional>
#include <string>
#include <vector>

#include "kit/foundation/PropertyList.h"

namespace test_support {

// A print system scheduler of the test's own: cupsd in the foreground with its configuration,
// spool, cache, state and logs in a temporary folder, listening on a free port of 127.0.0.1,
// with file devices allowed. It never touches a scheduler of the system. Works as root (the
// scheduler's helpers then run as the lp user) and as any other user.
//
// The scheduler is stopped by its process id, and the folder removed, when the object goes.
class CupsScheduler {
  public:
    CupsScheduler();
    ~CupsScheduler();
    CupsScheduler(const CupsScheduler&) = delete;
    CupsScheduler& operator=(const CupsScheduler&) = delete;

    // Before start: the scheduler's programs are the system's, and beside its backends one of
    // the test's own, "record", which keeps what a job hands the press: a queue on the device
    // "record:FILE" writes the job's options (the backend's argv[5]) to FILE.
    void recordJobOptions() { _recording = true; }
    // A device for addQueue whose jobs' options land in the file recordedOptions reads.
    std::string recordingDevice(const std::string& name) const;
    // What the recording queue's last job handed the press; nothing before one came.
    std::optional<std::string> recordedOptions(const std::string& name) const;

    // Starts the scheduler and waits until it answers. Empty on success, else why it did not
    // start (with the end of its error log).
    std::string start();
    void stop();
    bool running() const { return _pid > 0; }

    // The scheduler program: a name is looked for on PATH, then in the system's sbin folders
    // (as run() looks for every program); a path is taken as it is.
    std::string daemon = "cupsd";

    int port() const { return _port; }
    // "127.0.0.1:PORT", for a client's server setting.
    std::string server() const;
    std::string folder() const { return _folder; }

    // Adds an enabled queue that accepts jobs and writes them to the device (by default
    // /dev/null; "ipp://HOST:PORT/printers/NAME" forwards them to another server), described
    // by the PPD file (nothing: a queue without one). Empty on success, else lpadmin's message.
    std::string addQueue(const std::string& name, const std::optional<std::string>& ppd,
                         const std::string& device = "file:///dev/null");

    // The job's attributes as the scheduler answers Get-Job-Attributes (read with ipptool):
    // name -> value, a string for one text, name or keyword, an array for several values.
    // Nothing when it fails; the error says why.
    std::optional<kit::NSDictionary> jobAttributes(const std::string& queue, int jobId,
                                                   std::string& error) const;
    // The ids of every job of the queue, completed and cancelled ones included.
    std::optional<std::vector<int>> jobIds(const std::string& queue, std::string& error) const;

    // Runs a program (no shell) with the scheduler named in CUPS_SERVER; its exit status, or
    // -1 when it could not be run. Standard output and error go to the strings when given.
    // `environment` adds or replaces settings ("QT_QPA_PLATFORM=offscreen").
    int run(const std::vector<std::string>& argv, std::string* out = nullptr,
            std::string* err = nullptr, const std::vector<std::string>& environment = {}) const;

    // The end of the scheduler's error log, for failure messages.
    std::string errorLogTail(std::size_t lines = 30) const;

  private:
    std::optional<kit::PropertyList> ipptool(const std::string& queue, const std::string& test,
                                             const std::vector<std::string>& variables,
                                             std::string& error) const;
    std::string writeConfiguration();

    std::string _folder;
    int _port = 0;
    int _pid = -1;
    bool _recording = false;
};

}  // namespace test_support
