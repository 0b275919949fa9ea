// Feeds arbitrary bytes to the strings-table reader: damaged text must give nothing, never a
// crash or undefined behaviour. The table a bundle looks its keys up in, read from the same
// bytes, must hold the same keys and values.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>

#include "kit/foundation/NSBundle.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const auto table = kit::parseStringsTable(data, size);
    const auto lookup = kit::detail::StringsLookupTable::withBytes(
        std::string(reinterpret_cast<const char*>(data), size));
    if (lookup.size() != (table ? table->size() : 0)) std::abort();
    if (table) {
        for (const auto& [key, value] : *table) {
            const auto found = lookup.find(key);
            if (!found || *found != value) std::abort();
        }
    }
    return 0;
}
