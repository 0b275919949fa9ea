#pragma once

#include <map>
#include <optional>
#include <string>

#include "host/PrintPanel.h"
#include "host/PrinterDescription.h"

namespace host {

// A session on a queue of the print system (--queue): what the session starts from.
struct QueueStart {
    std::optional<std::string> server;
    std::string queue;
    // A preset of the queue (--preset); empty: the queue's own defaults.
    std::string preset;
};

// Opens the panel on the printer, starting from the queue's defaults as libcups gives them
// over the printer's starting values: the defaults of the queue's PPD file (unless
// `ppdGiven`: the printer's own PPD), then the system's lpoptions, then the user's (a preset's
// options instead with `preset`), and the saved options over those. Only the printer's own
// options are taken. On an error the panel is empty
// and the error says why; `queueFailed` tells the queue's answer (no such queue or preset, no
// server) from a pane that could not open.
struct QueueOpenResult {
    PrintPanel::OpenResult opened;
    bool queueFailed = false;
};
QueueOpenResult openOnQueue(const std::string& bundle, const PrinterDescription& printer,
                            const std::map<std::string, std::string>& saved,
                            const QueueStart& start, bool ppdGiven);

}  // namespace host
