/*
 * Sends each log line to standard error and flushes it, or hands it to a capture function while
 * one is installed.
 */
#include "kit/foundation/NSLog.h"

#include <cstdio>
#include <utility>

namespace kit {

namespace {
std::function<void(const std::string&)>& capture() {
    static std::function<void(const std::string&)> c;
    return c;
}
}  // namespace

void NSLog(std::string_view line) {
    std::string text(line);
    if (capture()) {
        // The capture gets the line without the newline.
        capture()(text);
        return;
    }
    text.push_back('\n');
    std::fwrite(text.data(), 1, text.size(), stderr);
    std::fflush(stderr);
}

void NSLogSetCaptureForTesting(std::function<void(const std::string&)> c) {
    capture() = std::move(c);
}

}  // namespace kit
