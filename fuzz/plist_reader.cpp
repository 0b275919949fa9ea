// Feeds arbitrary bytes to the property-list reader: damaged input must give nothing, never a
// crash, a hang, a leak or undefined behaviour. What is read must write out as a property list
// that reads back. (Not always equal: dates are written to the second, and NaN equals nothing.)
#include <cstddef>
#include <cstdint>
#include <cstdlib>

#include "kit/foundation/PropertyList.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    auto p = kit::propertyListWithData(data, size);
    if (!p) return 0;
    const std::string text = kit::xmlPropertyList(*p);
    auto back = kit::propertyListWithData(text.data(), text.size());
    if (!back) std::abort();
    return 0;
}
