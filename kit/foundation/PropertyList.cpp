// Property lists are read by the kit's own readers: XML straight from the bytes or through
// pugixml's tree, binary by hand (PropertyList*Reader.cpp).
// The system libplist was tried first and fuzzed, and is not fit for damaged input: its binary
// reader accepts a string that holds a NUL byte, and its own string accessor then stops the
// whole process on an assertion (a key holding one is silently cut short); its XML reader also
// scans reals in the process locale, so "2.5" reads as 2 under a decimal-comma locale. A
// damaged file must give nothing, never end the host, so neither is acceptable here. A string
// holding a NUL byte is no damage to these readers: it is read whole.
#include "kit/foundation/PropertyList.h"

#include <cstring>
#include <limits>

#include "kit/foundation/PropertyListReaders.h"

namespace kit {

PropertyList::PropertyList(std::uint64_t u) {
    if (u <= static_cast<std::uint64_t>(std::numeric_limits<std::int64_t>::max()))
        _value = static_cast<std::int64_t>(u);
    else
        _value = u;
}

const PropertyList* PropertyList::objectForKey(std::string_view key) const {
    const NSDictionary* d = dictionary();
    if (!d) return nullptr;
    auto it = d->find(key);
    return it == d->end() ? nullptr : &it->second;
}

std::optional<PropertyList> propertyListWithData(const void* bytes, std::size_t length) {
    if (!bytes || length == 0 || length > detail::kMaxPropertyListSize) return std::nullopt;
    const auto* p = static_cast<const std::uint8_t*>(bytes);
    if (length >= 7 && std::memcmp(p, "bplist0", 7) == 0)
        return detail::binaryPropertyListRead(bytes, length);
    if (auto direct = detail::xmlPropertyListReadDirectly(bytes, length)) return direct;
    return detail::xmlPropertyListReadThroughTree(bytes, length);
}

}  // namespace kit
