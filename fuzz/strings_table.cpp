// Feeds arbitrary bytes to the strings-table reader: damaged text must give nothing, never a
// crash or undefined behaviour.
#include <cstddef>
#include <cstdint>

#include "kit/foundation/NSBundle.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    auto table = kit::parseStringsTable(data, size);
    (void)table;
    return 0;
}
