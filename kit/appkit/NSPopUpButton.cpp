#include "kit/appkit/NSPopUpButton.h"

#include "kit/appkit/NSStringDrawing.h"

#include <algorithm>
#include <cstddef>
#include <string_view>
#include <unordered_map>

#include "kit/foundation/Exception.h"

namespace kit {

NSPopUpButton::NSPopUpButton(NSRect frame) : NSButton(frame) {}

void NSPopUpButton::checkIndex(NSInteger index, bool allowEnd, const char* what) const {
    NSInteger limit = numberOfItems() + (allowEnd ? 1 : 0);
    if (index < 0 || index >= limit) {
        throw NSRangeException(std::string("-[NSPopUpButton ") + what + "]: index " +
                               std::to_string(index) + " beyond bounds of " +
                               std::to_string(_items.size()) + " items");
    }
}

void NSPopUpButton::syncTitle() {
    NSButton::setTitle(_selected >= 0 ? _items[static_cast<std::size_t>(_selected)].title
                                      : std::string());
}

void NSPopUpButton::addItemWithTitle(const std::string& title) {
    bool wasSelected = false;
    NSInteger existing = indexOfItemWithTitle(title);
    if (existing != NSNotFoundIndex) {
        wasSelected = existing == _selected;
        _items.erase(_items.begin() + existing);
        if (_selected > existing) --_selected;
        if (wasSelected) _selected = NSNotFoundIndex;
    }
    _items.push_back(Item{title, 0, true});
    // The selection follows a re-added title; an empty list selects its first item.
    if (wasSelected || _selected == NSNotFoundIndex) {
        _selected = wasSelected ? numberOfItems() - 1 : 0;
    }
    syncTitle();
}

void NSPopUpButton::addItemsWithTitles(const std::vector<std::string>& titles) {
    // The same as adding the titles one by one, in one pass: each title is looked up in a table
    // rather than in the list, and an item taken out is only marked, so many titles cost no
    // more than the copying of them.
    struct Entry {
        Item item;
        bool alive = true;
    };
    std::vector<Entry> entries;
    entries.reserve(_items.size() + titles.size());
    std::unordered_map<std::string_view, std::size_t> where;
    where.reserve(_items.size() + titles.size());
    for (Item& item : _items) {
        entries.push_back(Entry{std::move(item), true});
    }
    for (std::size_t i = 0; i < entries.size(); ++i) {
        where[entries[i].item.title] = i;
    }
    std::ptrdiff_t selected = _selected;
    std::size_t firstAlive = 0;
    for (const std::string& title : titles) {
        bool wasSelected = false;
        if (auto it = where.find(title); it != where.end()) {
            wasSelected = static_cast<std::ptrdiff_t>(it->second) == selected;
            entries[it->second].alive = false;
            where.erase(it);
        }
        entries.push_back(Entry{Item{title, 0, true}, true});
        where[entries.back().item.title] = entries.size() - 1;
        // The selection follows a re-added title; an empty list selects its first item.
        if (wasSelected) {
            selected = static_cast<std::ptrdiff_t>(entries.size() - 1);
        } else if (selected == NSNotFoundIndex) {
            while (!entries[firstAlive].alive) ++firstAlive;
            selected = static_cast<std::ptrdiff_t>(firstAlive);
        }
    }
    where.clear();
    _items.clear();
    _items.reserve(entries.size());
    _selected = NSNotFoundIndex;
    for (std::size_t i = 0; i < entries.size(); ++i) {
        if (!entries[i].alive) continue;
        if (static_cast<std::ptrdiff_t>(i) == selected) _selected = numberOfItems();
        _items.push_back(std::move(entries[i].item));
    }
    syncTitle();
}

void NSPopUpButton::insertItemWithTitle(const std::string& title, NSInteger index) {
    checkIndex(index, true, "insertItemWithTitle:atIndex:");
    NSInteger existing = indexOfItemWithTitle(title);
    if (existing != NSNotFoundIndex) {
        removeItemAtIndex(existing);
        if (index > numberOfItems()) index = numberOfItems();
    }
    _items.insert(_items.begin() + index, Item{title, 0, true});
    if (_selected == NSNotFoundIndex) {
        _selected = index;
    } else if (_selected >= index) {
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
    return _items[static_cast<std::size_t>(index)].title;
}

NSInteger NSPopUpButton::indexOfItemWithTitle(const std::string& title) const {
    for (std::size_t i = 0; i < _items.size(); ++i) {
        if (_items[i].title == title) return static_cast<NSInteger>(i);
    }
    return NSNotFoundIndex;
}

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
    return _selected < 0 ? -1 : _items[static_cast<std::size_t>(_selected)].tag;
}

void NSPopUpButton::setTitle(const std::string& title) {
    if (!selectItemWithTitle(title)) {
        addItemWithTitle(title);
        selectItemWithTitle(title);
    }
}

bool NSPopUpButton::pickItemAtIndex(NSInteger index) {
    if (!isOperable()) return false;
    checkIndex(index, false, "pickItemAtIndex:");
    if (!_items[static_cast<std::size_t>(index)].enabled) return false;
    selectItemAtIndex(index);
    sendAction();
    return true;
}

void NSPopUpButton::setObjectValue(const ObjectValue& value) {
    selectItemAtIndex(value.integerValue());
}

NSSize NSPopUpButton::intrinsicContentSize() const {
    // The bezel's margin before the title, and the arrows with their margin after it.
    constexpr CGFloat kLeading = 12, kTrailing = 24, kBezelHeight = 3;
    NSSize size{0, NSStringDrawing::sizeWithFont("", font()).height};
    for (const Item& item : _items) {
        const NSSize s = NSStringDrawing::sizeWithFont(item.title, font());
        size.width = std::max(size.width, s.width);
        size.height = std::max(size.height, s.height);
    }
    return NSSize{size.width + kLeading + kTrailing, size.height + 2 * kBezelHeight};
}

}  // namespace kit
