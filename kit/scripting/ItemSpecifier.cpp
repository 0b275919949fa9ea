/*
 * Refers to an item by index or by title, and describes it as, for example, item 2 or item "Red".
 */
#include "kit/scripting/ItemSpecifier.h"

namespace kit {

ItemSpecifier ItemSpecifier::index(NSInteger index) {
    ItemSpecifier s;
    s._index = index;
    return s;
}

ItemSpecifier ItemSpecifier::title(std::string title) {
    ItemSpecifier s;
    s._title = std::move(title);
    return s;
}

std::string ItemSpecifier::description() const {
    if (_index) return "item " + std::to_string(*_index);
    return "item \"" + _title.value_or("") + "\"";
}

}  // namespace kit
