/*
 * Plays both "ok" and "cancel" by finding the matching button in the innermost dialog and clicking
 * it. Alerts are matched by button tag, other dialogs by button title, since only the alert's
 * buttons are looked up by a fixed role here.
 */
#include "sessions/Commands.h"

#include "host/PrintPanel.h"
#include "kit/appkit/NSAlertPanel.h"
#include "kit/appkit/NSButton.h"
#include "kit/appkit/NSPopUpButton.h"
#include "kit/appkit/NSWindow.h"
#include "sessions/SessionContext.h"
#include "sessions/ViewFinding.h"

namespace host {

void playOkCancel(SessionContext& session, const ScriptLine& line) {
    const bool ok = line.command == "ok";
    kit::NSWindow* d = session.dialog();
    if (d == nullptr) {
        session.fail(std::string("no dialog is open to ") + (ok ? "confirm" : "cancel"));
    }
    std::vector<kit::NSView*> views;
    shownViews(d->contentView(), views);
    std::vector<std::string> candidates;
    if (isAlert(*d)) {
        kit::NSInteger tag = ok ? kit::NSAlertDefaultReturn : kit::NSAlertAlternateReturn;
        for (kit::NSView* v : views) {
            auto* button = dynamic_cast<kit::NSButton*>(v);
            if (button != nullptr && button->tag() == tag) {
                session.input().click(*button);
                return;
            }
        }
        session.fail(std::string("the alert has no ") + (ok ? "default" : "alternate") + " button");
    }
    const char* key = ok ? "LABEL_OK" : "LABEL_CANCEL";
    // The plug-in's own wording is tried first, the plain English title after it.
    if (kit::NSBundle* bundle = session.panel().bundle()) {
        candidates.push_back(bundle->localizedStringForKey(key, "", ""));
    }
    candidates.push_back(ok ? "OK" : "Cancel");
    // Titles form the outer loop, so a button with the localized title wins over an "OK" or
    // "Cancel" that comes earlier among the views.
    for (const std::string& title : candidates) {
        for (kit::NSView* v : views) {
            auto* button = dynamic_cast<kit::NSButton*>(v);
            // Pop-ups are buttons by type as well; one whose title happens to match must not be
            // clicked.
            if (button != nullptr && dynamic_cast<kit::NSPopUpButton*>(v) == nullptr &&
                button->title() == title) {
                if (!session.input().click(*button)) {
                    session.fail(quoted(title) + " is disabled");
                }
                return;
            }
        }
    }
    session.fail(windowName(*d) + " has no button " + titleList(candidates));
}

}  // namespace host
