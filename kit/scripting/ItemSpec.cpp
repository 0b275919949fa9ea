/*
 * Holds an item's index or its title, whichever factory made it, and words it for messages, the
 * index coming first.
 */
#include "kit/scripting/ItemSpec.h"

namespace kit {

ItemSpec ItemSpec::index(NSInteger index) {
    ItemSpec s;
    s._index = index;
    return s;
}

ItemSpec ItemSpec::title(std::string title) {
    ItemSpec s;
    s._title = std::move(title);
    return s;
}

std::string ItemSpec::description() const {
    if (_index) return "item " + std::to_string(*_index);
    return "item \"" + _title.value_or("") + "\"";
}

}  // namespace kit
