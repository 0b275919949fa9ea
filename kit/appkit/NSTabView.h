#pragma once

#include <memory>
#include <string>
#include <vector>

#include "kit/appkit/NSTabViewItem.h"
#include "kit/appkit/NSView.h"

namespace kit {

// Tab view types with the toolkit's numbers.
enum NSTabViewType : NSInteger {
    NSTopTabsBezelBorder = 0,
    NSLeftTabsBezelBorder = 1,
    NSBottomTabsBezelBorder = 2,
    NSRightTabsBezelBorder = 3,
    NSNoTabsBezelBorder = 4,
    NSNoTabsLineBorder = 5,
    NSNoTabsNoBorder = 6,
};

// A tab view: pages (items, owned), one of them selected. Only the selected item's view is
// shown: it is the tab view's one subview, so viewWithTag and the scripted user reach the
// controls of the selected page only, as a person would. Adding the first item selects it.
class NSTabView : public NSView {
  public:
    explicit NSTabView(NSRect frame = NSZeroRect);
    ~NSTabView() override;

    NSTabViewItem* addTabViewItem(std::unique_ptr<NSTabViewItem> item);
    NSTabViewItem* insertTabViewItem(std::unique_ptr<NSTabViewItem> item,
                                     NSInteger index);  // NSRangeException
    // Hands the item back; nullptr when it is not this view's.
    std::unique_ptr<NSTabViewItem> removeTabViewItem(NSTabViewItem* item);

    NSInteger numberOfTabViewItems() const { return static_cast<NSInteger>(_items.size()); }
    std::vector<NSTabViewItem*> tabViewItems() const;
    NSTabViewItem* tabViewItemAtIndex(NSInteger index) const;       // NSRangeException
    NSInteger indexOfTabViewItem(const NSTabViewItem* item) const;  // NSNotFoundIndex
    NSInteger indexOfTabViewItemWithIdentifier(const std::string& identifier) const;

    void selectTabViewItemAtIndex(NSInteger index);  // NSRangeException
    void selectTabViewItem(NSTabViewItem* item);     // not this view's: NSInvalidArgumentException
    void selectTabViewItemWithIdentifier(const std::string& identifier);  // NSRangeException
    NSTabViewItem* selectedTabViewItem() const;
    // The user clicks the tab of the page: selects it. False, and nothing changes, when the tab
    // view is hidden or in a window that does not show; NSRangeException for a bad index.
    bool clickTabViewItemAtIndex(NSInteger index);  // nullptr when there are no items
    NSInteger indexOfSelectedTabViewItem() const { return _selected; }

    NSTabViewType tabViewType() const { return _type; }
    void setTabViewType(NSTabViewType type) {
        _type = type;
        noteChanged();
    }

    void addSubviewsTo(std::vector<NSView*>& list) const override;

  private:
    friend class NSTabViewItem;
    void adoptItemView(NSView& view) { adoptView(view); }
    // The window's first responder leaves a page that stops showing.
    void pageWillHide(NSInteger index);

    std::vector<std::unique_ptr<NSTabViewItem>> _items;
    NSInteger _selected = NSNotFoundIndex;
    NSTabViewType _type = NSTopTabsBezelBorder;
};

}  // namespace kit
