// Feeds arbitrary bytes to the printer description reader, as --printer does with a file: a
// damaged or ill-typed description must give an error text, never a crash.
#include <cstddef>
#include <cstdint>

#include "host/PrinterDescription.h"
#include "kit/foundation/PropertyList.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const auto plist = kit::propertyListWithData(data, size);
    if (plist) {
        const auto result = host::PrinterDescription::fromPropertyList(*plist, "fuzz");
        if (result.ok()) {
            (void)result.printer.toDictionary();
        }
    }
    return 0;
}
