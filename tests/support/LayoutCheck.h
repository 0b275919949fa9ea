#pragma once

#include <string>
#include <vector>

namespace kit {
class NSView;
class NSWindow;
}  // namespace kit

namespace layout_check {

// What a person would see wrong in a window as it stands now: views drawn over each other,
// views cut off by their window or their superview, and texts that do not fit their room.
//
// Only what shows is looked at: hidden views and the views under them are skipped, a tab view
// shows its selected page only. The rules:
//
// - overlap: two shown subviews of one view cover a common area (more than half a point each
//   way);
// - outside: a shown view reaches past its superview's bounds (the document view of a scroll
//   view excepted: it scrolls); a table's shown columns reach past its scroll view when it
//   has no horizontal scroller;
// - text: a view needs more room than its frame gives (`intrinsicContentSize`: label and field
//   texts, button titles, every item of a pop-up or combo box, the wrapped lines of a wrapping
//   field), a tab view's labels need more than its width, a box's title more than the box, a
//   table column's title more than the column, or a table cell's text more than its cell (every
//   row is drawn, scrolled or not). Texts in fields the user types into scroll there and are
//   not looked at. A field the user cannot edit may show a longer text shortened, when it does
//   so with an ellipsis (its line break mode truncates) and its tool tip is the whole text;
//   else its text must fit as a label's does.
//
// Text is measured through kit::NSStringDrawing, so a front end that installs its fonts'
// measure checks the same windows with its own fonts.
//
// Each problem is one line naming the view by its path from the root (identifiers, else class
// and text) and its frame in the root's coordinates.
std::vector<std::string> layoutProblems(const kit::NSView& root, const std::string& rootName);
// A window's content view, named by the window's identifier.
std::vector<std::string> layoutProblems(const kit::NSWindow& window);

// The same for every page a person can bring up: every page of every tab view under the root
// is selected in turn (nested tab views through all their combinations) and the root checked
// with it; each selection is put back afterwards. A problem seen on several pages is reported
// once, with the first page's labels ("Color Management / CMYK: ...").
std::vector<std::string> layoutProblemsOnEveryPage(kit::NSView& root, const std::string& rootName);

// The problems, one a line, for a test's failure message; "" when there are none.
std::string describe(const std::vector<std::string>& problems);

}  // namespace layout_check
