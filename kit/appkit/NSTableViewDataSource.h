#pragma once

#include "kit/appkit/AppKitTypes.h"
#include "kit/appkit/ObjectValue.h"

namespace kit {

class NSTableView;
class NSTableColumn;

// What a table asks of its data source. A data source may answer nil for a cell it has no
// value for (a short row): the cell then shows nothing.
class NSTableViewDataSource {
  public:
    virtual ~NSTableViewDataSource() = default;
    virtual NSInteger numberOfRowsInTableView(NSTableView* tableView) = 0;
    // The value of a row in a column (objectValueForTableColumn).
    virtual ObjectValue tableView(NSTableView* tableView, NSTableColumn* column, NSInteger row) = 0;
};

}  // namespace kit
