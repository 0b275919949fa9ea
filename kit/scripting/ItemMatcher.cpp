/*
 * Names an item by index or by title; each factory fills one field and leaves the other empty,
 * which tells readers which applies.
 */
#include "kit/scripting/ItemMatcher.h"

namespace kit {

ItemMatcher ItemMatcher::index(NSInteger index) {
    ItemMatcher s;
    s._index = index;
    return s;
}

ItemMatcher ItemMatcher::title(std::string title) {
    ItemMatcher s;
    s._title = std::move(title);
    return s;
}

std::string ItemMatcher::description() const {
    if (_index) return "item " + std::to_string(*_index);
    return "item \"" + _title.value_or("") + "\"";
}

}  // namespace kit
