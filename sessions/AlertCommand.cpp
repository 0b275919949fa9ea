/*
 * Answers the open alert by clicking one of its shown buttons through the session's input, or
 * fails with the list of buttons there are.
 */
#include "sessions/Commands.h"

#include "kit/appkit/NSAlertPanel.h"
#include "kit/appkit/NSButton.h"
#include "kit/appkit/NSWindow.h"
#include "sessions/SessionContext.h"
#include "sessions/ViewFinding.h"

namespace host {

void playAlert(SessionContext& session, const ScriptLine& line) {
    kit::NSWindow* d = session.dialog();
    if (d == nullptr || !isAlert(*d)) {
        session.fail("no alert is open" + (d ? "; " + windowName(*d) + " is" : std::string()));
    }
    std::vector<kit::NSView*> views;
    shownViews(d->contentView(), views);
    std::vector<std::string> titles;
    for (kit::NSView* v : views) {
        auto* button = dynamic_cast<kit::NSButton*>(v);
        if (button == nullptr) {
            continue;
        }
        titles.push_back(button->title());
        // Without a word the tag decides, so a bare "alert" does not depend on the language of the
        // titles; with one, the title must match exactly, case included.
        bool wanted = line.args.empty() ? button->tag() == kit::NSAlertDefaultReturn
                                        : button->title() == line.args[0];
        if (wanted) {
            session.input().click(*button);
            return;
        }
    }
    session.fail("the alert has no button " + (line.args.empty() ? "" : quoted(line.args[0])) +
                 " (buttons: " + titleList(titles) + ")");
}

}  // namespace host
