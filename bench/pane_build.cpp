// Building the colour options pane the way the host does, with the real bundle and the host's
// framework: create the principal class, initializePanel, panelView (nib, descriptions,
// binding, the CMYK dialog, the host's build), getListPPSPUI; then release it.

#include <benchmark/benchmark.h>

#include <memory>

#include "host/HostCallback.h"
#include "host/OptionStore.h"
#include "host/PrinterDescription.h"
#include "kit/foundation/NSBundle.h"
#include "kit/foundation/NSUserDefaults.h"
#include "plugin/pane/ColorOptionsPaneController.h"

namespace {

using ComNORVESTAX4MORAV1ProductionPress_Plugin::ColorOptionsPaneController;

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

}  // namespace

BENCHMARK_MAIN();
