// Hands arbitrary plate option strings to the substitution editor of a plate, through the
// print panel as a person meets them: the editor opens on the string, shows it and is closed
// with OK. No string may crash it, and what OK writes is the editor's own form of the string:
// opening it again and pressing OK gives it back unchanged.
//
// Input: byte 0 chooses the plate (bits 0 to 2: the spot plate, or C, M, Y, K); the rest is the
// option string.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>

#include "fuzz/PanelSession.h"
#include "hostprogram/SamplePress.h"

namespace {

const char* const kPlates[] = {
    "TwoColorPressSimulationSpotSpotName", "TwoColorPressSimulationCSpotName",
    "TwoColorPressSimulationMSpotName", "TwoColorPressSimulationYSpotName",
    "TwoColorPressSimulationKSpotName"};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size < 1) return 0;
    const std::string plate = kPlates[(data[0] & 7) % 5];
    const std::string value(reinterpret_cast<const char*>(data + 1), size - 1);
    const std::string script =
        "tab @tabTwoColorPrint\nset TwoColorPressSimulation On\npress " + plate + "\nshow\nok\n";
    {
        auto panel = fuzz::openPanel(host::samplePress(), {{plate, value}});
        fuzz::play(*panel, host::parseScript(script));
        const auto once = panel->store().value(plate);
        fuzz::play(*panel, host::parseScript(script));
        if (panel->store().value(plate) != once) std::abort();
    }
    fuzz::resetProcess();
    return 0;
}
