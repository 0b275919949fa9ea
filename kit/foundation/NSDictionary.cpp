#include "kit/foundation/NSDictionary.h"

#include <algorithm>
#include <cstdint>
#include <stdexcept>

#include "kit/foundation/PropertyList.h"

namespace kit {

NSDictionary::NSDictionary() = default;
NSDictionary::NSDictionary(const NSDictionary& other) = default;
NSDictionary::NSDictionary(NSDictionary&& other) noexcept = default;
NSDictionary& NSDictionary::operator=(const NSDictionary& other) = default;
NSDictionary& NSDictionary::operator=(NSDictionary&& other) noexcept = default;
NSDictionary::~NSDictionary() = default;

NSDictionary::NSDictionary(std::initializer_list<value_type> members) {
    _members.reserve(members.size());
    for (const value_type& m : members) insert(m);
}

namespace {

// The order of keys as std::string has it. Most keys in a file differ in their first byte,
// which is compared here without a call.
int compareKeys(std::string_view a, std::string_view b) {
    if (!a.empty() && !b.empty() && a[0] != b[0])
        return static_cast<unsigned char>(a[0]) < static_cast<unsigned char>(b[0]) ? -1 : 1;
    return a.compare(b);
}

}  // namespace

std::span<const std::uint32_t> NSDictionary::keyOrder(std::span<const std::string_view> keys) {
    // Kept from one dictionary to the next: a reader asks this of every dictionary it reads.
    thread_local std::vector<std::uint32_t> order;
    const std::size_t n = keys.size();
    order.resize(n);
    // Of equal keys the places stay in the order given, so that the one to keep is the last of
    // its run.
    bool repeated = false;
    if (n <= 32) {
        // A few members, as most dictionaries in a file have, are sorted by insertion: keys
        // that come in order are then compared once each.
        for (std::size_t i = 0; i < n; ++i) {
            const std::string_view key = keys[i];
            std::size_t at = i;
            for (; at > 0; --at) {
                const int c = compareKeys(keys[order[at - 1]], key);
                if (c < 0) break;
                if (c == 0) {
                    repeated = true;
                    break;
                }
                order[at] = order[at - 1];
            }
            order[at] = static_cast<std::uint32_t>(i);
        }
    } else {
        for (std::size_t i = 0; i < n; ++i) order[i] = static_cast<std::uint32_t>(i);
        std::sort(order.begin(), order.end(), [&](std::uint32_t a, std::uint32_t b) {
            const int c = compareKeys(keys[a], keys[b]);
            return c < 0 || (c == 0 && a < b);
        });
        for (std::size_t i = 1; i < n && !repeated; ++i)
            repeated = keys[order[i - 1]] == keys[order[i]];
    }
    if (repeated) {
        std::size_t kept = 0;
        for (std::size_t i = 0; i < n; ++i)
            if (i + 1 == n || keys[order[i]] != keys[order[i + 1]]) order[kept++] = order[i];
        order.resize(kept);
    }
    return order;
}

NSDictionary NSDictionary::withMembersInKeyOrder(std::vector<value_type>&& members) {
    NSDictionary d;
    d._members = std::move(members);
    return d;
}

NSDictionary NSDictionary::withMembersInFileOrder(std::span<value_type> members) {
    thread_local std::vector<std::string_view> keys;
    keys.clear();
    keys.reserve(members.size());
    for (const value_type& m : members) keys.emplace_back(m.first);
    const std::span<const std::uint32_t> order = keyOrder(keys);
    NSDictionary d;
    d._members.reserve(order.size());
    for (const std::uint32_t i : order) d._members.push_back(std::move(members[i]));
    return d;
}

NSDictionary::iterator NSDictionary::begin() { return _members.begin(); }
NSDictionary::iterator NSDictionary::end() { return _members.end(); }
NSDictionary::const_iterator NSDictionary::begin() const { return _members.begin(); }
NSDictionary::const_iterator NSDictionary::end() const { return _members.end(); }

NSDictionary::size_type NSDictionary::size() const { return _members.size(); }
bool NSDictionary::empty() const { return _members.empty(); }
void NSDictionary::clear() { _members.clear(); }

NSDictionary::size_type NSDictionary::position(std::string_view key) const {
    const auto it = std::lower_bound(
        _members.begin(), _members.end(), key,
        [](const value_type& m, std::string_view k) { return std::string_view(m.first) < k; });
    return static_cast<size_type>(it - _members.begin());
}

bool NSDictionary::holdsAt(size_type at, std::string_view key) const {
    return at < _members.size() && _members[at].first == key;
}

NSDictionary::iterator NSDictionary::insertAt(size_type at, std::string key, PropertyList&& value) {
    return _members.emplace(_members.begin() + static_cast<std::ptrdiff_t>(at), std::move(key),
                            std::move(value));
}

NSDictionary::iterator NSDictionary::find(std::string_view key) {
    const size_type at = position(key);
    return holdsAt(at, key) ? _members.begin() + static_cast<std::ptrdiff_t>(at) : _members.end();
}

NSDictionary::const_iterator NSDictionary::find(std::string_view key) const {
    const size_type at = position(key);
    return holdsAt(at, key) ? _members.begin() + static_cast<std::ptrdiff_t>(at) : _members.end();
}

bool NSDictionary::contains(std::string_view key) const { return holdsAt(position(key), key); }

PropertyList& NSDictionary::at(std::string_view key) {
    const auto it = find(key);
    if (it == end()) throw std::out_of_range("NSDictionary::at: no such key");
    return it->second;
}

const PropertyList& NSDictionary::at(std::string_view key) const {
    const auto it = find(key);
    if (it == end()) throw std::out_of_range("NSDictionary::at: no such key");
    return it->second;
}

PropertyList& NSDictionary::operator[](std::string_view key) {
    const size_type at = position(key);
    if (holdsAt(at, key)) return _members[at].second;
    return insertAt(at, std::string(key), PropertyList())->second;
}

std::pair<NSDictionary::iterator, bool> NSDictionary::insert(value_type member) {
    const size_type at = position(member.first);
    if (holdsAt(at, member.first))
        return {_members.begin() + static_cast<std::ptrdiff_t>(at), false};
    return {insertAt(at, std::move(member.first), std::move(member.second)), true};
}

std::pair<NSDictionary::iterator, bool> NSDictionary::emplace(std::string key, PropertyList value) {
    return insert(value_type(std::move(key), std::move(value)));
}

std::pair<NSDictionary::iterator, bool> NSDictionary::insert_or_assign(std::string key,
                                                                       PropertyList value) {
    const size_type at = position(key);
    if (holdsAt(at, key)) {
        _members[at].second = std::move(value);
        return {_members.begin() + static_cast<std::ptrdiff_t>(at), false};
    }
    return {insertAt(at, std::move(key), std::move(value)), true};
}

NSDictionary::size_type NSDictionary::erase(std::string_view key) {
    const size_type at = position(key);
    if (!holdsAt(at, key)) return 0;
    _members.erase(_members.begin() + static_cast<std::ptrdiff_t>(at));
    return 1;
}

NSDictionary::iterator NSDictionary::erase(const_iterator at) { return _members.erase(at); }

bool NSDictionary::operator==(const NSDictionary& other) const {
    return _members == other._members;
}

}  // namespace kit
