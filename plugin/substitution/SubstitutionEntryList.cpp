/*
 * Splits a text into entries kept as begin and end offsets, which operator[] turns into views on
 * demand. joined and strings read through operator[], so they needn't know which of the two texts
 * holds an entry. Removing an entry drops only its offsets; clear lets go of both texts as well.
 */
#include "plugin/substitution/SubstitutionEntryList.h"

#include "plugin/substitution/SubstitutionOptionString.h"

namespace ComNORVESTAX4MORAV1ProductionPress_Plugin {

SubstitutionEntryList::SubstitutionEntryList(const SharedText& text, std::string_view separator)
    : _received(text) {
    // Counted first, so that the entries are held in an array of their exact number.
    const std::string_view all = text.get();
    std::size_t count = 0;
    forEachSubstitutionEntry(all, separator, [&](std::string_view) { ++count; });
    _entries.reserve(count);
    forEachSubstitutionEntry(all, separator, [&](std::string_view entry) {
        // Offsets rather than pointers are kept, so they apply equally to the copy held in
        // _received.
        const auto begin = static_cast<std::size_t>(entry.data() - all.data());
        _entries.push_back({begin, begin + entry.size()});
    });
}

std::string_view SubstitutionEntryList::operator[](std::size_t index) const {
    const Entry& e = _entries[index];
    if (e.begin & kOwnText) {
        // Only begin carries the flag, so it is masked out of both the position and the length.
        return std::string_view(_added).substr(e.begin & ~kOwnText, e.end - (e.begin & ~kOwnText));
    }
    return std::string_view(_received->get()).substr(e.begin, e.end - e.begin);
}

void SubstitutionEntryList::push_back(std::string_view entry) {
    if (entry.empty()) {
        return;
    }
    // With "DIC 1" already in _added, adding "DIC 22" gives begin 5 (plus the flag) and end 11.
    const std::size_t begin = _added.size();
    _added.append(entry);
    _entries.push_back({begin | kOwnText, _added.size()});
}

void SubstitutionEntryList::erase(std::size_t index) {
    // The entry's characters stay in _added, since cutting them out would shift the offsets of
    // later entries.
    _entries.erase(_entries.begin() + static_cast<std::ptrdiff_t>(index));
}

void SubstitutionEntryList::clear() {
    _entries.clear();
    _added.clear();
    _received.reset();
}

std::string SubstitutionEntryList::joined(std::string_view separator) const {
    std::size_t length = 0;
    for (std::size_t i = 0; i < size(); ++i) {
        // "DIC 1" and "DIC 2" with "," need 5 + 6 = 11 bytes.
        length += (*this)[i].size() + (i > 0 ? separator.size() : 0);
    }
    std::string text;
    text.reserve(length);
    for (std::size_t i = 0; i < size(); ++i) {
        if (i > 0) {
            text.append(separator);
        }
        text.append((*this)[i]);
    }
    return text;
}

std::vector<std::string> SubstitutionEntryList::strings() const {
    std::vector<std::string> entries;
    entries.reserve(size());
    for (std::size_t i = 0; i < size(); ++i) {
        entries.emplace_back((*this)[i]);
    }
    return entries;
}

}  // namespace ComNORVESTAX4MORAV1ProductionPress_Plugin
