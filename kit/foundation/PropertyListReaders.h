#pragma once

// The two readers of XML property lists, one by one; not part of the kit's interface.
// propertyListWithData tries the direct reader first and, where it declines, reads through the
// XML library's tree. The fuzz target holds them to the same answers.

#include <cstddef>
#include <optional>

#include "kit/foundation/PropertyList.h"

namespace kit::detail {

// Nothing when the text is not of the plain form the direct reader takes, or is damaged.
std::optional<PropertyList> xmlPropertyListReadDirectly(const void* bytes, std::size_t length);
// Nothing when the text is damaged.
std::optional<PropertyList> xmlPropertyListReadThroughTree(const void* bytes, std::size_t length);

}  // namespace kit::detail
