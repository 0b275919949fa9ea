#pragma once

#include <optional>
#include <string>
#include <vector>

#include "kit/appkit/NSView.h"
#include "kit/foundation/NSBundle.h"
#include "kit/foundation/PropertyList.h"

namespace ComNORVESTAX4MORAV1ProductionPress_Plugin {

// A pop-up entry of a print-option control: label, then key (the option value).
using PopupEntry = std::vector<std::string>;

// The host's print-option control, bound to one main keyword. The plug-in sees only this
// interface; the host framework implements it and registers its class with the nib loader.
//
// A control posts its main keyword on the default centre after the user changes its value, and
// the main keyword followed by "_Button" when its button is pressed.
class PPSPUI : public kit::NSView {
  public:
    // Hands the control its description (nothing when the description file has none) and the
    // plug-in bundle; updateControl then shows the option's current value.
    virtual void setControlDictionary(const kit::PropertyList* description,
                                      kit::NSBundle* pluginBundle) = 0;
    virtual void updateControl() = 0;

    virtual std::string mainKeyword() const = 0;
    // Nested controls, in their own order; not owned by the caller.
    virtual std::vector<PPSPUI*> childControls() const = 0;

    // The option's value; nothing when it has none. Setting changes the print option.
    virtual std::optional<std::string> getStringValue() const = 0;
    virtual void setStringValue(const std::string& value) = 0;

    virtual void setEnabled(bool enabled) = 0;
    virtual bool isEnabled() const = 0;

    // Takes the listed values (keys) out of the pop-up list.
    virtual void removePopupButtonArray(const std::vector<std::string>& values) = 0;
    // Replaces the pop-up list with the given entries.
    virtual void setPopupButtonArray(const std::vector<PopupEntry>& entries) = 0;
    // true: the control shows the option's value; false: the caller restores the old value or
    // the default.
    virtual bool updateWithPrintOption() = 0;
    // Selects the default entry.
    virtual void setDefault() = 0;
};

}  // namespace ComNORVESTAX4MORAV1ProductionPress_Plugin
