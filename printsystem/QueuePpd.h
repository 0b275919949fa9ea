#pragma once

#include <optional>
#include <string>

#include "kit/foundation/PropertyList.h"
#include "printsystem/PpdReader.h"

namespace host {

// The PPD file of a print system's queue, fetched from its server into a temporary file that
// goes with the object. A queue without a PPD file (a plain or driverless queue) has none.
class QueuePpd {
  public:
    QueuePpd() = default;
    ~QueuePpd();
    QueuePpd(const QueuePpd&) = delete;
    QueuePpd& operator=(const QueuePpd&) = delete;

    // server as for PrintJob (nothing: the system's). Empty on success, else why not: the
    // server with its port, the queue, or the server's silence after the time limit.
    std::string fetch(const std::optional<std::string>& server, const std::string& queue);
    // The fetched file; empty before a fetch succeeded.
    const std::string& path() const { return _path; }
    // The fetched file read (readPpdFile); an error names the queue, not the temporary file.
    PpdReadResult read() const;

  private:
    std::string _path;
    std::string _queue;
};

// Empty when the PPD describes the press: every option of the pane's control descriptions
// (their top-level keywords) is one of its options. Else a one-line reason for a person, naming
// the printer and what it lacks.
std::string pressOptionsProblem(const std::string& printerName, const PpdPrinter& ppd,
                                const kit::NSDictionary& descriptions);

}  // namespace host
