#pragma once

#include <functional>
#include <string>
#include <string_view>

namespace kit {

// The platform's standard log: one line per call, written to standard error.
void NSLog(std::string_view line);

// Tests capture log lines: while a capture is installed, lines go to it instead of standard
// error. Installing an empty function restores standard error.
void NSLogSetCaptureForTesting(std::function<void(const std::string&)> capture);

}  // namespace kit
