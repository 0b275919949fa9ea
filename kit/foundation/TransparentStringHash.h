#pragma once

#include <cstddef>
#include <functional>
#include <string>
#include <string_view>
#include <unordered_map>

namespace kit {

// Hashes a text however it is held (std::string, std::string_view, a literal), so that a table
// keyed by strings is asked with the caller's own text rather than a string made for each
// look-up (the nib loader's tables of classes, properties, outlets and actions).
struct TransparentStringHash {
    using is_transparent = void;
    std::size_t operator()(std::string_view name) const {
        return std::hash<std::string_view>{}(name);
    }
};

// A table keyed by strings, looked up with any text.
template <class Value>
using StringKeyedTable =
    std::unordered_map<std::string, Value, TransparentStringHash, std::equal_to<>>;

}  // namespace kit
