/*
 * Writes a description of the session's dialog to the report or, when no dialog is there, of its
 * panel; arguments are ignored.
 */
#include "host/script/Commands.h"

#include "host/PanelPrinter.h"
#include "host/PrintPanel.h"
#include "host/ScriptSession.h"
#include "host/script/ViewFinding.h"
#include "kit/appkit/NSWindow.h"

namespace host {

void playShow(ScriptSession& session, const ScriptLine&) {
    if (kit::NSWindow* d = session.dialog()) {
        session.report() << describeWindow(*d);
    } else {
        session.report() << describePanel(session.panel());
    }
}

}  // namespace host
