#include "kit/appkit/NibConnections.h"

#include <algorithm>
#include <iterator>

namespace kit {

namespace {

// The index's order: by length, then by bytes. Most names differ in length, so most
// comparisons are of two numbers.
bool before(std::string_view a, std::string_view b) {
    return a.size() != b.size() ? a.size() < b.size() : a < b;
}

}  // namespace

template <class Value>
const std::vector<typename NibConnections::Entries<Value>::IndexEntry>&
NibConnections::Entries<Value>::index() const {
    if (_index.empty() && !_list.empty()) {
        _index.reserve(_list.size());
        for (std::size_t i = 0; i < _list.size(); ++i) _index.emplace_back(_list[i].first, i);
        // By name, then by place: the last entry of a name ends its run, and is the one kept.
        std::sort(_index.begin(), _index.end(), [](const IndexEntry& a, const IndexEntry& b) {
            if (a.first != b.first) return before(a.first, b.first);
            return a.second < b.second;
        });
        auto kept = _index.begin();
        for (auto it = _index.begin(); it != _index.end(); ++it) {
            if (std::next(it) != _index.end() && std::next(it)->first == it->first) continue;
            *kept++ = *it;
        }
        _index.erase(kept, _index.end());
    }
    return _index;
}

template <class Value>
const Value* NibConnections::Entries<Value>::find(std::string_view name) const {
    const std::vector<IndexEntry>& names = index();
    auto it = std::lower_bound(
        names.begin(), names.end(), name,
        [](const IndexEntry& e, std::string_view n) { return before(e.first, n); });
    return it != names.end() && it->first == name ? &_list[it->second].second : nullptr;
}

template <class Value>
std::vector<std::string> NibConnections::Entries<Value>::names() const {
    std::vector<std::string> names;
    names.reserve(index().size());
    for (const IndexEntry& e : index()) names.emplace_back(e.first);
    std::sort(names.begin(), names.end());
    return names;
}

NibConnections& NibConnections::outlet(std::string name, OutletSetter setter) {
    _outlets.add(std::move(name), std::move(setter));
    return *this;
}

NibConnections& NibConnections::action(Selector selector) {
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
