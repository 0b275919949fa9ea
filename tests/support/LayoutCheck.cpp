/*
 * Walks a tree of views and turns each layout fault it finds into one line of text. A Checker
 * recurses from the root, carrying a path for the message and each view's frame in root
 * coordinates, and appends to a list its caller owns. Sizes wanted come from the views' intrinsic
 * sizes and from measured strings, and table cells are drawn into a recording context and read
 * back. For windows with tab views, walkPages selects pages recursively, runs the whole check once
 * for each combination, drops lines already seen and restores the selection as it unwinds.
 */
#include "tests/support/LayoutCheck.h"

#include <algorithm>
#include <cstdio>
#include <string_view>

#include "kit/appkit/NSBox.h"
#include "kit/appkit/NSButton.h"
#include "kit/appkit/NSComboBox.h"
#include "kit/appkit/NSGraphicsContext.h"
#include "kit/appkit/NSPopUpButton.h"
#include "kit/appkit/NSScrollView.h"
#include "kit/appkit/NSStringDrawing.h"
#include "kit/appkit/NSTabView.h"
#include "kit/appkit/NSTabViewItem.h"
#include "kit/appkit/NSTableColumn.h"
#include "kit/appkit/NSTableView.h"
#include "kit/appkit/NSTextField.h"
#include "kit/appkit/NSWindow.h"
#include "kit/appkit/RecordingGraphicsContext.h"

namespace layout_check {

namespace {

using kit::CGFloat;
using kit::NSRect;
using kit::NSView;

// Half a point either way is rounding, not a fault a person sees.
constexpr CGFloat kTolerance = 0.5;
// The room a tab takes beside its label, and a box's title beside its text.
constexpr CGFloat kTabPadding = 2 * 12;
constexpr CGFloat kBoxTitlePadding = 2 * 8;
// A column's header text keeps the cell's margins.
constexpr CGFloat kHeaderPadding = 2 * 2;

// %g drops trailing zeros and keeps six significant digits, so 12.0 prints as "12" and 12.5 as
// "12.5".
std::string number(CGFloat value) {
    char buffer[32];
    std::snprintf(buffer, sizeof buffer, "%g", static_cast<double>(value));
    return buffer;
}

std::string rectText(const NSRect& r) {
    return number(r.origin.x) + " " + number(r.origin.y) + " " + number(r.size.width) + " " +
           number(r.size.height);
}

std::string quoted(std::string_view text) { return "\"" + std::string(text) + "\""; }

// A short name for a view: its identifier, else its class and its text.
std::string viewName(const NSView& view) {
    if (!view.identifier().empty()) return view.identifier();
    // The order of these casts matters: as in AppKit, a pop-up is also a button and a combo box is
    // also a text field, so the more special class has to be asked first or it would be named as
    // the general one.
    if (const auto* p = dynamic_cast<const kit::NSPopUpButton*>(&view)) {
        return "NSPopUpButton " + quoted(p->titleOfSelectedItem().value_or(""));
    }
    if (const auto* b = dynamic_cast<const kit::NSButton*>(&view)) {
        return "NSButton " + quoted(b->title());
    }
    if (dynamic_cast<const kit::NSComboBox*>(&view) != nullptr) return "NSComboBox";
    if (const auto* f = dynamic_cast<const kit::NSTextField*>(&view)) {
        return "NSTextField " + quoted(f->shownText());
    }
    if (dynamic_cast<const kit::NSTableView*>(&view) != nullptr) return "NSTableView";
    if (dynamic_cast<const kit::NSScrollView*>(&view) != nullptr) return "NSScrollView";
    if (dynamic_cast<const kit::NSTabView*>(&view) != nullptr) return "NSTabView";
    if (dynamic_cast<const kit::NSBox*>(&view) != nullptr) return "NSBox";
    return "view";
}

// One run over a tree. It holds a reference to the caller's list, so that list must outlive it.
class Checker {
  public:
    explicit Checker(std::vector<std::string>& problems) : _problems(problems) {}

    // Checks the view's own text, then its shown subviews one by one, each against the bounds,
    // against its later siblings and then, by recursion, inside. `inRoot` is this view's rectangle
    // in root coordinates and serves the messages and the conversion of the subviews' frames; the
    // comparisons themselves use local frames.
    void check(const NSView& view, const std::string& path, const NSRect& inRoot) {
        checkText(view, path, inRoot);
        const auto* scroll = dynamic_cast<const kit::NSScrollView*>(&view);
        std::vector<const NSView*> shown;
        for (const NSView* sub : view.subviews()) {
            if (sub != nullptr && !sub->isHidden()) shown.push_back(sub);
        }
        // A subview's frame and its superview's bounds share one coordinate system, so this
        // comparison needs no conversion and is the same whether the view is flipped or not.
        const NSRect bounds = view.bounds();
        for (std::size_t i = 0; i < shown.size(); ++i) {
            const NSView& sub = *shown[i];
            const NSRect subInRoot = toRoot(view, sub.frame(), inRoot);
            const std::string subPath = path + " > " + viewName(sub);
            const bool scrolls = scroll != nullptr && &sub == scroll->documentView();
            if (!scrolls && !within(sub.frame(), bounds)) {
                report(subPath, subInRoot,
                       "reaches outside " + viewName(view) + " (" + rectText(bounds) + ")");
            }
            // Starting at i + 1 visits each pair once, so an overlap is reported under the earlier
            // sibling and names the later one. A common area of 5 x 20 is reported as "by 5 x 20";
            // siblings that share a strip 0.5 wide pass, because both sides must exceed the
            // tolerance.
            for (std::size_t j = i + 1; j < shown.size(); ++j) {
                const NSRect common = kit::NSIntersectionRect(sub.frame(), shown[j]->frame());
                if (common.size.width > kTolerance && common.size.height > kTolerance) {
                    report(subPath, subInRoot,
                           "overlaps " + viewName(*shown[j]) + " (" +
                               rectText(toRoot(view, shown[j]->frame(), inRoot)) + ") by " +
                               number(common.size.width) + " x " + number(common.size.height));
                }
            }
            if (scrolls) checkColumnsInScrollView(*scroll, sub, subPath, subInRoot);
            check(sub, subPath, subInRoot);
        }
    }

  private:
    // Every edge gets the tolerance for itself: with bounds 0 0 200 100, a right edge at 200.5 is
    // inside and one at 200.6 is outside.
    static bool within(const NSRect& frame, const NSRect& bounds) {
        return frame.origin.x >= bounds.origin.x - kTolerance &&
               frame.origin.y >= bounds.origin.y - kTolerance &&
               kit::NSMaxX(frame) <= kit::NSMaxX(bounds) + kTolerance &&
               frame.origin.y + frame.size.height <=
                   bounds.origin.y + bounds.size.height + kTolerance;
    }

    // A subview's frame in the root's coordinates, the superview's own frame there given.
    static NSRect toRoot(const NSView& superview, const NSRect& frame, const NSRect& superInRoot) {
        // Root coordinates run upwards here, so a flipped superview's y is measured back from its
        // top. With a superview at y 20 and 100 high, a frame at y 5 and 20 high lands at 20 + 100
        // - 5 - 20 = 95 when flipped, and at 25 when not.
        NSRect r = frame;
        r.origin.x += superInRoot.origin.x;
        if (superview.isFlipped()) {
            r.origin.y =
                superInRoot.origin.y + superInRoot.size.height - frame.origin.y - frame.size.height;
        } else {
            r.origin.y += superInRoot.origin.y;
        }
        return r;
    }

    // The finished line is also what walkPages compares to find repeats, so the same fault must
    // give the same text on each page; anything that varies by page belongs in the prefix added
    // there.
    void report(const std::string& path, const NSRect& inRoot, const std::string& what) {
        _problems.push_back(path + " [" + rectText(inRoot) + "]: " + what);
    }

    void tooNarrow(const std::string& path, const NSRect& inRoot, std::string_view text,
                   CGFloat needed, CGFloat room) {
        report(path, inRoot,
               "text " + quoted(text) + " needs " + number(needed) + ", has " + number(room));
    }

    void checkText(const NSView& view, const std::string& path, const NSRect& inRoot) {
        // A combo box counts as a text field too, but it must not leave here even when it is
        // editable, since its list items still have to fit.
        const auto* field = dynamic_cast<const kit::NSTextField*>(&view);
        if (field != nullptr && dynamic_cast<const kit::NSComboBox*>(&view) == nullptr &&
            field->isEditable()) {
            return;  // the user's text scrolls in the field
        }
        const kit::NSSize needed = view.intrinsicContentSize();
        const kit::NSSize room = view.frame().size;
        // A view without an intrinsic width has nothing to compare. The allowance for shortened
        // text covers the width alone; the height below is checked for such a field as well.
        if (needed.width != kit::NSViewNoIntrinsicMetric &&
            needed.width > room.width + kTolerance &&
            !(field != nullptr && showsShortenedWithWholeText(*field))) {
            tooNarrow(path, inRoot, widestText(view), needed.width, room.width);
        }
        if (needed.height != kit::NSViewNoIntrinsicMetric &&
            needed.height > room.height + kTolerance) {
            report(path, inRoot,
                   "text " + quoted(widestText(view)) + " needs " + number(needed.height) +
                       " high, has " + number(room.height));
        }
        if (const auto* tabs = dynamic_cast<const kit::NSTabView*>(&view))
            checkTabs(*tabs, path, inRoot);
        // A box's title is measured here on its own, with size 0 standing for the standard system
        // font size. A title 60 wide needs 60 + 16 = 76, so a box 75.5 wide passes and one 75 wide
        // is reported.
        if (const auto* box = dynamic_cast<const kit::NSBox*>(&view);
            box && !box->title().empty()) {
            const CGFloat width =
                kit::NSStringDrawing::sizeWithFont(box->title(), kit::NSFont::systemFontOfSize(0))
                    .width +
                kBoxTitlePadding;
            if (width > room.width + kTolerance)
                tooNarrow(path, inRoot, box->title(), width, room.width);
        }
        if (const auto* table = dynamic_cast<const kit::NSTableView*>(&view)) {
            checkTable(*table, path, inRoot);
        }
    }

    // A text that cannot be edited and is wider than its field may show shortened, when the
    // field says so with an ellipsis and the whole text can still be read as its tool tip.
    static bool showsShortenedWithWholeText(const kit::NSTextField& field) {
        // All three conditions are needed: a truncating mode draws the ellipsis, a wrapping field
        // is judged by its lines instead, and the tool tip must equal the shown text exactly, so a
        // tool tip that merely describes the field does not excuse it.
        const kit::NSLineBreakMode mode = field.lineBreakMode();
        const bool ellipsis = mode == kit::NSLineBreakByTruncatingHead ||
                              mode == kit::NSLineBreakByTruncatingMiddle ||
                              mode == kit::NSLineBreakByTruncatingTail;
        return ellipsis && !field.wraps() && field.toolTip() == field.shownText();
    }

    // The text of a view that asks for the most room, for the message.
    static std::string widestText(const NSView& view) {
        // The system font is used to choose which text to quote, whatever font the view has. It
        // has no part in the verdict, which the caller has already reached from the intrinsic
        // size.
        const kit::NSFont font = kit::NSFont::systemFontOfSize(0);
        auto widest = [&](const std::vector<std::string>& texts) {
            std::string best;
            // Starting below zero lets even a text of no width be taken. On a tie the earlier text
            // stays, and an empty list gives "".
            CGFloat bestWidth = -1;
            for (const std::string& t : texts) {
                const CGFloat w = kit::NSStringDrawing::sizeWithFont(t, font).width;
                if (w > bestWidth) {
                    bestWidth = w;
                    best = t;
                }
            }
            return best;
        };
        if (const auto* p = dynamic_cast<const kit::NSPopUpButton*>(&view)) {
            return widest(p->itemTitles());
        }
        if (const auto* b = dynamic_cast<const kit::NSButton*>(&view)) return b->title();
        if (const auto* c = dynamic_cast<const kit::NSComboBox*>(&view)) {
            // The text now in the box need not be one of its items, so it competes with them.
            std::vector<std::string> texts{c->shownText()};
            for (const kit::ObjectValue& item : c->objectValues())
                texts.push_back(item.stringValue());
            return widest(texts);
        }
        if (const auto* f = dynamic_cast<const kit::NSTextField*>(&view)) return f->shownText();
        return {};
    }

    // Tabs at the top or bottom stand in a row, so their widths add up; other types are left out.
    // Labels 50, 60 and 70 wide need 180 + 3 * 24 = 252, which is reported for a tab view 250
    // wide. The message quotes the labels joined with " | ".
    void checkTabs(const kit::NSTabView& tabs, const std::string& path, const NSRect& inRoot) {
        const kit::NSTabViewType type = tabs.tabViewType();
        if (type != kit::NSTopTabsBezelBorder && type != kit::NSBottomTabsBezelBorder) return;
        CGFloat width = 0;
        std::string labels;
        for (const kit::NSTabViewItem* item : tabs.tabViewItems()) {
            width +=
                kit::NSStringDrawing::sizeWithFont(item->label(), kit::NSFont::systemFontOfSize(0))
                    .width +
                kTabPadding;
            labels += (labels.empty() ? "" : " | ") + item->label();
        }
        if (width > tabs.frame().size.width + kTolerance) {
            tooNarrow(path, inRoot, labels, width, tabs.frame().size.width);
        }
    }

    // Called for the document view, which is excused from the bounds check: without a horizontal
    // scroller, columns past the edge cannot be reached. Each shown column adds its width and one
    // spacing, so two columns of 120 with a spacing of 3 need 246. Document views that are not
    // tables are left alone.
    void checkColumnsInScrollView(const kit::NSScrollView& scroll, const NSView& document,
                                  const std::string& path, const NSRect& inRoot) {
        const auto* table = dynamic_cast<const kit::NSTableView*>(&document);
        if (table == nullptr || scroll.hasHorizontalScroller()) return;
        CGFloat right = 0;
        for (const kit::NSTableColumn* column : table->tableColumns()) {
            if (!column->isHidden()) right += column->width() + table->intercellSpacing().width;
        }
        if (right > scroll.frame().size.width + kTolerance) {
            report(path, inRoot,
                   "columns need " + number(right) + ", the scroll view has " +
                       number(scroll.frame().size.width) + " and no horizontal scroller");
        }
    }

    // Compares the column titles with their columns first, then draws each row and compares the
    // recorded texts with the rectangles they were drawn in. This way the texts and fonts judged
    // are those the table really draws.
    void checkTable(const kit::NSTableView& constTable, const std::string& path,
                    const NSRect& inRoot) {
        auto& table = const_cast<kit::NSTableView&>(constTable);  // drawing is not const
        const std::vector<kit::NSTableColumn*> columns = table.tableColumns();
        for (const kit::NSTableColumn* column : columns) {
            if (column->isHidden() || column->title().empty()) continue;
            const CGFloat width =
                kit::NSStringDrawing::sizeWithFont(column->title(), column->headerCell()->font())
                    .width +
                kHeaderPadding;
            if (width > column->width() + kTolerance) {
                tooNarrow(path + " column " + column->identifier(), inRoot, column->title(), width,
                          column->width());
            }
        }
        // Every row as it would draw once scrolled to, each cell's text against its cell.
        kit::RecordingGraphicsContext recording;
        // The current context is shared state and `recording` is a local, so the previous context
        // must be back in place before this method ends; otherwise later drawing would go to an
        // object that is gone.
        kit::NSGraphicsContext* previous = kit::NSGraphicsContext::currentContext();
        kit::NSGraphicsContext::setCurrentContext(&recording);
        for (kit::NSInteger row = 0; row < table.numberOfRows(); ++row) {
            table.drawRow(row, table.rectOfRow(row));
        }
        kit::NSGraphicsContext::setCurrentContext(previous);
        std::vector<std::string> seen;
        for (const auto& op : recording.texts()) {
            const CGFloat width = op.attributedText.size().width;
            if (width <= op.rect.size.width + kTolerance) continue;
            // A recorded text does not say which column it came from, so it is found by its x. Row
            // 0 serves for all rows because columns keep their x from row to row, and it exists
            // whenever a text was recorded. The loop does not stop at a match: with cells meeting
            // at 100, a text at 99.7 fits both within the tolerance and is given to the later
            // column. "?" stays when no cell matches.
            std::string column = "?";
            for (kit::NSInteger c = 0; c < static_cast<kit::NSInteger>(columns.size()); ++c) {
                const NSRect cell = table.frameOfCellAtColumn(c, 0);
                if (op.rect.origin.x >= cell.origin.x - kTolerance &&
                    op.rect.origin.x < kit::NSMaxX(cell)) {
                    column = columns[static_cast<std::size_t>(c)]->identifier();
                }
            }
            // One line per column and text is enough to see the fault.
            const std::string key = column + "\n" + op.text;
            if (std::find(seen.begin(), seen.end(), key) != seen.end()) continue;
            seen.push_back(key);
            tooNarrow(path + " column " + column + " cell", inRoot, op.text, width,
                      op.rect.size.width);
        }
    }

    std::vector<std::string>& _problems;
};

}  // namespace

// The root stands at its own bounds, so reported positions are relative to it. Its own text is
// checked, but having no superview here it is not checked for reaching outside.
std::vector<std::string> layoutProblems(const kit::NSView& root, const std::string& rootName) {
    std::vector<std::string> problems;
    if (root.isHidden()) return problems;
    Checker(problems).check(root, rootName, root.bounds());
    return problems;
}

std::vector<std::string> layoutProblems(const kit::NSWindow& window) {
    // An identifier wins over the title, and the name becomes the start of each path. A window
    // without a content view has no problems.
    const std::string name = window.identifier().empty() ? window.title() : window.identifier();
    if (window.contentView() == nullptr) return {};
    return layoutProblems(*window.contentView(), name);
}

namespace {

// Gathers the outermost tab views below a view, in subview order; given a tab view, it yields that
// one alone. Hidden branches are left out, so the result depends on which pages are selected at
// the time of the call.
void collectTabViews(NSView& view, std::vector<kit::NSTabView*>& out) {
    if (view.isHidden()) return;
    if (auto* tabs = dynamic_cast<kit::NSTabView*>(&view)) {
        out.push_back(tabs);
        return;  // its pages are walked one by one
    }
    for (NSView* sub : view.subviews()) collectTabViews(*sub, out);
}

// Selects each page of the first tab view under `below` and goes on below that page and with
// the tab views that remain; checks the root once every tab view shows a page.
void walkPages(NSView& root, const std::string& rootName, std::vector<NSView*> pending,
               const std::string& where, std::vector<std::string>& seen,
               std::vector<std::string>& problems) {
    // `pending` holds views whose trees may still contain unvisited tab views. The loop takes them
    // from the back until one yields some; the first of these is handled now and the others go
    // back as work for later. Two tab views side by side with 2 and 3 pages therefore lead to 2 *
    // 3 = 6 checks of the root.
    std::vector<kit::NSTabView*> tabViews;
    while (!pending.empty() && tabViews.empty()) {
        NSView* next = pending.back();
        pending.pop_back();
        collectTabViews(*next, tabViews);
        for (std::size_t i = 1; i < tabViews.size(); ++i) pending.push_back(tabViews[i]);
    }
    if (tabViews.empty()) {
        // `seen` keeps the bare lines and `problems` the lines with page labels. Comparing the
        // labelled lines would report a fault outside the tabs again for each page.
        for (const std::string& p : layoutProblems(root, rootName)) {
            if (std::find(seen.begin(), seen.end(), p) != seen.end()) continue;
            seen.push_back(p);
            problems.push_back(where.empty() ? p : where + ": " + p);
        }
        return;
    }
    kit::NSTabView* tabs = tabViews.front();
    // Restored at the end of this call. Inner calls put back their own tab views first, while the
    // page that contains them is still selected.
    const kit::NSInteger before = tabs->indexOfSelectedTabViewItem();
    for (kit::NSInteger i = 0; i < tabs->numberOfTabViewItems(); ++i) {
        // Selection comes before the recursion, because both the search for nested tab views and
        // the check itself look at what shows.
        tabs->selectTabViewItemAtIndex(i);
        kit::NSTabViewItem* item = tabs->tabViewItemAtIndex(i);
        // Each page starts from its own copy of the remaining work. Its view goes last and so is
        // taken first, which puts nested labels straight after their parent's: "outer / inner /
        // sibling". A page without a view is still checked.
        std::vector<NSView*> next = pending;
        if (item->view() != nullptr) next.push_back(item->view());
        walkPages(root, rootName, next,
                  where.empty() ? item->label() : where + " / " + item->label(), seen, problems);
    }
    if (before >= 0) tabs->selectTabViewItemAtIndex(before);
}

}  // namespace

std::vector<std::string> layoutProblemsOnEveryPage(kit::NSView& root, const std::string& rootName) {
    std::vector<std::string> seen, problems;
    // Without a tab view this is a single check of the root, and the lines carry no label.
    walkPages(root, rootName, {&root}, "", seen, problems);
    return problems;
}

std::string describe(const std::vector<std::string>& problems) {
    std::string text;
    for (const std::string& p : problems) text += p + "\n";
    return text;
}

}  // namespace layout_check
