#pragma once

#include <optional>
#include <string>
#include <vector>

#include "kit/foundation/NSDictionary.h"
#include "kit/foundation/PropertyList.h"

namespace kit {
class NSBundle;
}

namespace host {

// One control description of the "UI" property list, read into a checked structure (the schema
// is in host/README.md). Reading never fails: whatever is malformed is left out and named in
// `problems`, so a damaged description still gives a working control.
struct ControlDescription {
    enum class Kind { PopUp, CheckBox, Slider, Text, Group };
    struct Item {
        std::string labelKey;  // localisation key
        std::string key;       // the option value
    };

    std::string mainKeyword;  // empty when the description names none
    Kind kind = Kind::Text;
    std::string titleKey;
    std::vector<Item> items;
    std::optional<std::string> defaultValue;
    std::string onValue = "True";
    std::string offValue = "False";
    double minimum = 0;
    double maximum = 100;
    double increment = 1;
    int decimals = 0;
    bool editable = false;
    std::optional<std::string> buttonTitleKey;
    std::optional<std::string> toolTipKey;
    // Nothing: the control keeps the state the nib gave it.
    std::optional<bool> enabled;
    std::optional<bool> hidden;
    std::vector<ControlDescription> children;
    // What was left out, one text each, for the log.
    std::vector<std::string> problems;

    static ControlDescription read(const kit::PropertyList& description);

  private:
    static ControlDescription readNested(const kit::PropertyList& description, int depth);
};

const char* kindName(ControlDescription::Kind kind);

// The control descriptions of a printer, as found for every reader of them on the host's side
// (the PPD writer and reader, the print dialog's tab): the file the printer's description names
// (uiFilePath), else the bundle's UI.plist. The pane finds the same file through the host
// callback object's getUIFilePath.
struct ControlDescriptionsRead {
    std::optional<kit::NSDictionary> descriptions;  // nothing when none could be read
    std::string path;                               // the file read; empty when there is none
    std::string error;                              // why nothing was read, naming the file
    bool ok() const { return descriptions.has_value(); }
};
ControlDescriptionsRead readControlDescriptions(const std::optional<std::string>& uiFilePath,
                                                const kit::NSBundle* bundle);
// The same with the bundle at that path.
ControlDescriptionsRead readControlDescriptions(const std::optional<std::string>& uiFilePath,
                                                const std::string& bundlePath);

}  // namespace host
