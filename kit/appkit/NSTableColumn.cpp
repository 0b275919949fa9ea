/*
 * Keeps a column's width at or above its minimum and its two cells non-null, so callers can use
 * them unchecked.
 */
#include "kit/appkit/NSTableColumn.h"

#include <algorithm>

namespace kit {

NSTableColumn::NSTableColumn(std::string identifier)
    : _identifier(std::move(identifier)),
      _headerCell(std::make_unique<NSTextFieldCell>()),
      _dataCell(std::make_unique<NSTextFieldCell>()) {}

NSTableColumn::~NSTableColumn() = default;

void NSTableColumn::setWidth(CGFloat w) { _width = std::max(w, _minWidth); }

// Raising the minimum can widen the column, but lowering it never narrows it: width 100 with
// minimum 150 becomes 150 and stays so.
void NSTableColumn::setMinWidth(CGFloat w) {
    _minWidth = std::max<CGFloat>(0, w);
    if (_width < _minWidth) _width = _minWidth;
}

NSTextFieldCell* NSTableColumn::setHeaderCell(std::unique_ptr<NSTextFieldCell> cell) {
    if (cell) _headerCell = std::move(cell);
    return _headerCell.get();
}

NSCell* NSTableColumn::setDataCell(std::unique_ptr<NSCell> cell) {
    if (cell) _dataCell = std::move(cell);
    return _dataCell.get();
}

}  // namespace kit
