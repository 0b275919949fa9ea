/*
 * Shows rows from a data source in owned columns, and tracks which rows are selected. The row
 * count is cached: numberOfRows asks for it when it isn't known, and reloadData always asks again.
 * Every selection change goes through setSelection, which redraws and tells the delegate only if
 * the set differs. Layout, scrolling and drawing share one row pitch, row height plus vertical
 * spacing, so these must agree on it. Drawing first sizes the table with tile, then paints
 * highlights and the cells over them.
 */
#include "kit/appkit/NSTableView.h"

#include <algorithm>
#include <cmath>

#include "kit/appkit/NSGraphicsContext.h"
#include "kit/appkit/NSScrollView.h"
#include "kit/appkit/NSWindow.h"
#include "kit/foundation/Exception.h"

namespace kit {

NSTableView::NSTableView(NSRect frame) : NSControl(frame) {}

NSTableView::~NSTableView() { _columns.clear(); }

NSTableColumn* NSTableView::addTableColumn(std::unique_ptr<NSTableColumn> column) {
    if (!column) return nullptr;
    column->_tableView = this;
    _columns.push_back(std::move(column));
    noteChanged();
    return _columns.back().get();
}

// Ownership passes to the caller and the column's link to the table is cleared; a column that
// isn't in this table gives nullptr.
std::unique_ptr<NSTableColumn> NSTableView::removeTableColumn(NSTableColumn* column) {
    auto it = std::find_if(_columns.begin(), _columns.end(),
                           [column](const auto& c) { return c.get() == column; });
    if (it == _columns.end()) return nullptr;
    std::unique_ptr<NSTableColumn> taken = std::move(*it);
    _columns.erase(it);
    taken->_tableView = nullptr;
    noteChanged();
    return taken;
}

std::vector<NSTableColumn*> NSTableView::tableColumns() const {
    std::vector<NSTableColumn*> columns;
    for (const auto& c : _columns) columns.push_back(c.get());
    return columns;
}

NSTableColumn* NSTableView::tableColumnWithIdentifier(const std::string& identifier) const {
    NSInteger index = columnWithIdentifier(identifier);
    return index == NSNotFoundIndex ? nullptr : _columns[static_cast<std::size_t>(index)].get();
}

// The first column wins when identifiers repeat.
NSInteger NSTableView::columnWithIdentifier(const std::string& identifier) const {
    for (std::size_t i = 0; i < _columns.size(); ++i) {
        if (_columns[i]->identifier() == identifier) return static_cast<NSInteger>(i);
    }
    return NSNotFoundIndex;
}

void NSTableView::setDataSource(NSTableViewDataSource* dataSource) {
    _dataSource = dataSource;
    // Only marks the count as stale; the new source is asked by the next numberOfRows or
    // reloadData.
    _rowsKnown = false;
    noteChanged();
}

// Const because it only fills the mutable cache. No data source, or a negative answer, counts as 0
// rows.
void NSTableView::countRows() const {
    NSInteger rows = _dataSource != nullptr
                         ? _dataSource->numberOfRowsInTableView(const_cast<NSTableView*>(this))
                         : 0;
    _numberOfRows = std::max<NSInteger>(0, rows);
    _rowsKnown = true;
}

NSInteger NSTableView::numberOfRows() const {
    if (!_rowsKnown) countRows();
    return _numberOfRows;
}

// The count comes first, since both tile and the trimming of the selection depend on it. With rows
// {1, 4, 7} selected, 7 the latest, a reload to 5 rows keeps {1, 4} and makes 4 the latest.
void NSTableView::reloadData() {
    countRows();
    tile();
    std::set<NSInteger> kept;
    for (NSInteger row : _selection) {
        if (row < _numberOfRows) kept.insert(row);
    }
    NSInteger last = kept.count(_lastSelected) != 0 ? _lastSelected
                     : kept.empty()                 ? NSNotFoundIndex
                                                    : *kept.rbegin();
    setSelection(std::move(kept), last);
    // Needed even when the selection is unchanged, because the cell values may differ.
    setNeedsDisplay(true);
}

void NSTableView::noteNumberOfRowsChanged() { reloadData(); }

void NSTableView::tile() {
    auto* scroll = dynamic_cast<NSScrollView*>(superview());
    if (scroll == nullptr || scroll->documentView() != this) return;
    // At the default pitch of 19, 10 rows need 190; in a scroll view showing 300 the table becomes
    // 300 high.
    CGFloat height = static_cast<CGFloat>(numberOfRows()) * (_rowHeight + _spacing.height);
    setFrameSize(NSMakeSize(frame().size.width, std::max(height, scroll->contentSize().height)));
    // The scroll position stays within the new height.
    scroll->scrollToPoint(scroll->documentVisibleRect().origin);
}

NSInteger NSTableView::selectedRow() const {
    if (_selection.empty()) return NSNotFoundIndex;
    if (_selection.count(_lastSelected) != 0) return _lastSelected;
    return *_selection.rbegin();
}

void NSTableView::selectRow(NSInteger row, bool byExtendingSelection) {
    selectRowIndexes({row}, byExtendingSelection);
}

// All rows are checked before anything changes, so a throw leaves the selection intact. An empty
// set clears the selection, or does nothing when extending.
void NSTableView::selectRowIndexes(const std::set<NSInteger>& rows, bool byExtendingSelection) {
    NSInteger count = numberOfRows();
    for (NSInteger row : rows) {
        if (row < 0 || row >= count) {
            throw NSRangeException("-[NSTableView selectRowIndexes:byExtendingSelection:]: row " +
                                   std::to_string(row) + " beyond bounds of " +
                                   std::to_string(count) + " rows");
        }
    }
    if (rows.empty()) {
        if (!byExtendingSelection) setSelection({}, NSNotFoundIndex);
        return;
    }
    std::set<NSInteger> selection;
    if (_allowsMultipleSelection) {
        selection = byExtendingSelection ? _selection : std::set<NSInteger>{};
        selection.insert(rows.begin(), rows.end());
    } else {
        // One row at most: the last of those asked for.
        selection = {*rows.rbegin()};
    }
    // The latest row is the highest of those passed in, not of the merged set: extending {2, 8}
    // with {3, 5} makes 5 the latest.
    setSelection(std::move(selection), *rows.rbegin());
}

void NSTableView::deselectRow(NSInteger row) {
    if (_selection.count(row) == 0) return;
    std::set<NSInteger> selection = _selection;
    selection.erase(row);
    // When the latest row is the one removed, the highest remaining row takes its place.
    NSInteger last = row == _lastSelected
                         ? (selection.empty() ? NSNotFoundIndex : *selection.rbegin())
                         : _lastSelected;
    setSelection(std::move(selection), last);
}

void NSTableView::deselectAll(NSObject* /*sender*/) { setSelection({}, NSNotFoundIndex); }

// The latest row is stored even when the set is the same, and then nobody is told. The delegate is
// called last, so it reads the new selection.
void NSTableView::setSelection(std::set<NSInteger> selection, NSInteger last) {
    _lastSelected = last;
    if (selection == _selection) return;
    _selection = std::move(selection);
    setNeedsDisplay(true);
    notifySelectionChanged();
}

void NSTableView::notifySelectionChanged() {
    if (_delegate == nullptr) return;
    _delegate->tableViewSelectionDidChange(
        NSNotification(NSTableViewSelectionDidChangeNotification, this, std::nullopt));
}

// The row isn't checked against the count. With the defaults row 3 starts at y = 57 and is 19
// high.
NSRect NSTableView::rectOfRow(NSInteger row) const {
    CGFloat pitch = _rowHeight + _spacing.height;
    return NSMakeRect(0, static_cast<CGFloat>(row) * pitch, frame().size.width, pitch);
}

// Adds up the shown columns before this one: after a column 100 wide with spacing 3, the next
// starts at x = 103. A hidden or unknown column gives an empty rectangle.
NSRect NSTableView::rectOfColumn(NSInteger column) const {
    if (column < 0 || column >= numberOfColumns()) return NSZeroRect;
    CGFloat x = 0;
    for (NSInteger i = 0; i < column; ++i) {
        const auto& c = _columns[static_cast<std::size_t>(i)];
        if (!c->isHidden()) x += c->width() + _spacing.width;
    }
    const auto& c = _columns[static_cast<std::size_t>(column)];
    if (c->isHidden()) return NSZeroRect;
    CGFloat height = static_cast<CGFloat>(numberOfRows()) * (_rowHeight + _spacing.height);
    return NSMakeRect(x, 0, c->width() + _spacing.width, height);
}

NSRect NSTableView::frameOfCellAtColumn(NSInteger column, NSInteger row) const {
    NSRect col = rectOfColumn(column);
    // A table without rows also has an empty column rectangle, so emptiness alone doesn't mean
    // that the column is missing or hidden. The range test must precede the lookup.
    if (NSIsEmptyRect(col) && (column < 0 || column >= numberOfColumns() ||
                               _columns[static_cast<std::size_t>(column)]->isHidden())) {
        return NSZeroRect;
    }
    NSRect r = rectOfRow(row);
    return NSMakeRect(col.origin.x + _spacing.width / 2, r.origin.y + _spacing.height / 2,
                      _columns[static_cast<std::size_t>(column)]->width(), _rowHeight);
}

NSRect NSTableView::visibleRect() const {
    if (auto* scroll = dynamic_cast<NSScrollView*>(superview());
        scroll != nullptr && scroll->documentView() == this) {
        return scroll->documentVisibleRect();
    }
    return bounds();
}

// Scrolls by the least amount, and not at all if the row already shows whole. With 0 to 100
// visible, row 6 spans 114 to 133, so the view scrolls to y = 33.
void NSTableView::scrollRowToVisible(NSInteger row) {
    if (row < 0 || row >= numberOfRows()) return;
    auto* scroll = dynamic_cast<NSScrollView*>(superview());
    if (scroll == nullptr || scroll->documentView() != this) return;
    tile();
    NSRect visible = scroll->documentVisibleRect();
    NSRect r = rectOfRow(row);
    if (NSMinY(r) < NSMinY(visible)) {
        scroll->scrollToPoint(NSMakePoint(visible.origin.x, NSMinY(r)));
    } else if (NSMaxY(r) > NSMaxY(visible)) {
        scroll->scrollToPoint(NSMakePoint(visible.origin.x, NSMaxY(r) - visible.size.height));
    }
}

// Looks at the vertical extent only, and the bottom edge is exclusive. At pitch 19, y from 20 to
// 57 gives first 1 and end 3, so rows 1 and 2. Clamping makes a rectangle below the last row give
// a count of 0.
std::pair<NSInteger, NSInteger> NSTableView::rowsInRect(const NSRect& rect) const {
    NSInteger rows = numberOfRows();
    CGFloat pitch = _rowHeight + _spacing.height;
    if (rows == 0 || pitch <= 0 || NSIsEmptyRect(rect)) return {0, 0};
    auto first = static_cast<NSInteger>(std::floor(NSMinY(rect) / pitch));
    auto end = static_cast<NSInteger>(std::ceil(NSMaxY(rect) / pitch));
    first = std::clamp<NSInteger>(first, 0, rows);
    end = std::clamp<NSInteger>(end, 0, rows);
    return {first, std::max<NSInteger>(0, end - first)};
}

NSColor NSTableView::highlightColor() const {
    return isKeyView() ? NSColor::alternateSelectedControlColor()
                       : NSColor::secondarySelectedControlColor();
}

bool NSTableView::isKeyView() const {
    NSWindow* w = window();
    return w != nullptr && w->isKeyWindow() && w->firstResponder() == this;
}

void NSTableView::drawRect(const NSRect& dirtyRect) {
    // Comes before visibleRect is read, as it can change both the table's height and the scroll
    // position.
    tile();
    NSRect clip = NSIntersectionRect(dirtyRect, visibleRect());
    if (NSIsEmptyRect(clip)) return;
    highlightSelectionInClipRect(clip);
    auto [first, count] = rowsInRect(clip);
    for (NSInteger row = first; row < first + count; ++row) drawRow(row, clip);
}

void NSTableView::highlightSelectionInClipRect(const NSRect& clipRect) {
    NSGraphicsContext* ctx = NSGraphicsContext::currentContext();
    if (ctx == nullptr) return;
    NSColor color = highlightColor();
    for (NSInteger row : _selection) {
        NSRect r = NSIntersectionRect(rectOfRow(row), clipRect);
        if (!NSIsEmptyRect(r)) ctx->fillRect(r, color);
    }
}

// A column's cell is reused for every row, so value and highlight must be set afresh each time.
// The delegate comes after both and before drawing, so its changes to the cell win.
void NSTableView::drawRow(NSInteger row, const NSRect& /*clipRect*/) {
    if (_dataSource == nullptr || row < 0 || row >= numberOfRows()) return;
    for (NSInteger c = 0; c < numberOfColumns(); ++c) {
        NSTableColumn* column = _columns[static_cast<std::size_t>(c)].get();
        if (column->isHidden()) continue;
        NSCell* cell = column->dataCellForRow(row);
        if (cell == nullptr) continue;
        cell->setObjectValue(_dataSource->tableView(this, column, row));
        cell->setHighlighted(isRowSelected(row));
        if (_delegate != nullptr) _delegate->tableView(this, cell, column, row);
        cell->drawWithFrame(frameOfCellAtColumn(c, row), this);
    }
}

// A table that can't be operated returns false before the row is checked.
bool NSTableView::clickRow(NSInteger row) {
    if (!isOperable()) return false;
    NSInteger count = numberOfRows();
    if (row < 0 || row >= count) {
        throw NSRangeException("-[NSTableView clickRow:]: row " + std::to_string(row) +
                               " beyond bounds of " + std::to_string(count) + " rows");
    }
    if (NSWindow* w = window()) w->makeFirstResponder(this);
    // Set before the delegate is asked and the action is sent, so both can read clickedRow.
    _clickedRow = row;
    // A click replaces the whole selection, even where several rows are allowed. If the delegate
    // refuses, the selection stays, but the action is still sent and the result is true.
    if (_delegate == nullptr || _delegate->tableView(this, row)) setSelection({row}, row);
    sendAction();
    return true;
}

// The single-click action is sent first, then the double action to the same target.
bool NSTableView::doubleClickRow(NSInteger row) {
    if (!clickRow(row)) return false;
    _doubleAction.perform(target(), this);
    return true;
}

}  // namespace kit
