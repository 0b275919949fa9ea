// The spot plate's editor opening: receiving its options with three libraries of 500, 5,000 or
// 50,000 colours each and a substitution table of 10, 1,000 or 10,000 entries (the loading
// pass, both combo boxes filled, the table parsed, the boxes reset and laid out). Beside the time,
// the memory the editor takes at its peak per library colour, next to its floor: each colour's
// strings (name and record string) and four numbers held in the plainest way.

#include <benchmark/benchmark.h>
#include <malloc.h>

#include <atomic>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <map>
#include <memory>
#include <new>
#include <string>
#include <vector>

#include "bench/FloorReport.h"
#include "kit/foundation/NSBundle.h"
#include "kit/foundation/NSUserDefaults.h"
#include "plugin/substitution/SpotColorLibrary.h"
#include "plugin/substitution/ZR_CMYKPlateSubstUI.h"
#include "tests/plugin/substitution/LibraryEncoder.h"

// Every allocation of the program is counted, so that the editor's memory is what it asked for.
// The replacements below are a matching pair; g++ cannot see that once they are inlined.
#pragma GCC diagnostic ignored "-Wmismatched-new-delete"
namespace {
// Bytes now held on the heap, and the highest that figure has reached since gPeak was last set.
// Both are constant-initialised, so allocations by static constructors before main are counted
// too.
std::atomic<long long> gLive{0}, gPeak{0};
// Raises the peak without a lock. When the exchange fails, it reloads peak with the current value,
// so the loop ends once this thread has stored its total or another has stored one at least as
// high.
void counted(std::size_t n) {
    const long long now = gLive += static_cast<long long>(n);
    long long peak = gPeak.load();
    while (now > peak && !gPeak.compare_exchange_weak(peak, now)) {
    }
}
}  // namespace

void* operator new(std::size_t n) {
    // malloc(0) may return null, which the next line would take for lack of memory, so an empty
    // request asks for one byte.
    void* p = std::malloc(n == 0 ? 1 : n);
    if (p == nullptr) throw std::bad_alloc();
    // Counts the block's usable size, which may exceed n. Delete can read the same number back
    // from the pointer, so the two cancel exactly.
    counted(malloc_usable_size(p));
    return p;
}
// The size has to be read before free, while the block is still valid. The peak stays as it is.
void operator delete(void* p) noexcept {
    if (p != nullptr) gLive -= static_cast<long long>(malloc_usable_size(p));
    std::free(p);
}
// The size passed in is ignored: it is the requested one, not the usable one that was added.
void operator delete(void* p, std::size_t) noexcept { operator delete(p); }

namespace {

using namespace ComNORVESTAX4MORAV1ProductionPress_Plugin;
using namespace library_encoder;

// Indexed together with kFiles: entry l gives the name prefix of the colours written to file l.
const char* const kLibraries[] = {"DIC", "TOYO", "PANTONE"};
const char* const kFiles[] = {"DIC.dat", "TOYO.dat", "Pantone.dat"};

// The same arguments give the same colour each time, so the files and the memory floor describe
// the same data. 101 is prime, so each ink runs through 101 values before repeating. For i = 20
// the name ends in 21 and the inks are 20, 39, 58.5 and 75.
Record colour(int library, int i) {
    Record r;
    r.name = kLibraries[library];
    r.name.append(" ").append(std::to_string(i + 1));
    r.cyan = static_cast<float>(i % 101);
    r.magenta = static_cast<float>((i * 7) % 101);
    r.yellow = static_cast<float>((i * 13) % 101) + 0.5f;
    r.black = static_cast<float>((i * 29) % 101);
    r.integers[0] = i;
    return r;
}

// Entries of the three forms in turn: a spot destination, a CMYK destination, the colour
// keeping itself.
std::string substitutionTable(int entries) {
    // Three entries give "DIC 1=TOYO 1,TOYO 2==C10.00M20.00Y30.00K40.00,PANTONE 3". The number
    // rises with every entry, so no source colour occurs twice; with more entries than colours per
    // library, the later ones name colours the files do not hold.
    std::string text;
    for (int i = 0; i < entries; ++i) {
        if (i > 0) text += ',';
        const std::string n = std::to_string(i + 1);
        switch (i % 3) {
            case 0: text.append("DIC ").append(n).append("=TOYO ").append(n); break;
            case 1: text.append("TOYO ").append(n).append("==C10.00M20.00Y30.00K40.00"); break;
            default: text.append("PANTONE ").append(n); break;
        }
    }
    return text;
}

// A folder per library size, holding the three standard libraries.
class Folders {
  public:
    static Folders& shared() {
        static Folders folders;
        return folders;
    }
    std::string folder(int colours) {
        std::string f = _root + "/" + std::to_string(colours);
        // emplace reports true only the first time a size is asked for, so the runs that differ
        // only in their entries share one set of files.
        if (_made.emplace(colours, true).second) {
            std::filesystem::create_directories(f);
            for (int l = 0; l < 3; ++l) {
                std::ofstream out(f + "/" + kFiles[l], std::ios::binary | std::ios::trunc);
                const Bytes header(256, 0);
                out.write(reinterpret_cast<const char*>(header.data()), 256);
                for (int i = 0; i < colours; ++i) {
                    const Bytes unit = runPairUnit(recordBytes(colour(l, i)));
                    out.write(reinterpret_cast<const char*>(unit.data()),
                              static_cast<std::streamsize>(unit.size()));
                }
            }
        }
        return f;
    }

  private:
    Folders() {
        const char* tmp = std::getenv("TMPDIR");
        // An empty TMPDIR counts as unset. mkdtemp writes the final name over the X's, so it needs
        // the string's own buffer.
        std::string tmpl = std::string(tmp && *tmp ? tmp : "/tmp") + "/editorbenchXXXXXX";
        if (::mkdtemp(tmpl.data()) == nullptr) std::abort();
        _root = tmpl;
    }
    ~Folders() {
        // With an error code remove_all reports a failure instead of throwing out of the
        // destructor.
        std::error_code ec;
        std::filesystem::remove_all(_root, ec);
    }
    std::string _root;
    std::map<int, bool> _made;
};

// The first call for a size also writes its library files, so call this outside any timed or
// measured stretch.
ZR_CMYKPlateSubstUI::EditorOptions optionsFor(int colours, int entries) {
    return {{"KW2CPressSimSSpot", substitutionTable(entries)},
            {"KWSpotColorDataFolderPath", Folders::shared().folder(colours)},
            {"KWSpotColorDataFileList", "DIC.dat\r\nTOYO.dat\r\nPantone.dat"},
            {"KWSpotColorDataUserFolderPath", ""},
            {"KWSpotColorDataUserFileList", ""}};
}

struct Memory {
    double editorPerColour = 0;
    double floorPerColour = 0;
};
// Keyed by the run's benchmark name, by which main finds its time. If the library calls the
// benchmark again with more iterations, the later result replaces the earlier.
std::map<std::string, Memory> gMemory;

// The editor's peak while it opens on fresh options, and the floor, per colour.
Memory measureMemory(const kit::NSBundle& bundle, int colours, int entries) {
    // Built before any baseline is taken, so the option strings are not charged to the editor.
    const auto options = optionsFor(colours, entries);
    const double count = 3.0 * colours;
    Memory m;
    {
        SpotColorTable::shared().resetForTesting();
        const long long before = gLive.load();
        gPeak = before;
        auto editor = std::make_unique<ZR_CMYKPlateSubstUI>("KW2CPressSimSSpot");
        editor->loadWindowNib(const_cast<kit::NSBundle*>(&bundle));
        const long long afterNib = gLive.load();
        // The peak restarts from what is live once the nib is loaded, leaving the window out. With
        // 2,000,000 bytes live here, a peak of 5,000,000 and 1,500 colours, the result is 2,000
        // bytes per colour.
        gPeak = afterNib;
        editor->setPrintOptions(options);
        m.editorPerColour = static_cast<double>(gPeak.load() - afterNib) / count;
        editor.reset();
        SpotColorTable::shared().resetForTesting();
    }
    {
        struct Plain {
            std::string name, record;
            double c, m, y, k;
        };
        const long long before = gLive.load();
        std::vector<Plain> plain;
        // Reserved exactly, so the floor holds no spare capacity from the vector's growth.
        plain.reserve(static_cast<std::size_t>(count));
        std::int32_t index = 0;
        for (int l = 0; l < 3; ++l) {
            for (int i = 0; i < colours; ++i) {
                Record r = colour(l, i);
                SpotRecord s;
                s.cyan = r.cyan, s.magenta = r.magenta, s.yellow = r.yellow, s.black = r.black;
                s.integers[0] = r.integers[0];
                plain.push_back({std::move(r.name), spotRecordString(s, index++), r.cyan, r.magenta,
                                 r.yellow, r.black});
            }
        }
        // Read while plain is still alive; the temporaries of the loop are already freed.
        m.floorPerColour = static_cast<double>(gLive.load() - before) / count;
    }
    return m;
}

void BM_OpenSpotPlateEditor(benchmark::State& state) {
    kit::NSUserDefaults::standardUserDefaults().setObject(
        kit::PropertyList(kit::NSArray{kit::PropertyList("en")}), "AppleLanguages");
    const auto bundle = kit::NSBundle::bundleWithPath(COLORPANE_BUNDLE_DIR);
    const int colours = static_cast<int>(state.range(0));
    const int entries = static_cast<int>(state.range(1));
    ZR_CMYKPlateSubstUI editor("KW2CPressSimSSpot");
    if (!bundle || !editor.loadWindowNib(bundle.get())) {
        state.SkipWithError("the editor's nib cannot be loaded from the bundle");
        return;
    }
    const auto options = optionsFor(colours, entries);
    // Done once, not per iteration: later iterations open on the editor and table as the previous
    // one left them. The count check after the loop would notice colours piling up.
    SpotColorTable::shared().resetForTesting();
    for (auto _ : state) {
        editor.setPrintOptions(options);
        benchmark::DoNotOptimize(editor.spotReplaceData().size());
    }
    if (editor.spotReplaceData().size() != static_cast<std::size_t>(entries) ||
        SpotColorTable::shared().count() != std::size_t{3} * static_cast<std::size_t>(colours)) {
        state.SkipWithError("the editor did not receive every entry and colour");
    }
    SpotColorTable::shared().resetForTesting();
    state.counters["colours"] = 3 * colours;
    state.counters["entries"] = entries;
    // Runs after the loop, when the timer has stopped, with an editor of its own.
    const Memory m = measureMemory(*bundle, colours, entries);
    state.counters["bytes_per_colour"] = m.editorPerColour;
    state.counters["floor_bytes_per_colour"] = m.floorPerColour;
    gMemory["BM_OpenSpotPlateEditor/" + std::to_string(colours) + "/" + std::to_string(entries)] =
        m;
}
BENCHMARK(BM_OpenSpotPlateEditor)
    ->ArgsProduct({{500, 5000, 50000}, {10, 1000, 10000}})
    ->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char** argv) {
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
    bench_floor::Reporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    std::printf("\n%-40s %12s %14s %14s %8s\n", "opening (3 x colours, entries)", "time",
                "bytes/colour", "floor", "ratio");
    // Filtered runs have no entry here. A run that failed the check after its loop has one but no
    // figure, so its time prints as 0.00. As '/' sorts before the digits, sizes come out in rising
    // order.
    for (const auto& [name, m] : gMemory) {
        const auto* f = reporter.figure(name);
        std::printf("%-40s %9.2f ms %14.0f %14.0f %8.2f\n", name.c_str(),
                    f ? f->nsPerIteration / 1e6 : 0.0, m.editorPerColour, m.floorPerColour,
                    m.editorPerColour / m.floorPerColour);
    }
    benchmark::Shutdown();
    return 0;
}
