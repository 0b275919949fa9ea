#pragma once

#include <memory>
#include <set>
#include <string>
#include <vector>

#include "kit/appkit/NSColor.h"
#include "kit/appkit/NSControl.h"
#include "kit/appkit/NSTableColumn.h"
#include "kit/appkit/NSTableViewDataSource.h"
#include "kit/appkit/NSTableViewDelegate.h"

namespace kit {

// A table view: columns (owned) by identifier, rows from a data source, a selection told to a
// delegate. Tables are flipped: row 0 is at the top, y grows downwards.
//
// Geometry: each row is rowHeight plus the intercell spacing's height high; row r spans
// y = r × (rowHeight + spacing.height). Columns follow each other from x = 0, each its width
// plus the spacing's width wide (hidden columns take no room). A cell's frame is its column's
// width by rowHeight, inset by half the spacing on each side.
//
// The number of rows is asked of the data source when first needed after the data source is set,
// and again at reloadData (and noteNumberOfRowsChanged), then kept. Rows of the selection that no
// longer exist after a reload leave it (the delegate is told).
class NSTableView : public NSControl {
  public:
    explicit NSTableView(NSRect frame = NSZeroRect);
    ~NSTableView() override;

    bool isFlipped() const override { return true; }

    // Columns.
    NSTableColumn* addTableColumn(std::unique_ptr<NSTableColumn> column);
    std::unique_ptr<NSTableColumn> removeTableColumn(NSTableColumn* column);
    std::vector<NSTableColumn*> tableColumns() const;
    NSInteger numberOfColumns() const { return static_cast<NSInteger>(_columns.size()); }
    NSTableColumn* tableColumnWithIdentifier(const std::string& identifier) const;  // or nullptr
    NSInteger columnWithIdentifier(const std::string& identifier) const;  // NSNotFoundIndex

    // Data source and delegate, not owned.
    NSTableViewDataSource* dataSource() const { return _dataSource; }
    void setDataSource(NSTableViewDataSource* dataSource);
    NSTableViewDelegate* delegate() const { return _delegate; }
    void setDelegate(NSTableViewDelegate* delegate) { _delegate = delegate; }

    void reloadData();
    void noteNumberOfRowsChanged();
    NSInteger numberOfRows() const;

    // Selection.
    NSInteger selectedRow() const;  // the last selected row; NSNotFoundIndex when none
    const std::set<NSInteger>& selectedRowIndexes() const { return _selection; }
    NSInteger numberOfSelectedRows() const { return static_cast<NSInteger>(_selection.size()); }
    bool isRowSelected(NSInteger row) const { return _selection.count(row) != 0; }
    // Selects the row, keeping the rest of the selection when extending (and multiple
    // selection is allowed). NSRangeException for a row outside the table. The delegate is
    // told when the selection changed.
    void selectRow(NSInteger row, bool byExtendingSelection);
    void selectRowIndexes(const std::set<NSInteger>& rows, bool byExtendingSelection);
    void deselectRow(NSInteger row);
    void deselectAll(NSObject* sender = nullptr);
    bool allowsMultipleSelection() const { return _allowsMultipleSelection; }
    void setAllowsMultipleSelection(bool a) {
        _allowsMultipleSelection = a;
        noteChanged();
    }
    bool allowsEmptySelection() const { return _allowsEmptySelection; }
    void setAllowsEmptySelection(bool a) { _allowsEmptySelection = a; }

    // Geometry and scrolling.
    CGFloat rowHeight() const { return _rowHeight; }
    void setRowHeight(CGFloat h) {
        _rowHeight = h;
        noteChanged();
    }
    NSSize intercellSpacing() const { return _spacing; }
    void setIntercellSpacing(NSSize s) {
        _spacing = s;
        noteChanged();
    }
    NSRect rectOfRow(NSInteger row) const;
    NSRect rectOfColumn(NSInteger column) const;
    NSRect frameOfCellAtColumn(NSInteger column, NSInteger row) const;
    // The part that shows: in a scroll view, its visible part; else the bounds.
    NSRect visibleRect() const;
    // Scrolls the enclosing scroll view so the row shows; nothing without one or for a row
    // outside the table.
    void scrollRowToVisible(NSInteger row);
    // Inside a scroll view, makes the table as high as its rows (at least as high as the
    // scroll view shows); done at reloadData, before scrolling and before drawing.
    void tile();
    // Rows touching the rectangle, first and count.
    std::pair<NSInteger, NSInteger> rowsInRect(const NSRect& rect) const;

    // Drawing: highlight of the selected rows, then each visible row.
    void drawRect(const NSRect& dirtyRect) override;
    // Fills the selected rows inside the clip with the highlight colour.
    void highlightSelectionInClipRect(const NSRect& clipRect);
    // For each shown column: asks the data source for the value, sets it on the column's data
    // cell with the row's highlight, tells the delegate (willDisplayCell) and has the cell draw.
    void drawRow(NSInteger row, const NSRect& clipRect);
    // The highlight colour of the selected rows: the alternate selected control colour when the
    // table is the key view, else the secondary selected control colour.
    NSColor highlightColor() const;
    // The first responder of the key window.
    bool isKeyView() const;

    // The user clicks a row: the table takes focus, the row becomes the selection (if the
    // delegate allows it) and the action is sent. False when the table is disabled or hidden;
    // NSRangeException for a row outside the table. doubleClickRow also sends the double
    // action.
    bool clickRow(NSInteger row);
    bool doubleClickRow(NSInteger row);
    const Selector& doubleAction() const { return _doubleAction; }
    void setDoubleAction(Selector s) { _doubleAction = std::move(s); }
    // The row of the last click; NSNotFoundIndex when none.
    NSInteger clickedRow() const { return _clickedRow; }

    bool acceptsFirstResponder() const override { return isEnabled(); }

    ObjectValue objectValue() const override { return ObjectValue(selectedRow()); }

  private:
    void setSelection(std::set<NSInteger> selection, NSInteger last);
    void notifySelectionChanged();
    void countRows() const;

    std::vector<std::unique_ptr<NSTableColumn>> _columns;
    NSTableViewDataSource* _dataSource = nullptr;
    NSTableViewDelegate* _delegate = nullptr;
    mutable NSInteger _numberOfRows = 0;
    mutable bool _rowsKnown = false;
    std::set<NSInteger> _selection;
    NSInteger _lastSelected = NSNotFoundIndex;
    bool _allowsMultipleSelection = false;
    bool _allowsEmptySelection = true;
    CGFloat _rowHeight = 17;
    NSSize _spacing{3, 2};
    Selector _doubleAction;
    NSInteger _clickedRow = NSNotFoundIndex;
};

}  // namespace kit
