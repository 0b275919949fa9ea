// Feeds arbitrary bytes to the spot colour library decoder, one unit alone and as a whole
// library: no input may make it read or write outside its buffers, and its answers must agree
// with what it loaded.
//
// Input: byte 0 chooses the case (bit 0 set: records stored raw without coding; bit 1 set: a
// process plate; bits 2 to 7: 0 for the record width 296, else that value less 1); the bytes
// after it are the record units that follow the 256-byte library header.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <limits>
#include <memory>
#include <vector>

#include "plugin/substitution/SpotColorLibrary.h"

using namespace ComNORVESTAX4MORAV1ProductionPress_Plugin;

namespace {

struct CountingSink : LibraryItemSink {
    std::size_t source = 0, destination = 0;
    void addSourceItem(const LibraryItem&) override { ++source; }
    void addDestinationItem(const LibraryItem& item) override {
        ++destination;
        if (item.plainText().size() != item.name.size() + 5) std::abort();
    }
};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size < 1) return 0;
    const bool raw = data[0] & 1;
    const bool processPlate = data[0] & 2;
    const std::uint32_t width = (data[0] >> 2) == 0 ? kSpotRecordWidth : (data[0] >> 2) - 1u;
    const std::uint8_t* units = data + 1;
    const std::size_t n = size - 1;

    // One unit: an exactly sized record buffer, so that any write past the width is caught.
    std::unique_ptr<std::uint8_t[]> record(new std::uint8_t[width == 0 ? 1 : width]);
    const auto available = static_cast<std::int32_t>(n);
    const std::int32_t len =
        DeCompressLine(record.get(), units, static_cast<std::int32_t>(width), available);
    if (len < -1 || len > available) std::abort();
    if (DeCompressLine(nullptr, units, static_cast<std::int32_t>(width), available) != len)
        std::abort();
    if (len > 0 && len != 8 && len % 4 != 0) std::abort();

    // The whole library.
    std::vector<std::uint8_t> file(kLibraryHeaderSize, 0);
    file.insert(file.end(), units, units + n);
    SpotColorTable& table = SpotColorTable::shared();
    table.resetForTesting();
    CountingSink sink;
    const LibraryLoadTarget target{processPlate ? "KW2CPressSimCSpot" : kSpotPlateKey, &sink};
    const std::int32_t result = DeCompressData(file.data(), file.size(), width, !raw, target);
    const auto loaded = static_cast<std::int64_t>(table.listIndex());
    if (static_cast<std::int64_t>(sink.destination) != loaded) std::abort();
    if (sink.source != (processPlate ? 0 : sink.destination)) std::abort();
    if (table.dictionary().size() > sink.destination) std::abort();
    if (result != -1) {
        const std::int64_t expected = loaded * width + kLibraryHeaderSize;
        if (result != std::min<std::int64_t>(expected, std::numeric_limits<std::int32_t>::max()))
            std::abort();
    }
    // Every value loaded is a spot record string the readers understand.
    const SpotColorTable::Dictionary first = table.dictionary();
    for (const auto& [name, value] : first) {
        if (!cmykOfSpotRecordString(value) || !listIndexOfSpotRecordString(value)) std::abort();
        if (table.valueForName(name) != value) std::abort();
    }
    // The same library loaded again, counting from 0 as a new pass does, over the entries it
    // made: the table is as it was.
    table.setListIndex(0);
    CountingSink again;
    if (DeCompressData(file.data(), file.size(), width, !raw,
                       LibraryLoadTarget{target.uniqueName, &again}) != result)
        std::abort();
    if (table.dictionary() != first) std::abort();
    table.resetForTesting();
    return 0;
}
