#pragma once

#include <cstddef>
#include <functional>
#include <string>
#include <string_view>
#include <unordered_map>

namespace kit {

// Hashes a name however it is held, so that tables of classes, properties, outlets and actions
// are asked with the nib's own text rather than a string made for each look-up.
struct NibNameHash {
    using is_transparent = void;
    std::size_t operator()(std::string_view name) const {
        return std::hash<std::string_view>{}(name);
    }
};

// A table by name, looked up with any text.
template <class Value>
using NibNameTable = std::unordered_map<std::string, Value, NibNameHash, std::equal_to<>>;

}  // namespace kit
