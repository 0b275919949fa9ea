#pragma once

// Finding, among the views of a pane or dialog, what a script line names, and writing names
// the way the session's messages show them.

#include <string>
#include <vector>

namespace kit {
class NSView;
class NSWindow;
}  // namespace kit

namespace host {

std::string quoted(const std::string& s);
// "a", "b" — or "none" for no titles.
std::string titleList(const std::vector<std::string>& titles);
// A window as messages name it: its title, and its identifier in brackets.
std::string windowName(const kit::NSWindow& window);
// The text of the window's text field with the identifier; empty when there is none.
std::string fieldText(kit::NSWindow& window, const char* identifier);
bool isAlert(const kit::NSWindow& window);
// Digits only, few enough to be a row or item number.
bool isRowNumber(const std::string& s);

// The views a person can see under a view, in order: hidden views and their contents are
// left out, and a tab view shows only its selected page.
void shownViews(kit::NSView* view, std::vector<kit::NSView*>& out);
// Every view under a view, every page of a tab view included.
void allViews(kit::NSView* view, std::vector<kit::NSView*>& out);
// The first of the views that the reference names (sessions/README.md):
// "#tag", "@identifier", a print-option control's keyword or shown title, a button's title,
// else an identifier. Nothing for an empty reference.
kit::NSView* byReference(const std::vector<kit::NSView*>& views, const std::string& reference);

}  // namespace host
