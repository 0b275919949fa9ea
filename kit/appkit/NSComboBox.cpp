/*
 * Keeps a list of items beside a text field, with a selected index that follows its item as the
 * list changes. Editing the list moves or drops the index but leaves the field's text alone;
 * selecting an item copies its plain text into the field. A user's pick runs through that same
 * selection and then sends the action.
 */
#include "kit/appkit/NSComboBox.h"

#include <algorithm>

#include "kit/appkit/NSStringDrawing.h"

#include "kit/foundation/Exception.h"

namespace kit {

namespace {
[[noreturn]] void outOfRange(const char* operation, NSInteger index, std::size_t count) {
    throw NSRangeException(std::string("-[NSComboBox ") + operation + "]: index " +
                           std::to_string(index) + " beyond bounds of " + std::to_string(count) +
                           " items");
}
}  // namespace

NSComboBox::NSComboBox(NSRect frame) : NSTextField(frame) {}

void NSComboBox::addItemWithObjectValue(const ObjectValue& item) {
    _items.push_back(item);
    noteChanged();
}

void NSComboBox::addItemWithObjectValue(ObjectValue&& item) {
    _items.push_back(std::move(item));
    noteChanged();
}

void NSComboBox::addItemsWithObjectValues(const std::vector<ObjectValue>& items) {
    _items.insert(_items.end(), items.begin(), items.end());
    noteChanged();
}

void NSComboBox::insertItemWithObjectValue(const ObjectValue& item, NSInteger index) {
    // An index equal to the count is allowed here and appends.
    if (index < 0 || index > numberOfItems())
        outOfRange("insertItemWithObjectValue:atIndex:", index, _items.size());
    _items.insert(_items.begin() + index, item);
    // Keeps the selection on the same item: with item 2 selected, inserting at 2 pushes it to 3.
    if (_selected >= index) ++_selected;
    noteChanged();
}

void NSComboBox::removeItemAtIndex(NSInteger index) {
    if (index < 0 || index >= numberOfItems())
        outOfRange("removeItemAtIndex:", index, _items.size());
    _items.erase(_items.begin() + index);
    // Removing the selected item drops the selection; removing an earlier one shifts it down, so 3
    // becomes 2.
    if (_selected == index) {
        _selected = NSNotFoundIndex;
    } else if (_selected > index) {
        --_selected;
    }
    noteChanged();
}

void NSComboBox::removeAllItems() {
    _items.clear();
    _selected = NSNotFoundIndex;
    noteChanged();
}

const ObjectValue& NSComboBox::itemObjectValueAtIndex(NSInteger index) const {
    if (index < 0 || index >= numberOfItems())
        outOfRange("itemObjectValueAtIndex:", index, _items.size());
    return _items[static_cast<std::size_t>(index)];
}

// Linear search by plain text, so an attributed item matches a plain value with the same
// characters; the first of several duplicates wins.
NSInteger NSComboBox::indexOfItemWithObjectValue(const ObjectValue& value) const {
    const std::string text = value.stringValue();
    for (std::size_t i = 0; i < _items.size(); ++i) {
        if (_items[i].stringValue() == text) return static_cast<NSInteger>(i);
    }
    return NSNotFoundIndex;
}

void NSComboBox::selectItemAtIndex(NSInteger index) {
    if (index < 0 || index >= numberOfItems())
        outOfRange("selectItemAtIndex:", index, _items.size());
    _selected = index;
    // The field shows the item's plain text, not its attributes.
    NSControl::setObjectValue(ObjectValue(_items[static_cast<std::size_t>(index)].stringValue()));
}

// Any index is accepted without a range check; one that isn't selected leaves the selection as it
// was.
void NSComboBox::deselectItemAtIndex(NSInteger index) {
    if (index == _selected) _selected = NSNotFoundIndex;
    noteChanged();
}

ObjectValue NSComboBox::objectValueOfSelectedItem() const {
    if (_selected < 0 || _selected >= numberOfItems()) return ObjectValue();
    return _items[static_cast<std::size_t>(_selected)];
}

bool NSComboBox::pickItemAtIndex(NSInteger index) {
    // Checked before the index, so an inoperable box answers false even for an index outside the
    // items.
    if (!isOperable()) return false;
    selectItemAtIndex(index);
    sendAction();
    // True means the item was picked, even if sendAction found nothing to send.
    return true;
}

// Edited text no longer stands for the picked item, so the selection goes.
void NSComboBox::textDidChange() { _selected = NSNotFoundIndex; }

NSSize NSComboBox::intrinsicContentSize() const {
    // The field's margins and its bezel on both sides, and the arrow button.
    constexpr CGFloat kMargins = 8, kArrowButton = 20, kBezelHeight = 3;
    // Starting from the field's own text gives an empty list a size too. A largest text of 100 by
    // 16 gives 128 by 22.
    NSSize size = NSStringDrawing::sizeWithFont(shownText(), font());
    for (const ObjectValue& item : _items) {
        const NSSize s = NSStringDrawing::sizeWithFont(item.stringValue(), font());
        size.width = std::max(size.width, s.width);
        size.height = std::max(size.height, s.height);
    }
    return NSSize{size.width + kMargins + kArrowButton, size.height + 2 * kBezelHeight};
}

}  // namespace kit
