// Feeds arbitrary printer descriptions to the print panel and opens every selection dialog on
// the lists they give: rows of any length and content, missing lists, lists of the wrong shape
// (the description's reader refuses those), spot colour rows of every kind. Each dialog fetches
// its list, shows it, and a row is picked; nothing may crash, and no dialog may stay open.
#include <cstddef>
#include <cstdint>
#include <string>

#include "fuzz/PanelSession.h"
#include "host/PrinterDescription.h"
#include "kit/foundation/PropertyList.h"

namespace {

// Every selection dialog, each visit on its own: a line that cannot be done (an empty list has
// no row to pick) ends only that visit.
const char* const kVisits[] = {
    "tab @tabCMS\ntab @cmsCMYK\npress CmykImageProfileName\npress @update\nshow\ntab @icc\n"
    "press @update\nshow\nselect 1\nok\n",
    "tab @tabCMS\ntab @cmsCMYK\npress CmykDeviceLinkProfile\nshow\nselect 1\nok\n",
    "tab @tabCMS\ntab @cmsRGB\npress RgbImageCcModeCustomName\nshow\nselect 1\nok\n",
    "tab @tabCMS\ntab @cmsSpot\npress SpotColorCorrectionProfileName\npress @update\nshow\n"
    "select 1\nok\n",
    "tab @tabCMS\ntab @cmsOutput\npress RenderingProfileName\npress @update\nshow\nselect 1\nok\n",
    "tab @tabColorAdjustment\npress ImageUserAdjustName\nshow\nselect 1\nok\n",
    "tab @tabColorAdjustment\npress TextTonerCurveName\nshow\nselect 1\nok\n",
    "tab @tabTwoColorPrint\nset TwoColorPressSimulation On\npress "
    "TwoColorPressSimulationSpotSpotName\nclick @selectButtonSrc\npress @update\nshow\nselect 1\n"
    "ok\nok\n",
};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const auto plist = kit::propertyListWithData(data, size);
    if (!plist) return 0;
    host::PrinterReadResult read = host::PrinterDescription::fromPropertyList(*plist, "fuzz");
    if (!read.ok()) return 0;
    // The lists are what is fuzzed here; the control descriptions have a target of their own.
    read.printer.uiFilePath.reset();
    {
        auto panel = fuzz::openPanel(std::move(read.printer), {});
        for (const char* visit : kVisits) fuzz::play(*panel, host::parseScript(visit));
    }
    fuzz::resetProcess();
    return 0;
}
