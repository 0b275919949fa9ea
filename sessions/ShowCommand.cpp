/*
 * Writes the innermost open dialog to the session's report or, when there is none, the whole print
 * panel.
 */
#include "sessions/Commands.h"

#include "host/PrintPanel.h"
#include "kit/appkit/NSWindow.h"
#include "sessions/SessionContext.h"
#include "sessions/ViewFinding.h"
#include "sessions/ViewText.h"

namespace host {

void playShow(SessionContext& session, const ScriptLine&) {
    if (kit::NSWindow* d = session.dialog()) {
        session.report() << describeWindow(*d);
    } else {
        session.report() << describePanel(session.panel());
    }
}

}  // namespace host
