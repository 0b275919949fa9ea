#pragma once

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "kit/appkit/ObjectValue.h"

namespace ComNORVESTAX4MORAV1ProductionPress_Plugin {

// The entries of a spot plate's substitution string, in order, as the editor's table shows
// them. Entries split from a received string are read in place as pieces of it (the editor
// holds that string anyway, so a table of many thousand entries costs 16 bytes an entry);
// entries added later are kept in a text of the list's own. An entry is never empty.
class SubstitutionEntryList {
  public:
    using SharedText = kit::ObjectValue::Held<std::string>;

    SubstitutionEntryList() = default;
    // The pieces of the text between separators; empty pieces are dropped (",,DIC 1,," gives
    // one entry).
    SubstitutionEntryList(const SharedText& text, std::string_view separator);

    std::size_t size() const { return _entries.size(); }
    bool empty() const { return _entries.empty(); }
    // The entry at the index (below size()), valid until the list next changes.
    std::string_view operator[](std::size_t index) const;

    // Adds an entry at the end (an empty one is not added).
    void push_back(std::string_view entry);
    void erase(std::size_t index);
    void clear();

    // The entries joined by the separator.
    std::string joined(std::string_view separator) const;
    // The entries as strings of their own.
    std::vector<std::string> strings() const;

  private:
    // Where an entry lies: in the received text, or, with the top bit of `begin` set, in the
    // list's own text.
    struct Entry {
        std::size_t begin;
        std::size_t end;
    };
    static constexpr std::size_t kOwnText = std::size_t{1} << (sizeof(std::size_t) * 8 - 1);

    std::optional<SharedText> _received;
    std::string _added;
    std::vector<Entry> _entries;
};

}  // namespace ComNORVESTAX4MORAV1ProductionPress_Plugin
