/*
 * Holds a page's label and view, and passes changes on to the tab view that has the item, if there
 * is one.
 */
#include "kit/appkit/NSTabViewItem.h"

#include "kit/appkit/NSTabView.h"

namespace kit {

NSTabViewItem::NSTabViewItem(std::string identifier) : _identifier(std::move(identifier)) {}

NSTabViewItem::~NSTabViewItem() { _view.reset(); }

// A view set before the item joins a tab view is adopted later, by insertTabViewItem.
NSView* NSTabViewItem::setView(std::unique_ptr<NSView> view) {
    _view = std::move(view);
    if (_view && _tabView != nullptr) _tabView->adoptItemView(*_view);
    if (_tabView != nullptr) _tabView->noteSubviewsChanged();
    return _view.get();
}

void NSTabViewItem::setLabel(const std::string& label) {
    _label = label;
    if (_tabView != nullptr) _tabView->noteChanged();
}

}  // namespace kit
