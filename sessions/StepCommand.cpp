/*
 * Moves a named stepper up or down for a script line, failing if the view is no stepper or is
 * disabled.
 */
#include "sessions/Commands.h"

#include "kit/appkit/NSStepper.h"
#include "sessions/SessionContext.h"
#include "sessions/ViewFinding.h"

namespace host {

// Returns the complaint, or an empty string for a good word; it needs no session.
std::string checkStep(const ScriptLine& line) {
    if (line.args[1] != "up" && line.args[1] != "down") {
        return "a stepper goes up or down, not " + quoted(line.args[1]);
    }
    return {};
}

void playStep(SessionContext& session, const ScriptLine& line) {
    auto* stepper = dynamic_cast<kit::NSStepper*>(session.findControl(line.args[0]));
    if (stepper == nullptr) {
        session.fail(line.args[0] + " is not a stepper");
    }
    // Any word but "up" would step down here, so the line must have passed checkStep.
    bool done = session.input().step(*stepper, line.args[1] == "up");
    if (!done) {
        session.fail(line.args[0] + " is disabled");
    }
}

}  // namespace host
