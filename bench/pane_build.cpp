// Building the colour options pane the way the host does, with the real bundle and the host's
// framework: create the principal class, initializePanel, panelView (nib, descriptions,
// binding, the CMYK dialog, the host's build), getListPPSPUI; then release it. Its floor is
// parsing the two files the build reads, Panel.nib and UI.plist, and nothing else.

#include <benchmark/benchmark.h>

#include <memory>
#include <pugixml.hpp>
#include <string>

#include "bench/FloorReport.h"
#include "host/HostCallback.h"
#include "host/OptionStore.h"
#include "host/PrinterDescription.h"
#include "kit/foundation/NSBundle.h"
#include "kit/foundation/NSUserDefaults.h"
#include "kit/foundation/PropertyList.h"
#include "plugin/pane/ColorOptionsPaneController.h"

namespace {

using ComNORVESTAX4MORAV1ProductionPress_Plugin::ColorOptionsPaneController;

const std::string kResources = std::string(COLORPANE_BUNDLE_DIR) + "/Contents/Resources";
const std::string kNib = kResources + "/Panel.nib";
const std::string kDescriptions = kResources + "/UI.plist";

void BM_BuildPane(benchmark::State& state) {
    kit::NSUserDefaults::standardUserDefaults().setObject(kit::NSArray{"en"}, "AppleLanguages");
    auto bundle = kit::NSBundle::bundleWithPath(COLORPANE_BUNDLE_DIR);
    if (!bundle) {
        state.SkipWithError("the plug-in bundle is not built");
        return;
    }
    host::OptionStore store;
    host::PrinterDescription printer;
    host::HostCallback callback(store, printer);
    for (auto _ : state) {
        auto pane = std::make_unique<ColorOptionsPaneController>();
        pane->initializePanel(bundle.get(), &callback);
        benchmark::DoNotOptimize(pane->panelView());
        const auto* list = pane->getListPPSPUI();
        if (list == nullptr || list->size() != 34) {
            state.SkipWithError("the pane did not build");
            return;
        }
        benchmark::DoNotOptimize(list);
    }
}
BENCHMARK(BM_BuildPane)->Unit(benchmark::kMicrosecond);

// The XML of both files parsed by pugixml into its tree: the least any reader of them costs.
void BM_ParseNibAndDescriptionsXml(benchmark::State& state) {
    for (auto _ : state) {
        pugi::xml_document nib, descriptions;
        if (!nib.load_file(kNib.c_str()) || !descriptions.load_file(kDescriptions.c_str())) {
            state.SkipWithError("Panel.nib or UI.plist cannot be parsed");
            return;
        }
        benchmark::DoNotOptimize(nib.first_child());
        benchmark::DoNotOptimize(descriptions.first_child());
    }
}
BENCHMARK(BM_ParseNibAndDescriptionsXml)->Unit(benchmark::kMicrosecond);

// The nib's XML as above, and UI.plist read by the kit's property list reader into values, as
// the build reads it.
void BM_ParseNibAndReadDescriptions(benchmark::State& state) {
    for (auto _ : state) {
        pugi::xml_document nib;
        const auto descriptions = kit::dictionaryWithContentsOfFile(kDescriptions);
        if (!nib.load_file(kNib.c_str()) || !descriptions) {
            state.SkipWithError("Panel.nib or UI.plist cannot be read");
            return;
        }
        benchmark::DoNotOptimize(nib.first_child());
        benchmark::DoNotOptimize(descriptions->size());
    }
}
BENCHMARK(BM_ParseNibAndReadDescriptions)->Unit(benchmark::kMicrosecond);

}  // namespace

int main(int argc, char** argv) {
    return bench_floor::run(argc, argv,
                            {{"BM_BuildPane", "BM_ParseNibAndDescriptionsXml"},
                             {"BM_BuildPane", "BM_ParseNibAndReadDescriptions"}});
}
