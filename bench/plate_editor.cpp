// The spot plate's editor receiving a substitution table of 1,000 entries: what a plate click
// costs before the window shows (parsing the string, resetting the boxes, laying out).

#include <benchmark/benchmark.h>

#include <memory>
#include <string>

#include "kit/foundation/NSBundle.h"
#include "kit/foundation/NSUserDefaults.h"
#include "plugin/substitution/ZR_CMYKPlateSubstUI.h"

namespace {

using ComNORVESTAX4MORAV1ProductionPress_Plugin::ZR_CMYKPlateSubstUI;

// Entries of the three forms in turn: a spot destination, a CMYK destination, the colour
// keeping itself.
std::string substitutionTable(int entries) {
    std::string text;
    for (int i = 0; i < entries; ++i) {
        if (i > 0) {
            text += ',';
        }
        const std::string n = std::to_string(i);
        switch (i % 3) {
            case 0: text += "DIC " + n + "=TOYO " + n; break;
            case 1: text += "TOYO " + n + "==C10.00M20.00Y30.00K40.00"; break;
            default: text += "PANTONE " + n; break;
        }
    }
    return text;
}

void BM_SpotPlateSetPrintOptions(benchmark::State& state) {
    kit::NSUserDefaults::standardUserDefaults().setObject(
        kit::PropertyList(kit::NSArray{kit::PropertyList("en")}), "AppleLanguages");
    const auto bundle = kit::NSBundle::bundleWithPath(COLORPANE_BUNDLE_DIR);
    ZR_CMYKPlateSubstUI editor("KW2CPressSimSSpot");
    if (!bundle || !editor.loadWindowNib(bundle.get())) {
        state.SkipWithError("the editor's nib cannot be loaded from the bundle");
        return;
    }
    const int entries = static_cast<int>(state.range(0));
    // As the pane sends them: the plate's string and four empty spot colour data entries.
    const ZR_CMYKPlateSubstUI::EditorOptions options{
        {"KW2CPressSimSSpot", substitutionTable(entries)},
        {"KWSpotColorDataFolderPath", ""},
        {"KWSpotColorDataFileList", ""},
        {"KWSpotColorDataUserFolderPath", ""},
        {"KWSpotColorDataUserFileList", ""}};
    for (auto _ : state) {
        editor.setPrintOptions(options);
        benchmark::DoNotOptimize(editor.spotReplaceData().data());
    }
    if (editor.spotReplaceData().size() != static_cast<std::size_t>(entries)) {
        state.SkipWithError("the table did not receive every entry");
    }
    state.SetItemsProcessed(state.iterations() * entries);
}
BENCHMARK(BM_SpotPlateSetPrintOptions)->Arg(1000)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
