#include "host/script/Commands.h"

#include "host/PrintPanel.h"
#include "host/ScriptSession.h"
#include "host/script/ViewFinding.h"

namespace host {

void playPane(ScriptSession& session, const ScriptLine& line) {
    session.requirePanel("pane");
    const std::string& name = line.args[0];
    std::vector<std::string> names;
    for (const HostPane& pane : session.panel().hostPanes()) {
        names.push_back(pane.name);
        // By its name in the session's language, or by its identifier ("Job").
        if (pane.name == name || pane.view->identifier() == name) {
            session.setShownPane(pane.view.get());
            return;
        }
    }
    names.push_back(session.panel().paneName());
    // "plug-in" names the plug-in's pane whatever its localised name.
    if (name == session.panel().paneName() || name == "plug-in") {
        bool again = session.shownPane() == session.panel().paneView();
        session.setShownPane(session.panel().paneView());
        if (!again && session.panel().pane() != nullptr) {
            // The host tells the pane before each showing.
            session.panel().pane()->willShow();
        }
        return;
    }
    session.fail("no pane " + quoted(name) + " (panes: " + titleList(names) + ")");
}

}  // namespace host
