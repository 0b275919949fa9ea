/*
 * Keeps a dictionary as one vector sorted by key and does its keyed work by binary search.
 * Lookups, insertions and erasure by key first ask position() for an index, then holdsAt() whether
 * the key is really there; only then do they read, overwrite, insert or remove. New members go in
 * through insertAt() at that same index, which keeps the order that the next search relies on.
 * Since members lie in one block, adding or erasing one can move others, so iterators and
 * references taken earlier may no longer hold, unlike those of a std::map.
 */
#include "kit/foundation/NSDictionary.h"

#include <algorithm>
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
    // The list may come in any order, as insert() finds each member's place; the reserve above
    // spares reallocation meanwhile.
    for (const value_type& m : members) insert(m);
}

NSDictionary::iterator NSDictionary::begin() { return _members.begin(); }
NSDictionary::iterator NSDictionary::end() { return _members.end(); }
NSDictionary::const_iterator NSDictionary::begin() const { return _members.begin(); }
NSDictionary::const_iterator NSDictionary::end() const { return _members.end(); }

NSDictionary::size_type NSDictionary::size() const { return _members.size(); }
bool NSDictionary::empty() const { return _members.empty(); }
void NSDictionary::clear() { _members.clear(); }

// The index of the first member whose key is not less than this one. With keys "a" and "c", "b"
// gives 1 and "d" gives 2, the size, so the result may be no valid index and says nothing about
// whether the key exists.
NSDictionary::size_type NSDictionary::position(std::string_view key) const {
    const auto it = std::lower_bound(
        _members.begin(), _members.end(), key,
        [](const value_type& m, std::string_view k) { return std::string_view(m.first) < k; });
    return static_cast<size_type>(it - _members.begin());
}

// The bounds test must come first: position() gives the size for a key past the last one, and for
// an empty dictionary.
bool NSDictionary::holdsAt(size_type at, std::string_view key) const {
    return at < _members.size() && _members[at].first == key;
}

// Precondition: `at` is position(key) and the key is absent. Neither is checked here; another
// index would break the sorting, and a present key would be doubled.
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
    // The index is taken before the key is moved from, and stays right because nothing changes in
    // between.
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

// Gives the member after the erased one, or end(); `at` must point to a member, not be end().
NSDictionary::iterator NSDictionary::erase(const_iterator at) { return _members.erase(at); }

bool NSDictionary::operator==(const NSDictionary& other) const {
    // Comparing pairwise is enough because both sides are sorted with unique keys, so the order of
    // insertion plays no part.
    return _members == other._members;
}

}  // namespace kit
