#include "kit/appkit/NSTabViewItem.h"

#include "kit/appkit/NSTabView.h"

namespace kit {

NSTabViewItem::NSTabViewItem(std::string identifier) : _identifier(std::move(identifier)) {}

NSTabViewItem::~NSTabViewItem() { _view.reset(); }

NSView* NSTabViewItem::setView(std::unique_ptr<NSView> view) {
    _view = std::move(view);
    if (_view && _tabView != nullptr) _tabView->adoptItemView(*_view);
    return _view.get();
}

}  // namespace kit
