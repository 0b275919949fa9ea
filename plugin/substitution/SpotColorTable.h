#pragma once

// The process-wide spot colour table (`spot_data_dic`) with its list index counter
// (`spot_index`): every colour a loading pass has read, by name, with its spot record string.

#include <cstddef>
#include <cstdint>
#include <deque>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "kit/foundation/NSString.h"

namespace ComNORVESTAX4MORAV1ProductionPress_Plugin {

// The numbers a spot record string is written from: the three further floats, cyan, magenta,
// yellow, black, the three integers and the list index.
struct SpotRecordNumbers {
    float floats[7] = {0, 0, 0, 0, 0, 0, 0};
    std::int32_t integers[3] = {0, 0, 0};
    std::int32_t listIndex = 0;
};

// The longest spot record string: seven floats of up to 47 characters, four integers of up to
// 11 and ten commas.
inline constexpr std::size_t kSpotRecordStringMax = 7 * 47 + 4 * 11 + 10;
// Room for writing one: the longest string and what the number writer may ask to have at hand.
inline constexpr std::size_t kSpotRecordStringBuffer =
    kSpotRecordStringMax + kit::kMaxDoubleText(6);

// Writes "%f,%f,%f,%f,%f,%f,%f,%d,%d,%d,%d" of the numbers at `first`, which has room for
// kSpotRecordStringBuffer characters, and returns the end of the text. Floats are widened to
// double and written with six decimals and a full stop whatever the locale.
char* writeSpotRecordString(char* first, const SpotRecordNumbers& numbers);

// One object per process, used from the main thread only.
//
// A loading pass hands the table every record of its libraries, a million or more, and the
// names come in the order they came the pass before. So the entries are kept in the order their
// names first came, and a write tries the entry after the one the last write found before it
// looks the name up: a library loaded again then costs one comparison per record and walks the
// entries in memory order. Names and values live in a few large blocks rather than a node and
// two strings each, and a value the loader wrote is kept as its numbers, its text written again
// when asked for. Key order is only ever needed for a copy of the whole table.
class SpotColorTable {
  public:
    // The whole table in key order: what dictionary() copies out and what a selection dialog's
    // table hands over to replaceWith.
    using Dictionary = std::map<std::string, std::string>;

    static SpotColorTable& shared();

    // The table exists once the first editor has received options (or a pass has loaded into
    // it, or a selection dialog's table has taken its place).
    bool exists() const { return _exists; }
    void createIfNeeded() { _exists = true; }

    // The value under a name; nothing when there is no table or no such name.
    std::optional<std::string> valueForName(std::string_view name) const;
    bool containsName(std::string_view name) const;
    // The number of names in the table.
    std::size_t count() const { return _entries.size(); }

    // Adds or replaces an entry (creating the table when there is none).
    void setValue(std::string_view name, std::string_view value);
    // The same with the spot record string of the numbers, as a loading pass writes it.
    void setRecord(std::string_view name, const SpotRecordNumbers& numbers);

    // A copy of the whole table in key order; empty when there is none.
    Dictionary dictionary() const;
    // A selection dialog's table takes the place of the table as a whole.
    void replaceWith(const Dictionary& table);

    // The list index counter: set to 0 before each loading pass; each loaded record takes the
    // counter's value and increments it.
    std::int32_t listIndex() const { return _listIndex; }
    void setListIndex(std::int32_t value) { _listIndex = value; }
    std::int32_t takeListIndex();  // returns the value, then increments (wrapping, never UB)

    // Tests only: back to the state of a fresh process (no table, counter 0).
    void resetForTesting();

  private:
    SpotColorTable() = default;

    // An entry's value length when the value is held as a SpotRecordNumbers.
    static constexpr std::uint32_t kNumbers = UINT32_MAX;

    struct Entry {
        char* data = nullptr;  // the name, then `room` bytes for the value
        std::uint32_t nameLength = 0;
        std::uint32_t valueLength = 0;  // or kNumbers
        std::uint32_t room = 0;
        std::uint32_t hash = 0;

        std::string_view name() const { return {data, nameLength}; }
        char* value() const { return data + nameLength; }
        std::size_t valueSize() const;  // the bytes the value takes of its room
    };

    static std::uint32_t hashOf(std::string_view name);
    static std::uint8_t tagOf(std::uint32_t hash);
    void place(std::uint32_t hash, std::size_t entry);
    static constexpr std::size_t kNotFound = static_cast<std::size_t>(-1);
    std::size_t find(std::string_view name, std::uint32_t hash) const;
    std::size_t find(std::string_view name) const;
    // The entry of a name, made with `room` bytes for its value when there is none.
    Entry& entryFor(std::string_view name, std::size_t room);
    Entry& add(std::string_view name, std::uint32_t hash, std::size_t room);
    // Room for a value of `size` bytes in the entry: its own when that is large enough.
    char* roomFor(Entry& entry, std::size_t size);
    char* allocate(std::size_t size);
    void compactIfWasteful();
    std::string valueOf(const Entry& entry) const;
    void clear();

    bool _exists = false;
    std::int32_t _listIndex = 0;

    std::deque<Entry> _entries;  // in the order their names first came
    // The index: open addressing, at most half full. A slot's tag is 0 when the slot is free,
    // else seven bits of its name's hash with the top bit set, so that looking a name up reads
    // an entry only when the tag matches (the entries of a large table are far apart).
    std::vector<std::uint8_t> _tags;
    std::vector<std::uint32_t> _slots;  // entry numbers
    std::size_t _finger = 0;            // the entry the last write found or made

    // The blocks holding names and values. A value that outgrows its room moves to new room;
    // the old room is waste until the blocks are written afresh.
    std::vector<std::unique_ptr<char[]>> _blocks;
    char* _free = nullptr;
    std::size_t _freeBytes = 0;
    std::size_t _blockBytes = 0;  // of every block
    std::size_t _usedBytes = 0;   // handed out, waste included
    std::size_t _wasteBytes = 0;
};

}  // namespace ComNORVESTAX4MORAV1ProductionPress_Plugin
