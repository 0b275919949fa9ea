// The plate buttons of the two-colour press simulation: each runs its plate's substitution
// editor and writes the saved option string back into the plate's print option.

#include <map>
#include <string>
#include <string_view>

#include "kit/foundation/NSLog.h"
#include "plugin/pane/ColorOptionsPaneController.h"
#include "plugin/substitution/ZR_CMYKPlateSubstUI.h"

namespace ComNORVESTAX4MORAV1ProductionPress_Plugin {

namespace {

struct Plate {
    std::string_view notificationName;
    std::string_view plateKey;     // the editor's unique name
    std::string_view printOption;  // where the host keeps the string
};

// In the order the button names are compared.
constexpr Plate kPlates[] = {
    {"TwoColorPressSimulationCSpotName_Button", "KW2CPressSimCSpot",
     "TwoColorPressSimulationCSpotName"},
    {"TwoColorPressSimulationMSpotName_Button", "KW2CPressSimMSpot",
     "TwoColorPressSimulationMSpotName"},
    {"TwoColorPressSimulationYSpotName_Button", "KW2CPressSimYSpot",
     "TwoColorPressSimulationYSpotName"},
    {"TwoColorPressSimulationKSpotName_Button", "KW2CPressSimKSpot",
     "TwoColorPressSimulationKSpotName"},
    {"TwoColorPressSimulationSpotSpotName_Button", "KW2CPressSimSSpot",
     "TwoColorPressSimulationSpotSpotName"},
};

// The spot colour data entries of the editor options: the pane names no library folder or
// file, so all four are empty.
constexpr std::string_view kSpotColorDataKeys[] = {
    "KWSpotColorDataFolderPath", "KWSpotColorDataFileList", "KWSpotColorDataUserFolderPath",
    "KWSpotColorDataUserFileList"};

}  // namespace

void ColorOptionsPaneController::clickedButton(const kit::NSNotification& notification) {
    const std::string& name = notification.name();
    ZR_CMYKPlateSubstUI::EditorOptions options;

    const Plate* plate = nullptr;
    for (const Plate& p : kPlates) {
        if (name == p.notificationName) {
            plate = &p;
            break;
        }
    }
    if (plate == nullptr) {
        kit::NSLog(
            "##### error "
            "-[ComNORVESTAX4MORAV1ProductionPress_PluginColorOptionsPaneController "
            "clickedButton:]");
        return;
    }

    const std::string plateKey(plate->plateKey);
    // An option the host has no value for is edited as the empty string: no destination.
    std::optional<std::string> current;
    if (_pluginCallbackObject != nullptr) {
        current = _pluginCallbackObject->getStringValueFromKey(std::string(plate->printOption));
    }
    options[plateKey] = current.value_or("");
    for (std::string_view key : kSpotColorDataKeys) {
        options[std::string(key)] = "";
    }

    if (!_kw_CMYKPlateSubstUITable) {
        _kw_CMYKPlateSubstUITable = std::make_unique<PlateEditorTable>();
    }
    std::unique_ptr<ZR_CMYKPlateSubstUI>& editor = (*_kw_CMYKPlateSubstUITable)[plateKey];
    if (!editor) {
        editor = std::make_unique<ZR_CMYKPlateSubstUI>(plateKey);
        if (!editor->loadWindowNib(_plugInBundle)) {
            // Without its window the editor cannot be shown; the next click tries again.
            kit::NSLog(
                "##### error " + editor->nibName() + ": " +
                (editor->loadError().empty() ? std::string("no bundle") : editor->loadError()));
            _kw_CMYKPlateSubstUITable->erase(plateKey);
            return;
        }
    }

    editor->setPrintOptions(options);
    if (editor->runModal(this) != 1) {
        return;
    }

    for (const auto& [key, value] : editor->printOptions()) {
        for (const Plate& p : kPlates) {
            if (key == p.plateKey && _pluginCallbackObject != nullptr) {
                _pluginCallbackObject->setStringValue(value, std::string(p.printOption));
            }
        }
    }
}

}  // namespace ComNORVESTAX4MORAV1ProductionPress_Plugin
