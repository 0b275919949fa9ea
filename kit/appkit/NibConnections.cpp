/*
 * Gathers named outlets and actions through chained calls and looks them up by name; include()
 * goes before the entries that are to override the included ones.
 */
#include "kit/appkit/NibConnections.h"

namespace kit {

NibConnections& NibConnections::outlet(std::string name, OutletSetter setter) {
    _outlets.add(std::move(name), std::move(setter));
    return *this;
}

NibConnections& NibConnections::action(Selector selector) {
    // Copied out first: as arguments of one call, the move could empty the selector before its
    // name is read.
    std::string name = selector.name();
    _actions.add(std::move(name), std::move(selector));
    return *this;
}

NibConnections& NibConnections::include(const NibConnections& other) {
    _outlets.addAll(other._outlets);
    _actions.addAll(other._actions);
    return *this;
}

const NibConnections::OutletSetter* NibConnections::findOutlet(std::string_view name) const {
    return _outlets.find(name);
}

const Selector* NibConnections::findAction(std::string_view name) const {
    return _actions.find(name);
}

std::vector<std::string> NibConnections::outletNames() const { return _outlets.names(); }

std::vector<std::string> NibConnections::actionNames() const { return _actions.names(); }

}  // namespace kit
