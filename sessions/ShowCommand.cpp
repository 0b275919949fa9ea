#include "sessions/Commands.h"

#include "sessions/PanelPrinter.h"
#include "host/PrintPanel.h"
#include "sessions/SessionContext.h"
#include "sessions/ViewFinding.h"
#include "kit/appkit/NSWindow.h"

namespace host {

void playShow(SessionContext& session, const ScriptLine&) {
    if (kit::NSWindow* d = session.dialog()) {
        session.report() << describeWindow(*d);
    } else {
        session.report() << describePanel(session.panel());
    }
}

}  // namespace host
