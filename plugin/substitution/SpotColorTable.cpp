#include "plugin/substitution/SpotColorTable.h"

#include <algorithm>
#include <charconv>
#include <cstring>
#include <functional>
#include <stdexcept>

namespace ComNORVESTAX4MORAV1ProductionPress_Plugin {

namespace {

// Blocks grow with the table, a quarter of what it holds, so that a small table stays small
// and a large one needs few blocks; the last block's unused end is all that is spare.
constexpr std::size_t kMinBlock = 4096;
constexpr std::size_t kMaxBlock = 1u << 20;
// Waste below this is never worth writing the blocks afresh for.
constexpr std::size_t kMinWasteToCompact = 1u << 16;

std::uint32_t checkedLength(std::size_t size) {
    // Lengths are kept in 32 bits; the largest value marks a value held as numbers.
    if (size >= UINT32_MAX) {
        throw std::length_error("spot colour table: name or value too long");
    }
    return static_cast<std::uint32_t>(size);
}

}  // namespace

char* writeSpotRecordString(char* first, const SpotRecordNumbers& numbers) {
    char* p = first;
    char* const end = first + kSpotRecordStringBuffer;
    for (float f : numbers.floats) {
        p = kit::writeDouble(p, static_cast<double>(f), 6);
        *p++ = ',';
    }
    for (std::int32_t i : numbers.integers) {
        p = std::to_chars(p, end, i).ptr;
        *p++ = ',';
    }
    return std::to_chars(p, end, numbers.listIndex).ptr;
}

SpotColorTable& SpotColorTable::shared() {
    static SpotColorTable table;
    return table;
}

std::size_t SpotColorTable::Entry::valueSize() const {
    return valueLength == kNumbers ? sizeof(SpotRecordNumbers) : valueLength;
}

std::uint32_t SpotColorTable::hashOf(std::string_view name) {
    const std::size_t h = std::hash<std::string_view>{}(name);
    return static_cast<std::uint32_t>(h ^ (static_cast<std::uint64_t>(h) >> 32));
}

std::uint8_t SpotColorTable::tagOf(std::uint32_t hash) {
    // The top bits: the slot number comes from the bottom ones.
    return static_cast<std::uint8_t>(0x80u | (hash >> 25));
}

std::size_t SpotColorTable::find(std::string_view name, std::uint32_t hash) const {
    if (_slots.empty()) {
        return kNotFound;
    }
    const std::size_t mask = _slots.size() - 1;
    const std::uint8_t tag = tagOf(hash);
    for (std::size_t i = hash & mask;; i = (i + 1) & mask) {
        const std::uint8_t t = _tags[i];
        if (t == 0) {
            return kNotFound;
        }
        if (t == tag) {
            const std::uint32_t n = _slots[i];
            const Entry& e = _entries[n];
            if (e.hash == hash && e.name() == name) {
                return n;
            }
        }
    }
}

void SpotColorTable::place(std::uint32_t hash, std::size_t entry) {
    const std::size_t mask = _slots.size() - 1;
    std::size_t i = hash & mask;
    while (_tags[i] != 0) {
        i = (i + 1) & mask;
    }
    _tags[i] = tagOf(hash);
    _slots[i] = static_cast<std::uint32_t>(entry);
}

std::size_t SpotColorTable::find(std::string_view name) const { return find(name, hashOf(name)); }

SpotColorTable::Entry& SpotColorTable::entryFor(std::string_view name, std::size_t room) {
    if (!_entries.empty()) {
        // The names of a library loaded again come in the order they came before: the entry
        // after the last one found is tried first (after the last entry, the first).
        const std::size_t next = _finger + 1 < _entries.size() ? _finger + 1 : 0;
        Entry& e = _entries[next];
        if (e.name() == name) {
            _finger = next;
            return e;
        }
    }
    const std::uint32_t hash = hashOf(name);
    const std::size_t found = find(name, hash);
    if (found != kNotFound) {
        _finger = found;
        return _entries[found];
    }
    return add(name, hash, room);
}

SpotColorTable::Entry& SpotColorTable::add(std::string_view name, std::uint32_t hash,
                                           std::size_t room) {
    if (_entries.size() >= UINT32_MAX) {
        throw std::length_error("spot colour table: too many names");
    }
    // At most half the slots are taken, so that a name that is not there is soon known.
    if ((_entries.size() + 1) * 2 > _slots.size()) {
        const std::size_t size = std::max<std::size_t>(_slots.size() * 2, 64);
        std::vector<std::uint8_t> tags(size, 0);
        std::vector<std::uint32_t> slots(size);
        _tags.swap(tags);
        _slots.swap(slots);
        for (std::size_t n = 0; n < _entries.size(); ++n) {
            place(_entries[n].hash, n);
        }
    }
    Entry e;
    e.nameLength = checkedLength(name.size());
    e.room = checkedLength(room);
    e.hash = hash;
    e.data = allocate(name.size() + room);
    if (!name.empty()) {
        std::memcpy(e.data, name.data(), name.size());
    }
    _entries.push_back(e);
    place(hash, _entries.size() - 1);
    _finger = _entries.size() - 1;
    return _entries.back();
}

char* SpotColorTable::roomFor(Entry& entry, std::size_t size) {
    if (size > entry.room) {
        const std::uint32_t room = checkedLength(size);
        char* data = allocate(entry.nameLength + size);
        if (entry.nameLength > 0) {
            std::memcpy(data, entry.data, entry.nameLength);
        }
        _wasteBytes += entry.nameLength + entry.room;
        entry.data = data;
        entry.room = room;
    }
    return entry.value();
}

char* SpotColorTable::allocate(std::size_t size) {
    if (size > _freeBytes) {
        const std::size_t block = std::max(size, std::clamp(_blockBytes / 4, kMinBlock, kMaxBlock));
        _blocks.push_back(std::make_unique_for_overwrite<char[]>(block));
        _free = _blocks.back().get();
        _freeBytes = block;
        _blockBytes += block;
    }
    char* p = _free;
    _free += size;
    _freeBytes -= size;
    _usedBytes += size;
    return p;
}

void SpotColorTable::compactIfWasteful() {
    const std::size_t live = _usedBytes - _wasteBytes;
    if (_wasteBytes < live) {
        return;
    }
    // Every entry is written afresh into one block of what is in use, each value in as much
    // room as it takes.
    auto block = std::make_unique_for_overwrite<char[]>(std::max<std::size_t>(live, 1));
    char* p = block.get();
    for (Entry& e : _entries) {
        const std::size_t size = e.nameLength + e.valueSize();
        if (size > 0) {
            std::memcpy(p, e.data, size);
        }
        e.data = p;
        e.room = static_cast<std::uint32_t>(e.valueSize());
        p += size;
    }
    _blocks.clear();
    _blocks.push_back(std::move(block));
    _blockBytes = std::max<std::size_t>(live, 1);
    _usedBytes = static_cast<std::size_t>(p - _blocks.back().get());
    _free = p;
    _freeBytes = _blockBytes - _usedBytes;
    _wasteBytes = 0;
}

std::string SpotColorTable::valueOf(const Entry& entry) const {
    if (entry.valueLength != kNumbers) {
        return std::string(entry.value(), entry.valueLength);
    }
    SpotRecordNumbers numbers;
    std::memcpy(&numbers, entry.value(), sizeof numbers);
    char buf[kSpotRecordStringBuffer];
    return std::string(buf, writeSpotRecordString(buf, numbers));
}

std::optional<std::string> SpotColorTable::valueForName(std::string_view name) const {
    const std::size_t found = find(name);
    if (found == kNotFound) {
        return std::nullopt;
    }
    return valueOf(_entries[found]);
}

bool SpotColorTable::containsName(std::string_view name) const { return find(name) != kNotFound; }

void SpotColorTable::setValue(std::string_view name, std::string_view value) {
    _exists = true;
    if (_wasteBytes >= kMinWasteToCompact) {
        compactIfWasteful();
    }
    const std::uint32_t length = checkedLength(value.size());
    Entry& e = entryFor(name, value.size());
    char* room = roomFor(e, value.size());
    if (!value.empty()) {
        std::memcpy(room, value.data(), value.size());
    }
    e.valueLength = length;
}

void SpotColorTable::setRecord(std::string_view name, const SpotRecordNumbers& numbers) {
    _exists = true;
    if (_wasteBytes >= kMinWasteToCompact) {
        compactIfWasteful();
    }
    // A name loaded again keeps its entry and the room of its value.
    Entry& e = entryFor(name, sizeof numbers);
    std::memcpy(roomFor(e, sizeof numbers), &numbers, sizeof numbers);
    e.valueLength = kNumbers;
}

SpotColorTable::Dictionary SpotColorTable::dictionary() const {
    Dictionary table;
    for (const Entry& e : _entries) {
        table.emplace(e.name(), valueOf(e));
    }
    return table;
}

void SpotColorTable::replaceWith(const Dictionary& table) {
    clear();
    _exists = true;
    for (const auto& [name, value] : table) {
        // The dialog's names are distinct: each is added without looking for it first.
        Entry& e = add(name, hashOf(name), value.size());
        if (!value.empty()) {
            std::memcpy(e.value(), value.data(), value.size());
        }
        e.valueLength = checkedLength(value.size());
    }
}

std::int32_t SpotColorTable::takeListIndex() {
    const std::int32_t value = _listIndex;
    _listIndex = static_cast<std::int32_t>(static_cast<std::uint32_t>(_listIndex) + 1u);
    return value;
}

void SpotColorTable::clear() {
    // Emptied and given back, as a fresh process has none of it.
    std::deque<Entry>().swap(_entries);
    std::vector<std::uint8_t>().swap(_tags);
    std::vector<std::uint32_t>().swap(_slots);
    _finger = 0;
    std::vector<std::unique_ptr<char[]>>().swap(_blocks);
    _free = nullptr;
    _freeBytes = _blockBytes = _usedBytes = _wasteBytes = 0;
}

void SpotColorTable::resetForTesting() {
    clear();
    _exists = false;
    _listIndex = 0;
}

}  // namespace ComNORVESTAX4MORAV1ProductionPress_Plugin
