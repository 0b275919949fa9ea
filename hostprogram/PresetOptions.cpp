#include "hostprogram/PresetOptions.h"

#include "printsystem/PpdReader.h"
#include "printsystem/PpdWriter.h"
#include "printsystem/QueuePpd.h"
#include "printsystem/QueuePresets.h"

namespace host {

namespace {

// The defaults of the queue's PPD file for the printer's own options; a free text whose default
// is the no-text choice keeps the printer's text, as a PPD laid with --ppd does. A queue
// without a PPD (a plain or driverless queue) gives none.
std::map<std::string, std::string> ppdDefaults(const QueueStart& start, const PresetForm& form) {
    std::map<std::string, std::string> out;
    QueuePpd ppd;
    if (!ppd.fetch(start.server, start.queue).empty()) {
        return out;
    }
    PpdReadResult read = readPpdFile(ppd.path());
    if (!read.ok()) {
        return out;
    }
    for (const PpdOption& option : read.ppd.options) {
        if (!form.knows(option.mainKeyword) || option.defaultChoice.empty() ||
            (option.freeText && option.defaultChoice == kNoTextChoice)) {
            continue;
        }
        out[option.mainKeyword] = option.defaultChoice;
    }
    return out;
}

}  // namespace

QueueOpenResult openOnQueue(const std::string& bundle, const PrinterDescription& printer,
                            const std::map<std::string, std::string>& saved,
                            const QueueStart& start, bool ppdGiven) {
    // Which of the destination's options are the printer's, and which hold free text, the
    // panel knows once it is open; it is opened again from them.
    QueueOpenResult result;
    result.opened = PrintPanel::open(bundle, printer, saved);
    if (!result.opened.panel) {
        return result;
    }
    DestinationOptionsResult defaults =
        panelDestinationOptions(*result.opened.panel, start.server, start.queue, start.preset);
    if (!defaults.ok()) {
        result.opened = {nullptr, defaults.error};
        result.queueFailed = true;
        return result;
    }
    const PresetForm form = PresetForm::forPanel(*result.opened.panel);
    std::map<std::string, std::string> options =
        ppdGiven ? std::map<std::string, std::string>() : ppdDefaults(start, form);
    for (const auto& [key, value] : defaults.options) {
        options[key] = value;
    }
    for (const auto& [key, value] : saved) {
        options[key] = value;
    }
    result.opened.panel.reset();
    result.opened = PrintPanel::open(bundle, printer, options);
    return result;
}

}  // namespace host
