#include "hostprogram/HeldJobs.h"

#include "printsystem/QueuePresets.h"

namespace host {

HeldJobOpenResult openOnHeldJob(const std::string& bundle, const PrinterDescription& printer,
                                const std::map<std::string, std::string>& saved,
                                const std::optional<std::string>& server, int jobId) {
    HeldJobOpenResult result;
    result.job = openHeldJob(server, jobId);
    if (!result.job.ok()) {
        return result;
    }
    // Which of the job's options are the printer's the panel knows once it is open; it is
    // opened again from them.
    result.opened = PrintPanel::open(bundle, printer, saved);
    if (!result.opened.panel) {
        return result;
    }
    const PresetForm form = PresetForm::forPanel(*result.opened.panel);
    std::map<std::string, std::string> options;
    for (const auto* layer : {&result.job.ppdDefaults, &result.job.options}) {
        for (const auto& [key, value] : *layer) {
            if (form.knows(key)) {
                options[key] = value;
            }
        }
    }
    for (const auto& [key, value] : saved) {
        options[key] = value;
    }
    result.opened.panel.reset();
    result.opened = PrintPanel::open(bundle, printer, options);
    return result;
}

}  // namespace host
