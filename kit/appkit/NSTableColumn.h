#pragma once

#include <memory>
#include <string>

#include "kit/appkit/NSCell.h"
#include "kit/appkit/NSTextFieldCell.h"
#include "kit/foundation/NSObject.h"

namespace kit {

class NSTableView;

// A column of a table view: an identifier, a width, a header cell that shows the title and a
// data cell (owned) that the table sets up and draws for every row.
class NSTableColumn : public NSObject {
  public:
    explicit NSTableColumn(std::string identifier = "");
    ~NSTableColumn() override;

    const std::string& identifier() const { return _identifier; }
    void setIdentifier(const std::string& identifier) { _identifier = identifier; }

    CGFloat width() const { return _width; }
    void setWidth(CGFloat w);
    CGFloat minWidth() const { return _minWidth; }
    void setMinWidth(CGFloat w);
    bool isHidden() const { return _hidden; }
    void setHidden(bool h) { _hidden = h; }
    bool isEditable() const { return _editable; }
    void setEditable(bool e) { _editable = e; }

    // The header shows the title.
    NSTextFieldCell* headerCell() const { return _headerCell.get(); }
    // Replaces the header cell; nullptr keeps the old one.
    NSTextFieldCell* setHeaderCell(std::unique_ptr<NSTextFieldCell> cell);
    std::string title() const { return _headerCell->stringValue(); }
    void setTitle(const std::string& title) { _headerCell->setStringValue(title); }

    // A text cell until replaced; setting nullptr keeps the old cell.
    NSCell* dataCell() const { return _dataCell.get(); }
    NSCell* setDataCell(std::unique_ptr<NSCell> cell);
    // The cell used for a row: the data cell.
    virtual NSCell* dataCellForRow(NSInteger /*row*/) const { return _dataCell.get(); }

    NSTableView* tableView() const { return _tableView; }

  private:
    friend class NSTableView;
    std::string _identifier;
    CGFloat _width = 100;
    CGFloat _minWidth = 10;
    bool _hidden = false;
    bool _editable = false;
    std::unique_ptr<NSTextFieldCell> _headerCell;
    std::unique_ptr<NSCell> _dataCell;
    NSTableView* _tableView = nullptr;
};

}  // namespace kit
