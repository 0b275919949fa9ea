// Feeds arbitrary bytes to the encoding check a property list file passes before it is read:
// never a crash, a hang or a leak; a refusal always names a byte inside the file; and a list
// whose every character the check saw, once read, is one the writer can write, so that nothing
// read from a file is refused only when it is saved.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>

#include "kit/foundation/PropertyList.h"
#include "kit/foundation/PropertyListReaders.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    std::string bytes(reinterpret_cast<const char*>(data), size);
    bool checked = false;
    std::string error;
    if (!kit::detail::propertyListTextInUtf8(bytes, checked, &error)) {
        if (error.empty()) std::abort();
        // "...: byte 0xNN at offset N ..." names a byte of the file. An encoding's name is
        // quoted before it and may hold anything, the words of a byte note included, so the
        // note is looked for only after the last quote.
        const std::size_t quote = error.rfind('"');
        const std::size_t byte = error.find(": byte 0x", quote == std::string::npos ? 0 : quote);
        const std::size_t at = byte == std::string::npos ? byte : error.find(" at offset ", byte);
        if (at != std::string::npos && std::strtoull(error.c_str() + at + 11, nullptr, 10) >= size)
            std::abort();
        return 0;
    }
    if (!checked) return 0;
    const auto p = kit::propertyListWithData(bytes.data(), bytes.size());
    if (p && !kit::xmlPropertyList(*p)) std::abort();
    return 0;
}
