#pragma once

#include <optional>
#include <string>

#include "kit/appkit/NSColor.h"

namespace kit::detail {

// Readers of nib property texts (README.md lists the forms).
std::optional<bool> parseFlag(const std::string& text);
std::optional<long> parseInteger(const std::string& text);
std::optional<NSColor> parseColor(const std::string& text);

}  // namespace kit::detail
