#include "kit/appkit/NSPopUpButton.h"

#include "kit/appkit/NSStringDrawing.h"

#include <algorithm>
#include <cstddef>
#include <iterator>
#include <string_view>
#include <utility>
#include <vector>

#include "kit/foundation/Exception.h"

namespace kit {

NSPopUpButton::NSPopUpButton(NSRect frame) : NSButton(frame) {}

void NSPopUpButton::checkIndex(NSInteger index, bool allowEnd, const char* what) const {
    // allowEnd admits the position just past the last item, for insertion: with 3 items, index 3
    // passes there and throws elsewhere.
    NSInteger limit = numberOfItems() + (allowEnd ? 1 : 0);
    if (index < 0 || index >= limit) {
        throw NSRangeException(std::string("-[NSPopUpButton ") + what + "]: index " +
                               std::to_string(index) + " beyond bounds of " +
                               std::to_string(_items.size()) + " items");
    }
}

void NSPopUpButton::syncTitle() {
    // Calls the base class by name: this class's own setTitle selects an item, which would come
    // back here without end.
    NSButton::setTitle(_selected >= 0 ? _items[static_cast<std::size_t>(_selected)].title
                                      : std::string());
}

void NSPopUpButton::addItemWithTitle(const std::string& title) {
    bool wasSelected = false;
    NSInteger existing = indexOfItemWithTitle(title);
    if (existing != NSNotFoundIndex) {
        // Must be noted before the erase, after which the index no longer names this item.
        wasSelected = existing == _selected;
        _items.erase(_items.begin() + existing);
        // Keeps the same item selected: in A, B, C with B selected, re-adding A moves the
        // selection from 1 to 0 and leaves B, C, A.
        if (_selected > existing) --_selected;
        if (wasSelected) _selected = NSNotFoundIndex;
    }
    // A re-added title starts afresh, with tag 0 and enabled, whatever its earlier item had.
    _items.push_back(Item{title, 0, true});
    // The selection follows a re-added title; an empty list selects its first item.
    if (wasSelected || _selected == NSNotFoundIndex) {
        _selected = wasSelected ? numberOfItems() - 1 : 0;
    }
    syncTitle();
}

void NSPopUpButton::addItemsWithTitles(std::vector<std::string> titles) {
    // The same as adding the titles one by one, worked out at once: the items whose title is
    // not added again keep their order, and the titles follow, each at its last addition. The
    // titles' places sorted by text put each text's last place at the end of its run, so many
    // titles cost n log n and one list, not a look-up table or a walk through the items each.
    std::vector<std::pair<std::string_view, std::size_t>> sorted;
    sorted.reserve(titles.size());
    for (std::size_t i = 0; i < titles.size(); ++i) sorted.emplace_back(titles[i], i);
    std::sort(sorted.begin(), sorted.end());
    std::vector<bool> last(titles.size(), false);
    for (std::size_t k = 0; k < sorted.size(); ++k) {
        if (k + 1 == sorted.size() || sorted[k + 1].first != sorted[k].first)
            last[sorted[k].second] = true;
    }
    // The last place of a text among the titles, or kNone.
    constexpr std::size_t kNone = static_cast<std::size_t>(-1);
    auto lastPlace = [&sorted](std::string_view text) {
        auto it = std::upper_bound(
            sorted.begin(), sorted.end(), text,
            [](std::string_view t, const std::pair<std::string_view, std::size_t>& e) {
                return t < e.first;
            });
        return it == sorted.begin() || std::prev(it)->first != text ? kNone : std::prev(it)->second;
    };

    // The item that ends selected: the selected one, followed when its title is added again.
    // With none selected, the first addition selects the first item then listed (an item of
    // the list whose title is not that addition's, else the addition itself).
    std::size_t selectedItem = kNone;   // among the items now listed
    std::size_t selectedTitle = kNone;  // else among the titles
    if (_selected != NSNotFoundIndex) {
        selectedItem = static_cast<std::size_t>(_selected);
    } else if (!titles.empty()) {
        for (std::size_t i = 0; i < _items.size() && selectedItem == kNone; ++i) {
            if (_items[i].title != titles.front()) selectedItem = i;
        }
        if (selectedItem == kNone) selectedTitle = lastPlace(titles.front());
    }
    if (selectedItem != kNone) {
        if (const std::size_t again = lastPlace(_items[selectedItem].title); again != kNone) {
            selectedItem = kNone;
            selectedTitle = again;
        }
    }

    std::vector<Item> items;
    items.reserve(_items.size() + titles.size());
    NSInteger selected = NSNotFoundIndex;
    for (std::size_t i = 0; i < _items.size(); ++i) {
        if (lastPlace(_items[i].title) != kNone) continue;
        if (i == selectedItem) selected = static_cast<NSInteger>(items.size());
        items.push_back(std::move(_items[i]));
    }
    for (std::size_t i = 0; i < titles.size(); ++i) {
        if (!last[i]) continue;
        if (i == selectedTitle) selected = static_cast<NSInteger>(items.size());
        // The look-ups are done: the views into the titles are not read again.
        items.push_back(Item{std::move(titles[i]), 0, true});
    }
    _items = std::move(items);
    _selected = selected;
    syncTitle();
}

void NSPopUpButton::insertItemWithTitle(const std::string& title, NSInteger index) {
    checkIndex(index, true, "insertItemWithTitle:atIndex:");
    NSInteger existing = indexOfItemWithTitle(title);
    if (existing != NSNotFoundIndex) {
        removeItemAtIndex(existing);
        // The index was checked against the longer list. Inserting A at 3 into A, B, C first
        // leaves B, C, so the index drops to 2 and the result is B, C, A.
        if (index > numberOfItems()) index = numberOfItems();
    }
    _items.insert(_items.begin() + index, Item{title, 0, true});
    if (_selected == NSNotFoundIndex) {
        // With nothing selected the inserted item is taken, whereas addItemWithTitle takes the
        // first item of the list.
        _selected = index;
    } else if (_selected >= index) {
        // The selected item has moved one place down: selected 2 becomes 3 after an insertion at
        // 1.
        ++_selected;
    }
    syncTitle();
}

void NSPopUpButton::removeItemWithTitle(const std::string& title) {
    NSInteger index = indexOfItemWithTitle(title);
    if (index != NSNotFoundIndex) removeItemAtIndex(index);
}

void NSPopUpButton::removeItemAtIndex(NSInteger index) {
    checkIndex(index, false, "removeItemAtIndex:");
    _items.erase(_items.begin() + index);
    if (_selected == index) {
        _selected = _items.empty() ? NSNotFoundIndex : 0;
    } else if (_selected > index) {
        --_selected;
    }
    syncTitle();
}

void NSPopUpButton::removeAllItems() {
    _items.clear();
    _selected = NSNotFoundIndex;
    syncTitle();
}

std::vector<std::string> NSPopUpButton::itemTitles() const {
    std::vector<std::string> titles;
    for (const auto& item : _items) titles.push_back(item.title);
    return titles;
}

const std::string& NSPopUpButton::itemTitleAtIndex(NSInteger index) const {
    checkIndex(index, false, "itemTitleAtIndex:");
    // The reference points into the item list, so it must not be kept across a change to the
    // items.
    return _items[static_cast<std::size_t>(index)].title;
}

NSInteger NSPopUpButton::indexOfItemWithTitle(const std::string& title) const {
    for (std::size_t i = 0; i < _items.size(); ++i) {
        if (_items[i].title == title) return static_cast<NSInteger>(i);
    }
    return NSNotFoundIndex;
}

// Tags need not be unique, and the first match wins. New items have tag 0, so looking for 0 finds
// the first one still untagged.
NSInteger NSPopUpButton::indexOfItemWithTag(NSInteger tag) const {
    for (std::size_t i = 0; i < _items.size(); ++i) {
        if (_items[i].tag == tag) return static_cast<NSInteger>(i);
    }
    return NSNotFoundIndex;
}

void NSPopUpButton::setItemTagAtIndex(NSInteger tag, NSInteger index) {
    checkIndex(index, false, "setTag:");
    _items[static_cast<std::size_t>(index)].tag = tag;
    noteChanged();
}

void NSPopUpButton::setItemEnabledAtIndex(bool enabled, NSInteger index) {
    checkIndex(index, false, "setEnabled:");
    _items[static_cast<std::size_t>(index)].enabled = enabled;
    noteChanged();
}

void NSPopUpButton::selectItemAtIndex(NSInteger index) {
    // NSNotFoundIndex skips the range check because it is the valid way to clear the selection.
    if (index != NSNotFoundIndex) checkIndex(index, false, "selectItemAtIndex:");
    _selected = index;
    syncTitle();
}

bool NSPopUpButton::selectItemWithTitle(const std::string& title) {
    NSInteger index = indexOfItemWithTitle(title);
    if (index == NSNotFoundIndex) return false;
    selectItemAtIndex(index);
    return true;
}

bool NSPopUpButton::selectItemWithTag(NSInteger tag) {
    NSInteger index = indexOfItemWithTag(tag);
    if (index == NSNotFoundIndex) return false;
    selectItemAtIndex(index);
    return true;
}

std::optional<std::string> NSPopUpButton::titleOfSelectedItem() const {
    if (_selected < 0) return std::nullopt;
    return _items[static_cast<std::size_t>(_selected)].title;
}

NSInteger NSPopUpButton::selectedTag() const {
    // An item may itself carry tag -1, so use indexOfSelectedItem to tell whether anything is
    // selected.
    return _selected < 0 ? -1 : _items[static_cast<std::size_t>(_selected)].tag;
}

void NSPopUpButton::setTitle(const std::string& title) {
    if (!selectItemWithTitle(title)) {
        addItemWithTitle(title);
        // Needed because adding leaves an existing selection where it was.
        selectItemWithTitle(title);
    }
}

bool NSPopUpButton::pickItemAtIndex(NSInteger index) {
    // Tested before the index, so an inoperable button returns false even for an index that would
    // otherwise throw.
    if (!isOperable()) return false;
    checkIndex(index, false, "pickItemAtIndex:");
    if (!_items[static_cast<std::size_t>(index)].enabled) return false;
    selectItemAtIndex(index);
    // Sent after the selection changes, so the action's receiver reads the new item. Picking the
    // item already selected sends it again.
    sendAction();
    return true;
}

void NSPopUpButton::setObjectValue(const ObjectValue& value) {
    selectItemAtIndex(value.integerValue());
}

NSSize NSPopUpButton::intrinsicContentSize() const {
    // The bezel's margin before the title, and the arrows with their margin after it.
    constexpr CGFloat kLeading = 12, kTrailing = 24, kBezelHeight = 3;
    // Starting from the height of an empty text gives an empty list one line's height. A widest
    // title of 50 by 14 makes the button 86 by 20.
    NSSize size{0, NSStringDrawing::sizeWithFont("", font()).height};
    for (const Item& item : _items) {
        const NSSize s = NSStringDrawing::sizeWithFont(item.title, font());
        size.width = std::max(size.width, s.width);
        size.height = std::max(size.height, s.height);
    }
    return NSSize{size.width + kLeading + kTrailing, size.height + 2 * kBezelHeight};
}

}  // namespace kit
