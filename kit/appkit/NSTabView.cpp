/*
 * Keeps an owned list of pages and one selected index, and shows the selected page by reporting
 * its view as a subview in addSubviewsTo. Inserting and removing shift the index so that it stays
 * on the same page, and every way of selecting ends in selectTabViewItemAtIndex. Before a page
 * goes away, pageWillHide takes the window's focus out of it; after the change,
 * noteSubviewsChanged announces the new set of subviews.
 */
#include "kit/appkit/NSTabView.h"

#include "kit/appkit/NSWindow.h"
#include "kit/foundation/Exception.h"

namespace kit {

namespace {
[[noreturn]] void outOfRange(const char* operation, NSInteger index, std::size_t count) {
    throw NSRangeException(std::string("-[NSTabView ") + operation + "]: index " +
                           std::to_string(index) + " beyond bounds of " + std::to_string(count) +
                           " items");
}
}  // namespace

NSTabView::NSTabView(NSRect frame) : NSView(frame) {}

// The pages go while the tab view is still whole, before its other members and the NSView base are
// torn down.
NSTabView::~NSTabView() { _items.clear(); }

NSTabViewItem* NSTabView::addTabViewItem(std::unique_ptr<NSTabViewItem> item) {
    if (!item) return nullptr;
    return insertTabViewItem(std::move(item), numberOfTabViewItems());
}

// An index equal to the number of items appends. The range is checked before the item is touched,
// so a throw leaves the tab view as it was.
NSTabViewItem* NSTabView::insertTabViewItem(std::unique_ptr<NSTabViewItem> item, NSInteger index) {
    if (!item) return nullptr;
    if (index < 0 || index > numberOfTabViewItems()) {
        outOfRange("insertTabViewItem:atIndex:", index, _items.size());
    }
    item->_tabView = this;
    if (item->view() != nullptr) adoptView(*item->view());
    NSTabViewItem* raw = item.get();
    _items.insert(_items.begin() + index, std::move(item));
    // The first page selects itself. Later ones leave the selected page alone: with page 1
    // selected, inserting at 0 moves that page to 2 and the index follows.
    if (_selected == NSNotFoundIndex) {
        _selected = index;
    } else if (_selected >= index) {
        ++_selected;
    }
    noteSubviewsChanged();
    return raw;
}

// A null or foreign item isn't found and gives nullptr. Otherwise the caller becomes the owner,
// and the item's link to this view is cleared.
std::unique_ptr<NSTabViewItem> NSTabView::removeTabViewItem(NSTabViewItem* item) {
    NSInteger index = indexOfTabViewItem(item);
    if (index == NSNotFoundIndex) return nullptr;
    // Must run before the item is moved out, because it reads the page's view from the list.
    pageWillHide(index);
    std::unique_ptr<NSTabViewItem> taken = std::move(_items[static_cast<std::size_t>(index)]);
    _items.erase(_items.begin() + index);
    taken->_tabView = nullptr;
    if (taken->view() != nullptr) releaseView(*taken->view());
    // Removing the selected page selects the first one left, or none. Removing an earlier page
    // lowers the index: 2 becomes 1 when page 0 goes.
    if (_selected == index) {
        _selected = _items.empty() ? NSNotFoundIndex : 0;
    } else if (_selected > index) {
        --_selected;
    }
    noteSubviewsChanged();
    return taken;
}

std::vector<NSTabViewItem*> NSTabView::tabViewItems() const {
    std::vector<NSTabViewItem*> items;
    for (const auto& item : _items) items.push_back(item.get());
    return items;
}

NSTabViewItem* NSTabView::tabViewItemAtIndex(NSInteger index) const {
    if (index < 0 || index >= numberOfTabViewItems()) {
        outOfRange("tabViewItemAtIndex:", index, _items.size());
    }
    return _items[static_cast<std::size_t>(index)].get();
}

NSInteger NSTabView::indexOfTabViewItem(const NSTabViewItem* item) const {
    for (std::size_t i = 0; i < _items.size(); ++i) {
        if (_items[i].get() == item) return static_cast<NSInteger>(i);
    }
    return NSNotFoundIndex;
}

// With duplicate identifiers the first page wins.
NSInteger NSTabView::indexOfTabViewItemWithIdentifier(const std::string& identifier) const {
    for (std::size_t i = 0; i < _items.size(); ++i) {
        if (_items[i]->identifier() == identifier) return static_cast<NSInteger>(i);
    }
    return NSNotFoundIndex;
}

// Takes any index, so callers may pass the selection even when nothing is selected. Focus outside
// the page stays where it is.
void NSTabView::pageWillHide(NSInteger index) {
    if (index < 0 || index >= numberOfTabViewItems()) return;
    NSView* page = _items[static_cast<std::size_t>(index)]->view();
    NSWindow* w = window();
    if (page == nullptr || w == nullptr || w->firstResponder() == nullptr) return;
    if (w->firstResponder()->isDescendantOf(page)) w->makeFirstResponder(nullptr);
}

void NSTabView::selectTabViewItemAtIndex(NSInteger index) {
    if (index < 0 || index >= numberOfTabViewItems()) {
        outOfRange("selectTabViewItemAtIndex:", index, _items.size());
    }
    // Selecting the current page again leaves focus inside it alone.
    if (index == _selected) return;
    pageWillHide(_selected);
    _selected = index;
    noteSubviewsChanged();
}

// Visibility is tested first, so a hidden tab view answers false even for a bad index. A tab view
// in no window can still be clicked.
bool NSTabView::clickTabViewItemAtIndex(NSInteger index) {
    if (isHiddenOrHasHiddenAncestor()) return false;
    if (NSWindow* w = window(); w != nullptr && !w->isVisible()) return false;
    selectTabViewItemAtIndex(index);
    return true;
}

void NSTabView::selectTabViewItem(NSTabViewItem* item) {
    NSInteger index = indexOfTabViewItem(item);
    if (index == NSNotFoundIndex) {
        throw NSInvalidArgumentException("-[NSTabView selectTabViewItem:]: item not in the view");
    }
    selectTabViewItemAtIndex(index);
}

void NSTabView::selectTabViewItemWithIdentifier(const std::string& identifier) {
    NSInteger index = indexOfTabViewItemWithIdentifier(identifier);
    if (index == NSNotFoundIndex) {
        throw NSRangeException("-[NSTabView selectTabViewItemWithIdentifier:]: no item \"" +
                               identifier + "\"");
    }
    selectTabViewItemAtIndex(index);
}

NSTabViewItem* NSTabView::selectedTabViewItem() const {
    if (_selected < 0 || _selected >= numberOfTabViewItems()) return nullptr;
    return _items[static_cast<std::size_t>(_selected)].get();
}

// The selected page's view comes before the subviews NSView adds.
void NSTabView::addSubviewsTo(std::vector<NSView*>& list) const {
    if (NSTabViewItem* item = selectedTabViewItem(); item != nullptr && item->view() != nullptr) {
        list.push_back(item->view());
    }
    NSView::addSubviewsTo(list);
}

}  // namespace kit
