#pragma once

#include <optional>
#include <string>
#include <vector>

#include "kit/appkit/NSButton.h"

namespace kit {

// A pop-up button: a list of titled items, one of them selected. Each title is listed once:
// addItemWithTitle first removes an item of the same title, so the title ends up at its last
// addition. Adding to an empty list selects the new item; removing the selected item selects
// the first remaining item (nothing when none remains). Its object value is the selected
// index.
class NSPopUpButton : public NSButton {
  public:
    struct Item {
        std::string title;
        NSInteger tag = 0;
        bool enabled = true;
    };

    explicit NSPopUpButton(NSRect frame = NSZeroRect);

    void addItemWithTitle(const std::string& title);
    // The titles are the button's: a caller that has no more use for them hands them over.
    void addItemsWithTitles(std::vector<std::string> titles);
    void insertItemWithTitle(const std::string& title, NSInteger index);  // NSRangeException
    void removeItemWithTitle(const std::string& title);                   // no such item: nothing
    void removeItemAtIndex(NSInteger index);                              // NSRangeException
    void removeAllItems();

    NSInteger numberOfItems() const { return static_cast<NSInteger>(_items.size()); }
    const std::vector<Item>& items() const { return _items; }
    std::vector<std::string> itemTitles() const;
    const std::string& itemTitleAtIndex(NSInteger index) const;      // NSRangeException
    NSInteger indexOfItemWithTitle(const std::string& title) const;  // NSNotFoundIndex
    NSInteger indexOfItemWithTag(NSInteger tag) const;               // NSNotFoundIndex
    void setItemTagAtIndex(NSInteger tag, NSInteger index);          // NSRangeException
    void setItemEnabledAtIndex(bool enabled, NSInteger index);       // NSRangeException

    // -1 selects nothing; another index outside the items raises NSRangeException.
    void selectItemAtIndex(NSInteger index);
    // False, and the selection stays, when no item has the title or tag.
    bool selectItemWithTitle(const std::string& title);
    bool selectItemWithTag(NSInteger tag);
    NSInteger indexOfSelectedItem() const { return _selected; }
    // Nothing when no item is selected.
    std::optional<std::string> titleOfSelectedItem() const;
    // The selected item's tag; -1 when none.
    NSInteger selectedTag() const;

    // The button shows the selected item's title.
    void setTitle(const std::string& title) override;

    // The widest item, so that whichever item is chosen shows whole, with the bezel and the
    // arrows.
    NSSize intrinsicContentSize() const override;

    // The user picks an item: selects it and sends the action. False when the button or the
    // item is disabled or the button hidden; NSRangeException for a bad index.
    bool pickItemAtIndex(NSInteger index);

    ObjectValue objectValue() const override { return ObjectValue(_selected); }
    void setObjectValue(const ObjectValue& value) override;

  private:
    void checkIndex(NSInteger index, bool allowEnd, const char* what) const;
    void syncTitle();

    std::vector<Item> _items;
    NSInteger _selected = NSNotFoundIndex;
};

}  // namespace kit
