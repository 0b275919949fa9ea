#include "hostprogram/PresetOptions.h"

#include "printsystem/QueuePresets.h"

namespace host {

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
        queueStartOptions(*result.opened.panel, start.server, start.queue, start.preset, !ppdGiven);
    if (!defaults.ok()) {
        result.opened = {nullptr, defaults.error};
        result.queueFailed = true;
        return result;
    }
    std::map<std::string, std::string> options = std::move(defaults.options);
    for (const auto& [key, value] : saved) {
        options[key] = value;
    }
    result.opened.panel.reset();
    result.opened = PrintPanel::open(bundle, printer, options);
    return result;
}

}  // namespace host
