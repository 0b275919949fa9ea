// Feeds arbitrary text to the session script reader: a line it cannot read must be a script
// error naming the line, never a crash.
#include <cstddef>
#include <cstdint>
#include <string>

#include "sessions/PanelSession.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    try {
        (void)host::parseScript(std::string(reinterpret_cast<const char*>(data), size));
    } catch (const host::ScriptError&) {
    }
    return 0;
}
