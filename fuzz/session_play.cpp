// Plays arbitrary session scripts on the print panel of the sample press: whatever a script
// says, the session ends with a script error naming the line or plays to its end, never a
// crash, a hang or a dialog left running.
#include <cstddef>
#include <cstdint>
#include <string>

#include "fuzz/PanelSession.h"
#include "hostprogram/SamplePress.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    std::vector<host::ScriptLine> lines;
    try {
        lines = host::parseScript(std::string(reinterpret_cast<const char*>(data), size));
    } catch (const host::ScriptError&) {
        return 0;  // the reader's own target covers scripts that do not read
    }
    fuzz::playOnPanel(host::samplePress(), {}, std::move(lines));
    return 0;
}
