/*
 * Builds and searches the tables that lead from outlet names to setters and from action names to
 * selectors. The building calls return the table itself so that they chain, and the last entry of
 * a name wins; a class therefore includes its base's table first and adds its own entries after
 * it.
 */
#include "kit/appkit/NibConnections.h"

#include <algorithm>

namespace kit {

NibConnections& NibConnections::outlet(const std::string& name, OutletSetter setter) {
    _outlets[name] = std::move(setter);
    return *this;
}

NibConnections& NibConnections::action(Selector selector) {
    // Copied out before the move below, which may empty the selector's own name.
    std::string name = selector.name();
    _actions[name] = std::move(selector);
    return *this;
}

NibConnections& NibConnections::include(const NibConnections& other) {
    for (const auto& [name, setter] : other._outlets) _outlets[name] = setter;
    for (const auto& [name, selector] : other._actions) _actions[name] = selector;
    return *this;
}

const NibConnections::OutletSetter* NibConnections::findOutlet(std::string_view name) const {
    auto it = _outlets.find(name);
    // Points into the table, so it holds only while the entry stays there unchanged.
    return it == _outlets.end() ? nullptr : &it->second;
}

const Selector* NibConnections::findAction(std::string_view name) const {
    auto it = _actions.find(name);
    return it == _actions.end() ? nullptr : &it->second;
}

std::vector<std::string> NibConnections::outletNames() const {
    std::vector<std::string> names;
    for (const auto& entry : _outlets) names.push_back(entry.first);
    std::sort(names.begin(), names.end());
    return names;
}

std::vector<std::string> NibConnections::actionNames() const {
    std::vector<std::string> names;
    for (const auto& entry : _actions) names.push_back(entry.first);
    std::sort(names.begin(), names.end());
    return names;
}

}  // namespace kit
