#pragma once

// What reaches the print system (queues, held jobs, presets, PPD files, jobs) and the soft proof
// is a module of its own (colorpane-printing.so, beside the window's module), loaded the first
// time a run asks for one of them: a run that only shows or plays the panel loads neither the
// print system's library nor the proof's, and starts as fast as the framework alone.

#include <map>
#include <memory>
#include <optional>
#include <ostream>
#include <string>
#include <vector>

#include "host/PrintPanel.h"
#include "host/PrinterDescription.h"
#include "hostprogram/HeldJobs.h"
#include "hostprogram/PresetOptions.h"
#include "hostprogram/ProofRun.h"
#include "printsystem/CupsJob.h"
#include "printsystem/HeldJobs.h"
#include "printsystem/JobOptions.h"
#include "printsystem/QueuePresets.h"

namespace hostprogram {

using Options = std::map<std::string, std::string>;
using Server = std::optional<std::string>;

// What the module hands the program. A module of another build answers another version and
// is refused.
struct PrintingModule {
    int version;

    host::HeldJobList (*listHeldJobs)(const Server& server, const std::string& queue);
    std::string (*heldJobLine)(const host::HeldJobSummary& job);
    host::HeldJobOpenResult (*openOnHeldJob)(const std::string& bundle,
                                             const host::PrinterDescription& printer,
                                             const Options& saved, const Server& server, int jobId);
    std::string (*releaseHeldJob)(const Server& server, int jobId, const Options& options);

    // Lays the PPD file's options, choices and defaults over the printer. The descriptions it
    // makes live in `holder`, which must outlive the panel opened on the printer.
    std::string (*applyPpd)(std::shared_ptr<void>& holder, host::PrinterDescription& printer,
                            const std::string& ppdPath, const std::string& bundlePath);
    host::QueueOpenResult (*openOnQueue)(const std::string& bundle,
                                         const host::PrinterDescription& printer,
                                         const Options& saved, const host::QueueStart& start,
                                         bool ppdGiven);
    std::string (*savePanelPreset)(host::PrintPanel& panel, const Server& server,
                                   const std::string& queue, const std::string& name,
                                   host::PresetScope scope, std::vector<std::string>& warnings);
    std::string (*deletePreset)(const Server& server, const std::string& queue,
                                const std::string& name, host::PresetScope scope);

    host::LpOptionsResult (*lpOptionsString)(const Options& options);
    std::string (*lpLosesValue)(const std::string& key, const std::string& value);
    // The panel's printer as PPD text; the error is empty on success.
    std::string (*panelPpdText)(const host::PrintPanel& panel, std::string& text);
    std::string (*writePpdFile)(const std::string& path, const std::string& text);
    host::PrintJobResult (*submitPrintJob)(const host::PrintJob& job);

    std::string (*readProofCommand)(const std::optional<std::string>& page,
                                    const std::optional<std::string>& resolution,
                                    host::ProofCommand& command);
    int (*runProofCommand)(const host::ProofCommand& command, const Options& options,
                           const std::optional<std::string>& profileFolder, std::string& output,
                           std::ostream& err);
};

constexpr int kPrintingModuleVersion = 1;

// Loads the module once (at kit::installLocation().printingModule, or COLORPANE_PRINTING_MODULE
// when set); nullptr with the reason in `error` when it cannot be loaded.
const PrintingModule* loadPrintingModule(std::string& error);

}  // namespace hostprogram

// The module's one exported symbol.
extern "C" const hostprogram::PrintingModule* ColorPanePrintingModule();
