// Swatches on a screen: device CMYK colours converted to sRGB through the press profile, beside
// the naive formula in the same run. The editor's three libraries of 5,000 colours each give
// 15,000 distinct colours; each pass converts them afresh (the kept colours are forgotten
// first, the transform is kept, as it is for the life of a process).
//
// The machine is shared: each iteration runs the managed and the naive variant one after the
// other, the first of them alternating, and each figure is the least time a variant took, so
// that both meet the same load.
// The table at the end gives them side by side.

#include <benchmark/benchmark.h>

#include <algorithm>
#include <array>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "bench/FloorReport.h"
#include "kit/appkit/CMYKDisplayMatching.h"
#include "kit/appkit/NSColor.h"
#include "kit/appkit/NSColorSpace.h"
#include "kit/appkit/NSComboBox.h"
#include "kit/appkit/NSView.h"
#include "kit/appkit/NSWindow.h"
#include "kit/appkit/RecordingGraphicsContext.h"
#include "kit/foundation/NSBundle.h"
#include "kit/foundation/NSLog.h"
#include "kit/foundation/NSNotificationCenter.h"
#include "kit/foundation/NSUserDefaults.h"
#include "plugin/substitution/SpotColorLibrary.h"
#include "plugin/substitution/ZR_CMYKPlateSubstUI.h"
#include "tests/plugin/substitution/LibraryEncoder.h"

namespace {

using namespace ComNORVESTAX4MORAV1ProductionPress_Plugin;
using namespace library_encoder;

constexpr int kLibraries = 3;
constexpr int kColorsPerLibrary = 5000;
constexpr int kColors = kLibraries * kColorsPerLibrary;

// Colour n in whole per cents, distinct for every n below 25^3: cyan, magenta and yellow are
// its base-25 digits in steps of 4 per cent, black a spread of its own.
struct Inks {
    int c, m, y, k;
};
Inks inksOfColor(int n) {
    return {(n % 25) * 4, ((n / 25) % 25) * 4, ((n / 625) % 25) * 4, (n * 37) % 101};
}

// The three standard libraries in a folder of their own, for the life of the program.
class Libraries {
  public:
    static Libraries& shared() {
        static Libraries libraries;
        return libraries;
    }
    const std::string& folder() const { return _folder; }

  private:
    Libraries() {
        char tmpl[] = "/tmp/colourbenchXXXXXX";
        if (::mkdtemp(tmpl) == nullptr) {
            std::abort();
        }
        _folder = tmpl;
        for (int l = 0; l < kLibraries; ++l) {
            std::vector<Bytes> units;
            for (int i = 0; i < kColorsPerLibrary; ++i) {
                const int n = l * kColorsPerLibrary + i;
                const Inks inks = inksOfColor(n);
                Record r;
                r.name = std::string(kStandardLibraries[l].substr(0, 3)) + " " + std::to_string(n);
                r.cyan = static_cast<float>(inks.c);
                r.magenta = static_cast<float>(inks.m);
                r.yellow = static_cast<float>(inks.y);
                r.black = static_cast<float>(inks.k);
                units.push_back(rawUnit(recordBytes(r)));
            }
            writeFile(_folder + "/" + std::string(kStandardLibraries[l]), libraryFile(units));
        }
    }
    ~Libraries() {
        std::error_code ec;
        std::filesystem::remove_all(_folder, ec);
    }
    std::string _folder;
};

// The press profile, or a file that is not there, so that the naive formula stands in.
void useProfile(bool managed) {
    kit::NSLogSetCaptureForTesting([](const std::string&) {});
    auto& defaults = kit::NSUserDefaults::standardUserDefaults();
    if (managed) {
        defaults.removeObjectForKey(kit::CMYKDisplayMatching::kProfileDefaultsKey);
    } else {
        defaults.setObject(kit::PropertyList(std::string("/nonexistent/naive.icc")),
                           kit::CMYKDisplayMatching::kProfileDefaultsKey);
    }
}

bool profileAsAsked(benchmark::State& state, bool managed) {
    const bool inUse = kit::CMYKDisplayMatching::shared().profilePathInUse().has_value();
    if (inUse != managed) {
        state.SkipWithError(managed ? "the press profile cannot be used: run scripts/deps"
                                    : "a profile is in use where none should be");
        return false;
    }
    return true;
}

// The least time of each variant over the iterations.
class Alternating {
  public:
    template <class Work>
    void time(bool managed, Work&& work) {
        const auto start = std::chrono::steady_clock::now();
        work();
        const double us =
            std::chrono::duration<double, std::micro>(std::chrono::steady_clock::now() - start)
                .count();
        double& least = managed ? _managed : _naive;
        least = std::min(least, us);
    }
    // The two variants of one iteration, the first of them alternating from one iteration to
    // the next, so that neither always meets the caches and the heap as the other leaves them.
    std::array<bool, 2> order() {
        _managedFirst = !_managedFirst;
        return {_managedFirst, !_managedFirst};
    }
    void report(benchmark::State& state) const {
        state.counters["managed_us"] = _managed;
        state.counters["naive_us"] = _naive;
        state.counters["ratio"] = _managed / _naive;
    }

  private:
    bool _managedFirst = false;
    double _managed = 1e300;
    double _naive = 1e300;
};

std::vector<kit::NSColor> swatchColors() {
    std::vector<kit::NSColor> colors;
    for (int n = 0; n < kColors; ++n) {
        const Inks i = inksOfColor(n);
        colors.push_back(
            kit::NSColor::colorWithDeviceCyan(i.c * 0.01, i.m * 0.01, i.y * 0.01, i.k * 0.01, 1));
    }
    return colors;
}

double convertAll(const std::vector<kit::NSColor>& colors) {
    const kit::NSColorSpace& srgb = kit::NSColorSpace::sRGBColorSpace();
    double sum = 0;
    for (const kit::NSColor& color : colors) {
        sum += color.colorUsingColorSpace(srgb).redComponent();
    }
    return sum;
}

void BM_ConvertSwatchColors(benchmark::State& state) {
    const std::vector<kit::NSColor> colors = swatchColors();
    for (const bool managed : {true, false}) {
        useProfile(managed);
        if (!profileAsAsked(state, managed)) return;
    }
    Alternating timings;
    for (auto _ : state) {
        for (const bool managed : timings.order()) {
            useProfile(managed);
            kit::CMYKDisplayMatching::shared().forgetKeptColorsForTesting();
            timings.time(managed, [&] { benchmark::DoNotOptimize(convertAll(colors)); });
        }
    }
    timings.report(state);
    state.SetItemsProcessed(state.iterations() * kColors * 2);
}
BENCHMARK(BM_ConvertSwatchColors)->Unit(benchmark::kMillisecond);

// The same colours once more: each is a lookup (the naive variant computes them again).
void BM_ConvertSwatchColorsSeenBefore(benchmark::State& state) {
    const std::vector<kit::NSColor> colors = swatchColors();
    useProfile(true);
    if (!profileAsAsked(state, true)) return;
    convertAll(colors);
    Alternating timings;
    for (auto _ : state) {
        for (const bool managed : timings.order()) {
            useProfile(managed);
            timings.time(managed, [&] { benchmark::DoNotOptimize(convertAll(colors)); });
        }
    }
    timings.report(state);
    state.SetItemsProcessed(state.iterations() * kColors * 2);
}
BENCHMARK(BM_ConvertSwatchColorsSeenBefore)->Unit(benchmark::kMillisecond);

// What a painting context does with every colour it is given: take its sRGB form.
double paint(const std::vector<kit::RecordingGraphicsContext::Operation>& ops) {
    const kit::NSColorSpace& srgb = kit::NSColorSpace::sRGBColorSpace();
    double sum = 0;
    for (const auto& op : ops) {
        sum += op.color.colorUsingColorSpace(srgb).redComponent();
        sum += paint(op.imageContents);
    }
    return sum;
}

// The spot plate's editor opening on the three libraries: receiving its options, becoming
// the main window, and its window painted as it first shows (every colour drawn taken to
// sRGB). With range(1), also the swatch of every item of its two combo box lists, as when both
// lists are opened: 30,000 swatches of 15,000 distinct colours.
void BM_EditorOpensOnLibraries(benchmark::State& state) {
    const bool lists = state.range(0) != 0;
    for (const bool managed : {true, false}) {
        useProfile(managed);
        if (!profileAsAsked(state, managed)) return;
    }
    kit::NSUserDefaults::standardUserDefaults().setObject(
        kit::PropertyList(kit::NSArray{kit::PropertyList("en")}), "AppleLanguages");
    const auto bundle = kit::NSBundle::bundleWithPath(COLORPANE_BUNDLE_DIR);
    ZR_CMYKPlateSubstUI editor{std::string(kSpotPlateKey)};
    if (!bundle || !editor.loadWindowNib(bundle.get()) || editor.window() == nullptr) {
        state.SkipWithError("the editor's nib cannot be loaded from the bundle");
        return;
    }
    const ZR_CMYKPlateSubstUI::EditorOptions options{
        {std::string(kSpotPlateKey), "DIC 7=TOYO 5007,TOYO 5008==C0.00M50.00Y100.00K0.00"},
        {std::string(kSpotColorDataFolderPathKey), Libraries::shared().folder()},
        {std::string(kSpotColorDataFileListKey), "DIC.dat\r\nTOYO.dat\r\nPantone.dat"},
        {"KWSpotColorDataUserFolderPath", ""},
        {"KWSpotColorDataUserFileList", ""}};
    const kit::NSNotification becameMain("NSWindowDidBecomeMainNotification", editor.window(),
                                         std::nullopt);
    const kit::NSColorSpace& srgb = kit::NSColorSpace::sRGBColorSpace();
    kit::RecordingGraphicsContext screen;
    std::size_t swatches = 0;
    const auto open = [&] {
        editor.setPrintOptions(options);
        editor.windowDidBecomeMain(becameMain);
        kit::NSGraphicsContext::pushContext(&screen);
        editor.window()->contentView()->display();
        kit::NSGraphicsContext::popContext();
        double sum = paint(screen.operations());
        swatches = 0;
        if (lists) {
            for (kit::NSComboBox* combo :
                 {editor.spotColorComboOutlet(), editor.spotColorComboSrcOutlet()}) {
                for (const kit::ObjectValue& item : combo->objectValues()) {
                    const kit::NSAttributedString* text = item.attributedString();
                    if (text == nullptr || text->runs().empty()) continue;
                    if (const auto& swatch = text->runs().front().attributes().backgroundColor) {
                        sum += swatch->colorUsingColorSpace(srgb).redComponent();
                        ++swatches;
                    }
                }
            }
        }
        benchmark::DoNotOptimize(sum);
    };
    Alternating timings;
    for (auto _ : state) {
        for (const bool managed : timings.order()) {
            useProfile(managed);
            kit::CMYKDisplayMatching::shared().forgetKeptColorsForTesting();
            SpotColorTable::shared().resetForTesting();
            screen.clear();
            timings.time(managed, open);
        }
    }
    if (editor.spotColorComboOutlet()->numberOfItems() != kColors ||
        (lists && swatches != std::size_t{2} * kColors)) {
        state.SkipWithError("the combo boxes did not receive every library colour");
    }
    timings.report(state);
    state.counters["painted"] = static_cast<double>(screen.operations().size());
    state.SetLabel(lists ? "and every list item" : "as the window first shows");
}
BENCHMARK(BM_EditorOpensOnLibraries)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char** argv) {
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv)) {
        return 1;
    }
    bench_floor::Reporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    std::printf("\n%-44s %14s %22s %8s\n", "figure", "press profile", "floor: naive formula",
                "ratio");
    for (const char* name : {"BM_ConvertSwatchColors", "BM_ConvertSwatchColorsSeenBefore",
                             "BM_EditorOpensOnLibraries/0", "BM_EditorOpensOnLibraries/1"}) {
        const auto* f = reporter.figure(name);
        if (f == nullptr || f->counters.count("managed_us") == 0) {
            std::printf("%-44s %14s\n", name, "(not run)");
            continue;
        }
        std::printf("%-44s %11.3f ms %19.3f ms %8.3f\n", name, f->counters.at("managed_us") / 1e3,
                    f->counters.at("naive_us") / 1e3, f->counters.at("ratio"));
    }
    benchmark::Shutdown();
    return 0;
}
