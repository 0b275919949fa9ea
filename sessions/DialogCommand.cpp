/*
 * Checks that the expected dialog is the innermost one open, and changes nothing.
 */
#include "sessions/Commands.h"

#include "kit/appkit/NSWindow.h"
#include "sessions/SessionContext.h"
#include "sessions/ViewFinding.h"

namespace host {

void playDialog(SessionContext& session, const ScriptLine& line) {
    kit::NSWindow* d = session.dialog();
    if (d == nullptr) {
        session.fail("no dialog is open; expected " + quoted(line.args[0]));
    }
    // Either name will do, so a script can use the identifier where titles are translated.
    if (d->title() != line.args[0] && d->identifier() != line.args[0]) {
        session.fail("the dialog open is " + windowName(*d) + ", not " + quoted(line.args[0]));
    }
}

}  // namespace host
