/*
 * Clicks the button or check box a line names; findControl has already limited the choice to what
 * is shown.
 */
#include "sessions/Commands.h"

#include "host/PPSPUIControl.h"
#include "kit/appkit/NSButton.h"
#include "kit/appkit/NSPopUpButton.h"
#include "sessions/SessionContext.h"
#include "sessions/ViewFinding.h"

namespace host {

using ComNORVESTAX4MORAV1ProductionPress_Plugin::PPSPUIControl;

void playClickPress(SessionContext& session, const ScriptLine& line) {
    const std::string& reference = line.args[0];
    kit::NSView* view = session.findControl(reference);
    // A print-option control only wraps the real widget, so the click goes to its inner button or,
    // without one, its check box.
    if (auto* control = dynamic_cast<PPSPUIControl*>(view)) {
        if (control->button() != nullptr) {
            view = control->button();
        } else if (control->checkBox() != nullptr) {
            view = control->checkBox();
        } else {
            session.fail(reference + " has no button to press");
        }
    }
    auto* button = dynamic_cast<kit::NSButton*>(view);
    // A pop-up is a kind of button too and would pass the cast; it is turned away here.
    if (button == nullptr || dynamic_cast<kit::NSPopUpButton*>(view) != nullptr) {
        session.fail(reference + " is not a button");
    }
    if (!session.input().click(*button)) {
        session.fail(reference + " is disabled");
    }
}

}  // namespace host
