#pragma once

#include <deque>
#include <vector>

#include "kit/appkit/NSTextField.h"

namespace kit {

// A combo box: a text field with a list of items. Items are object values, attributed
// strings included. Picking an item sets the text to the item's plain text.
class NSComboBox : public NSTextField {
  public:
    explicit NSComboBox(NSRect frame = NSZeroRect);

    void addItemWithObjectValue(const ObjectValue& item);
    void addItemWithObjectValue(ObjectValue&& item);
    void addItemsWithObjectValues(const std::vector<ObjectValue>& items);
    void insertItemWithObjectValue(const ObjectValue& item, NSInteger index);  // NSRangeException
    void removeItemAtIndex(NSInteger index);                                   // NSRangeException
    void removeAllItems();
    NSInteger numberOfItems() const { return static_cast<NSInteger>(_items.size()); }
    const std::deque<ObjectValue>& objectValues() const { return _items; }
    const ObjectValue& itemObjectValueAtIndex(NSInteger index) const;  // NSRangeException
    // The first item whose text form equals the value's, or NSNotFoundIndex.
    NSInteger indexOfItemWithObjectValue(const ObjectValue& value) const;

    // Selects the item and shows its plain text; the action is not sent (a program, not the
    // user, chose it). NSRangeException for an index outside the items (-1 is outside too).
    void selectItemAtIndex(NSInteger index);
    // Drops the selection when the item is the selected one; the text stays.
    void deselectItemAtIndex(NSInteger index);
    // NSNotFoundIndex when nothing is selected.
    NSInteger indexOfSelectedItem() const { return _selected; }
    // The selected item; nil when nothing is selected.
    ObjectValue objectValueOfSelectedItem() const;

    // The widest of the text and the items (the list opens as wide as the box) with the
    // field's margins and the arrow button.
    NSSize intrinsicContentSize() const override;

    NSInteger numberOfVisibleItems() const { return _visibleItems; }
    void setNumberOfVisibleItems(NSInteger n) { _visibleItems = n; }

    // The user picks an item from the list: selects it, sets the text and sends the action.
    // False when the box is disabled or hidden; NSRangeException for a bad index.
    bool pickItemAtIndex(NSInteger index);

  protected:
    void textDidChange() override;

  private:
    // In blocks rather than one array: a list of many thousand items grows without ever
    // holding two copies of itself.
    std::deque<ObjectValue> _items;
    NSInteger _selected = NSNotFoundIndex;
    NSInteger _visibleItems = 5;
};

}  // namespace kit
