/*
 * Clicks the tab that a line names by title or by "@identifier". Two kinds of view can be tabs:
 * buttons that hold a state, tried first, and the items of tab views that draw their tabs. Both
 * searches run over the context's shown views, and the first match ends the command, even by
 * failing when it cannot be clicked. Titles met on the way are gathered for the message that no
 * tab matched.
 */
#include "sessions/Commands.h"

#include <optional>

#include "kit/appkit/NSButton.h"
#include "kit/appkit/NSTabView.h"
#include "kit/appkit/NSTabViewItem.h"
#include "sessions/SessionContext.h"
#include "sessions/ViewFinding.h"

namespace host {

void playTab(SessionContext& session, const ScriptLine& line) {
    const std::string& title = line.args[0];
    // "@name" names a tab by its identifier, whatever the language of its title.
    std::optional<std::string> identifier;
    // A lone "@" has no identifier after it and stays a title; "@main" looks for the identifier
    // main.
    if (title.size() > 1 && title[0] == '@') {
        identifier = title.substr(1);
    }
    std::vector<kit::NSView*> views;
    // With no context view the list stays empty, and the line fails at the end with "tabs: none".
    if (session.contextView() != nullptr) {
        shownViews(session.contextView(), views);
    }
    std::vector<std::string> tabs;
    for (kit::NSView* v : views) {
        auto* button = dynamic_cast<kit::NSButton*>(v);
        // Buttons that stay pressed serve as tabs where a tab view draws none.
        if (button != nullptr && (button->buttonType() == kit::NSButtonTypePushOnPushOff ||
                                  button->buttonType() == kit::NSButtonTypeToggle ||
                                  button->buttonType() == kit::NSButtonTypeOnOff ||
                                  button->buttonType() == kit::NSButtonTypeRadio)) {
            tabs.push_back(button->title());
            // One of the two is compared, never both, so an "@" line does not match a button by
            // its title.
            if (identifier ? button->identifier() == *identifier : button->title() == title) {
                if (!session.input().click(*button)) {
                    session.fail("the tab " + quoted(title) + " is disabled");
                }
                return;
            }
        }
    }
    for (kit::NSView* v : views) {
        if (auto* tabView = dynamic_cast<kit::NSTabView*>(v)) {
            if (tabView->tabViewType() == kit::NSNoTabsNoBorder ||
                tabView->tabViewType() == kit::NSNoTabsBezelBorder ||
                tabView->tabViewType() == kit::NSNoTabsLineBorder) {
                continue;  // its tabs are not drawn; its buttons serve as tabs
            }
            std::vector<kit::NSTabViewItem*> items = tabView->tabViewItems();
            for (std::size_t i = 0; i < items.size(); ++i) {
                tabs.push_back(items[i]->label());
                if (identifier ? items[i]->identifier() == *identifier
                               : items[i]->label() == title) {
                    // The index counts the tab view's items from 0, in the order of
                    // tabViewItems().
                    if (!session.input().clickTab(*tabView, static_cast<kit::NSInteger>(i))) {
                        session.fail("the tab " + quoted(title) + " cannot be clicked");
                    }
                    return;
                }
            }
        }
    }
    session.fail("no tab " + quoted(title) + " in " + session.contextName() +
                 " (tabs: " + titleList(tabs) + ")");
}

}  // namespace host
