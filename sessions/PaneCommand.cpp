#include "sessions/Commands.h"

#include "host/PrintPanel.h"
#include "sessions/ControlInput.h"
#include "sessions/SessionContext.h"
#include "sessions/ViewFinding.h"

namespace host {

void playPane(SessionContext& session, const ScriptLine& line) {
    session.requirePanel("pane");
    const std::string& name = line.args[0];
    std::vector<PrintPanel::PaneEntry> panes = session.panel().panes();
    std::vector<std::string> names;
    for (std::size_t i = 0; i < panes.size(); ++i) {
        names.push_back(panes[i].name);
        bool plugIn = panes[i].view == session.panel().paneView();
        // By its name in the session's language, or by its identifier ("Job"); "plug-in"
        // names the plug-in's pane whatever its localised name.
        bool named = panes[i].name == name ||
                     (plugIn ? name == "plug-in" : panes[i].view->identifier() == name);
        if (named) {
            kit::NSView* view = panes[i].view;
            session.input().choosePane(static_cast<int>(i),
                                       [&session, view] { session.panel().showPane(view); });
            return;
        }
    }
    session.fail("no pane " + quoted(name) + " (panes: " + titleList(names) + ")");
}

}  // namespace host
