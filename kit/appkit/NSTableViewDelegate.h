#pragma once

#include "kit/appkit/AppKitTypes.h"
#include "kit/foundation/NSNotificationCenter.h"

namespace kit {

class NSCell;
class NSTableView;
class NSTableColumn;

// What a table tells its delegate. Every operation has a default that does nothing, as a
// delegate implements only what it needs.
//
// The operations share the data source's name `tableView`: a class that is both and overrides
// only some of them brings the rest into view with `using kit::NSTableViewDelegate::tableView;`
// (and the data source's likewise), so that none is hidden.
class NSTableViewDelegate {
  public:
    virtual ~NSTableViewDelegate() = default;
    // After the selection changed; the notification's object is the table.
    virtual void tableViewSelectionDidChange(const NSNotification& /*notification*/) {}
    // Before a cell is drawn, after the table has set its value and highlight
    // (willDisplayCell).
    virtual void tableView(NSTableView* /*tableView*/, NSCell* /*cell*/, NSTableColumn* /*column*/,
                           NSInteger /*row*/) {}
    // Whether the user may select the row (shouldSelectRow); programmatic selection is not
    // asked.
    virtual bool tableView(NSTableView* /*tableView*/, NSInteger /*row*/) { return true; }
};

// The name of the selection notification.
inline constexpr const char* NSTableViewSelectionDidChangeNotification =
    "NSTableViewSelectionDidChangeNotification";

}  // namespace kit
