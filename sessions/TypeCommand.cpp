/*
 * Types a text into a field, named directly or through the print option that holds it. A print
 * option is first swapped for its text field, so both ways go through the same checks afterwards.
 */
#include "sessions/Commands.h"

#include "host/PPSPUIControl.h"
#include "kit/appkit/NSTextField.h"
#include "sessions/SessionContext.h"
#include "sessions/ViewFinding.h"

namespace host {

using ComNORVESTAX4MORAV1ProductionPress_Plugin::PPSPUIControl;

void playType(SessionContext& session, const ScriptLine& line) {
    const std::string& reference = line.args[0];
    kit::NSView* view = session.findControl(reference);
    if (auto* control = dynamic_cast<PPSPUIControl*>(view)) {
        if (control->textField() == nullptr) {
            session.fail(reference + " has no text to type into");
        }
        view = control->textField();
    }
    // Null for a view that is neither a text field nor a print option.
    auto* field = dynamic_cast<kit::NSTextField*>(view);
    if (field == nullptr) {
        session.fail(reference + " is not a text field");
    }
    if (!field->isEditable()) {
        session.fail(reference + " cannot be typed into");
    }
    if (!session.input().type(*field, line.args[1])) {
        session.fail(reference + " is disabled");
    }
}

}  // namespace host
