/*
 * Gives a print option a new value through the action its kind of control takes: picking an item,
 * clicking a check box, moving a slider or typing. The control must be enabled; then the first
 * kind it has, in that order, decides how the value is checked and applied. A value the control
 * cannot take fails the line before any input is sent.
 */
#include "sessions/Commands.h"

#include <optional>

#include "host/PPSPUIControl.h"
#include "host/SliderControl.h"
#include "kit/foundation/NSString.h"
#include "sessions/SessionContext.h"
#include "sessions/ViewFinding.h"

namespace host {

using ComNORVESTAX4MORAV1ProductionPress_Plugin::PPSPUIControl;

void playSet(SessionContext& session, const ScriptLine& line) {
    const std::string& keyword = line.args[0];
    const std::string& value = line.args[1];
    auto* control = dynamic_cast<PPSPUIControl*>(session.findControl(keyword));
    // The control must carry this very keyword or title; one found by some other kind of reference
    // is refused.
    if (control == nullptr ||
        (control->mainKeyword() != keyword && control->shownTitle() != keyword)) {
        session.fail(quoted(keyword) + " is not a print option shown in " + session.contextName());
    }
    if (!control->isEnabled()) {
        session.fail(keyword + " is disabled");
    }
    if (control->popUpButton() != nullptr) {
        const auto& entries = control->popUpEntries();
        std::vector<std::string> keys;
        for (std::size_t i = 0; i < entries.size(); ++i) {
            // Values are matched, not item titles, and the index of the first match is the item
            // picked. The keys gathered on the way serve the failure message.
            keys.push_back(entries[i][1]);
            if (entries[i][1] == value) {
                session.input().pick(*control->popUpButton(), static_cast<kit::NSInteger>(i));
                return;
            }
        }
        session.fail(keyword + " has no item of the value " + quoted(value) +
                     " (values: " + titleList(keys) + ")");
    }
    if (control->checkBox() != nullptr) {
        const auto& d = control->description();
        if (value != d.onValue && value != d.offValue) {
            session.fail(keyword + " is a check box of the values " + quoted(d.onValue) + " and " +
                         quoted(d.offValue) + ", not " + quoted(value));
        }
        // From the mixed state the first click turns it on; a second may be needed.
        for (int clicks = 0; clicks < 2 && control->getStringValue() != value; ++clicks) {
            // The value is read again before each click: a box that already matches gets none, and
            // going from mixed to off takes two, through on.
            session.input().click(*control->checkBox());
        }
        return;
    }
    if (control->slider() != nullptr) {
        std::size_t used = 0;
        std::optional<double> number = kit::scanDouble(value, &used);
        // The whole text must be a number: "12x" is read for 2 of its 3 characters and fails.
        if (!number || used != value.size()) {
            session.fail(keyword + " is a slider; " + quoted(value) + " is not a number");
        }
        host::SliderControl* slider = control->slider();
        // A number between two steps is refused rather than rounded, so the script gets exactly
        // the value it wrote.
        if (slider->constrained(*number) != *number) {
            session.fail(keyword + " has no step at " + value + " (from " +
                         kit::ObjectValue(slider->minValue()).stringValue() + " to " +
                         kit::ObjectValue(slider->maxValue()).stringValue() + " by " +
                         kit::ObjectValue(slider->increment()).stringValue() + ")");
        }
        session.input().moveSlider(*slider, *number);
        return;
    }
    if (control->textField() != nullptr) {
        if (!control->textField()->isEditable()) {
            std::string how = control->button() != nullptr
                                  ? "; press its button " + quoted(control->button()->title())
                                  : "";
            session.fail(keyword + " cannot be typed into" + how);
        }
        session.input().type(*control->textField(), value);
        return;
    }
    session.fail(keyword + " has no value of its own to set");
}

}  // namespace host
