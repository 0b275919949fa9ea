#pragma once

// Reading a whole file for the foundation's readers; not part of the kit's interface.

#include <cstddef>
#include <optional>
#include <string>

namespace kit::detail {

// The bytes of a regular file of at most maxSize bytes. The file is opened without blocking and
// checked after opening, so a FIFO, a device or a folder named as a file is refused at once
// instead of hanging the reader or feeding it an endless stream. Nothing when the file cannot
// be read; `error`, when given, then receives the reason in a person's words ("Permission
// denied", "is a folder", "is not a regular file", "is too large (…)").
std::optional<std::string> contentsOfRegularFile(const std::string& path, std::size_t maxSize,
                                                 std::string* error = nullptr);

}  // namespace kit::detail
