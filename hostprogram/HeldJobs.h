#pragma once

#include <map>
#include <optional>
#include <string>

#include "host/PrintPanel.h"
#include "host/PrinterDescription.h"
#include "printsystem/HeldJobs.h"

namespace host {

// Opens the panel on a held job's ticket: the printer's starting values, the defaults of the
// job's queue's PPD beneath what the job carries, then the saved options; only the printer's
// own options are taken. A job that cannot be opened leaves the panel empty, the job's error
// saying why.
struct HeldJobOpenResult {
    HeldJob job;
    PrintPanel::OpenResult opened;
};
HeldJobOpenResult openOnHeldJob(const std::string& bundle, const PrinterDescription& printer,
                                const std::map<std::string, std::string>& saved,
                                const std::optional<std::string>& server, int jobId);

}  // namespace host
