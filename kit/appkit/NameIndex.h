#pragma once

#include <algorithm>
#include <cstddef>
#include <span>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace kit {

// An index of the names of a list of named entries, for the nib loader's tables (classes,
// properties, outlets and actions): each is made once, with a few dozen entries, kept in the
// order given, and then mostly looked up. The index is far cheaper to make than a hash table's
// nodes and as quick to ask of so few names. It holds views of the list's names: it is made
// again after every change of the list.
class NameIndex {
  public:
    // A name and its entry's place in the list.
    using Entry = std::pair<std::string_view, std::size_t>;

    NameIndex() = default;
    // A copy (or a move) of the list is indexed anew: the views would be of the other's names.
    NameIndex(const NameIndex&) {}
    NameIndex(NameIndex&&) noexcept {}
    NameIndex& operator=(const NameIndex&) {
        _entries.clear();
        return *this;
    }
    NameIndex& operator=(NameIndex&&) noexcept {
        _entries.clear();
        return *this;
    }
    ~NameIndex() = default;

    bool empty() const { return _entries.empty(); }
    void clear() { _entries.clear(); }

    // Indexes a list of pairs whose first is the name.
    template <class List>
    void build(const List& list) {
        _entries.clear();
        _entries.reserve(list.size());
        for (std::size_t i = 0; i < list.size(); ++i) _entries.emplace_back(list[i].first, i);
        std::sort(_entries.begin(), _entries.end(), [](const Entry& a, const Entry& b) {
            if (a.first != b.first) return before(a.first, b.first);
            return a.second < b.second;
        });
    }

    // The entries of the name, in the order they were given (the last one given last).
    std::span<const Entry> find(std::string_view name) const {
        const auto range = std::equal_range(
            _entries.begin(), _entries.end(), Entry{name, 0},
            [](const Entry& a, const Entry& b) { return before(a.first, b.first); });
        return {range.first, range.second};
    }

    // Every name once, in the order of their bytes.
    std::vector<std::string> names() const {
        std::vector<std::string> names;
        for (std::size_t i = 0; i < _entries.size(); ++i) {
            if (i == 0 || _entries[i].first != _entries[i - 1].first)
                names.emplace_back(_entries[i].first);
        }
        std::sort(names.begin(), names.end());
        return names;
    }

  private:
    // By length, then by bytes: most names differ in length, so most comparisons are of two
    // numbers.
    static bool before(std::string_view a, std::string_view b) {
        return a.size() != b.size() ? a.size() < b.size() : a < b;
    }

    std::vector<Entry> _entries;
};

}  // namespace kit
