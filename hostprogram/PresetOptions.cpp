#include "hostprogram/PresetOptions.h"

#include "printsystem/PpdReader.h"
#include "printsystem/PpdWriter.h"
#include "printsystem/QueuePpd.h"
#include "printsystem/QueuePresets.h"

namespace host {

namespace {

// The queue's PPD file, read; nothing for a queue without one (a plain or driverless queue) or
// with one that cannot be read (the printer then keeps its own options).
std::optional<PpdPrinter> queuePpd(const QueueStart& start) {
    QueuePpd ppd;
    if (!ppd.fetch(start.server, start.queue).empty()) {
        return std::nullopt;
    }
    PpdReadResult read = readPpdFile(ppd.path());
    return read.ok() ? std::optional<PpdPrinter>(std::move(read.ppd)) : std::nullopt;
}

// The defaults of the PPD for the printer's own options; a free text whose default is the
// no-text choice keeps the printer's text, as a PPD laid with --ppd does.
std::map<std::string, std::string> ppdDefaults(const PpdPrinter& ppd, const PresetForm& form) {
    std::map<std::string, std::string> out;
    for (const PpdOption& option : ppd.options) {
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
    const std::optional<PpdPrinter> ppd = queuePpd(start);
    DestinationOptionsResult defaults = panelDestinationOptions(
        *result.opened.panel, start.server, start.queue, start.preset, ppd ? &*ppd : nullptr);
    if (!defaults.ok()) {
        result.opened = {nullptr, defaults.error};
        result.queueFailed = true;
        return result;
    }
    const PresetForm form = PresetForm::forPanel(*result.opened.panel);
    std::map<std::string, std::string> options;
    if (ppd && !ppdGiven) {
        options = ppdDefaults(*ppd, form);
    }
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
