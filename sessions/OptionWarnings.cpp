/*
 * Judges option keywords and values against the printer's options, the panel's store and the
 * controls that show them. It only reads, and leaves it to the caller to fail or to warn.
 */
#include "sessions/OptionWarnings.h"

#include "host/PPSPUIControl.h"
#include "host/PrintPanel.h"

namespace host {

namespace {

std::string quoted(const std::string& s) { return "\"" + s + "\""; }

}  // namespace

bool isKnownOption(PrintPanel& panel, const std::string& key) {
    if (panel.printer().options.count(key) != 0 || panel.store().hasValue(key)) {
        return true;
    }
    return panel.controlForKeyword(key) != nullptr;
}

std::vector<std::string> optionWarnings(const PrintPanel& panel,
                                        const std::map<std::string, std::string>& values) {
    if (values.empty()) {
        return {};  // nothing to look for among the controls
    }
    std::vector<PPSPUIControl*> controls = panel.controls();
    std::vector<std::string> out;
    for (const auto& [key, value] : values) {
        const std::string option = "option " + quoted(key) + " = " + quoted(value);
        bool shown = false;
        for (PPSPUIControl* control : controls) {
            if (control->mainKeyword() != key) {
                continue;
            }
            shown = true;
            // Without a pop-up there is no list to hold the value against, so the option counts as
            // shown and the search goes on to other controls with this keyword.
            if (control->popUpButton() == nullptr) {
                continue;
            }
            std::string keys;
            bool listed = false;
            for (const auto& entry : control->popUpEntries()) {
                listed = listed || entry[1] == value;
                keys += (keys.empty() ? "" : ", ") + quoted(entry[1]);
            }
            if (!listed) {
                // With entries "1" and "2" and the value 3, the text ends in (values: "1", "2").
                out.push_back(option + ": not a value of its pop-up (values: " +
                              (keys.empty() ? "none" : keys) + ")");
            }
            // The first pop-up settles it, so an option gets at most one warning.
            break;
        }
        // An option the printer itself has is accepted even when no control shows it.
        if (!shown && panel.printer().options.count(key) == 0) {
            out.push_back(option + ": no control of the panel shows this option");
        }
    }
    return out;
}

}  // namespace host
