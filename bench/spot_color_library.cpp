// One loading pass over a 10,000-record spot colour library in each of the three codings, in
// records per second, beside a plain read of the same file in the same run: the distance
// between the two is what decoding and filling the table and the item lists cost.

#include <benchmark/benchmark.h>
#include <fcntl.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "plugin/substitution/SpotColorLibrary.h"
#include "tests/plugin/substitution/LibraryEncoder.h"

namespace {

using namespace ComNORVESTAX4MORAV1ProductionPress_Plugin;
using namespace library_encoder;

constexpr int kRecords = 10000;

enum Coding { kRaw, kRunPairs, kFill };
const char* const kFileNames[] = {"raw.dat", "runpairs.dat", "fill.dat"};

// The item lists of an editor's two combo boxes, as plain texts.
struct ComboItems : LibraryItemSink {
    std::vector<std::string> source, destination;
    void addSourceItem(const LibraryItem& item) override { source.push_back(item.plainText()); }
    void addDestinationItem(const LibraryItem& item) override {
        destination.push_back(item.plainText());
    }
};

class Libraries {
public:
    static Libraries& shared() {
        static Libraries libraries;
        return libraries;
    }
    const std::string& folder() const { return _folder; }
    std::string path(Coding c) const { return _folder + "/" + kFileNames[c]; }

private:
    Libraries() {
        char tmpl[] = "/tmp/spotbenchXXXXXX";
        if (::mkdtemp(tmpl) == nullptr) {
            std::abort();
        }
        _folder = tmpl;
        std::vector<Bytes> raw, runs, fills;
        for (int i = 0; i < kRecords; ++i) {
            Record r;
            r.name = "DIC " + std::to_string(i + 1) + "s";
            r.further[0] = static_cast<float>(i % 100);
            r.cyan = static_cast<float>(i % 101);
            r.magenta = static_cast<float>((i * 7) % 101);
            r.yellow = static_cast<float>((i * 13) % 101);
            r.black = static_cast<float>((i * 29) % 101);
            r.integers[0] = i;
            const Bytes record = recordBytes(r);
            raw.push_back(rawUnit(record));
            runs.push_back(runPairUnit(record));
            fills.push_back(fillUnit(static_cast<std::uint8_t>(i)));
        }
        writeFile(path(kRaw), libraryFile(raw));
        writeFile(path(kRunPairs), libraryFile(runs));
        writeFile(path(kFill), libraryFile(fills));
    }
    ~Libraries() {
        std::error_code ec;
        std::filesystem::remove_all(_folder, ec);
    }
    std::string _folder;
};

void BM_LoadingPass(benchmark::State& state) {
    const auto coding = static_cast<Coding>(state.range(0));
    Libraries& libs = Libraries::shared();
    const std::string list = kFileNames[coding];
    SpotColorTable::shared().resetForTesting();
    ComboItems combos;
    std::int32_t result = 0;
    for (auto _ : state) {
        // As the editor does at every new set of options: empty the combo boxes, then one pass.
        combos.source.clear();
        combos.destination.clear();
        const auto results =
            loadSpotColorLibraries(libs.folder(), list, LibraryLoadTarget{kSpotPlateKey, &combos});
        result = results.at(0).result.value_or(0);
        benchmark::DoNotOptimize(combos.destination.data());
    }
    if (result != kRecords * 296 + 256 || combos.destination.size() != kRecords) {
        state.SkipWithError("the library did not load whole");
    }
    state.SetItemsProcessed(state.iterations() * kRecords);
    state.SetBytesProcessed(state.iterations() *
                            static_cast<std::int64_t>(std::filesystem::file_size(libs.path(coding))));
    state.counters["file_bytes"] = static_cast<double>(std::filesystem::file_size(libs.path(coding)));
    state.SetLabel(kFileNames[coding]);
}

// The same file read into memory with one read and nothing else: the floor of a pass.
void BM_PlainRead(benchmark::State& state) {
    const auto coding = static_cast<Coding>(state.range(0));
    const std::string path = Libraries::shared().path(coding);
    const auto size = std::filesystem::file_size(path);
    for (auto _ : state) {
        const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
        std::vector<std::uint8_t> bytes(size);
        const ssize_t n = ::read(fd, bytes.data(), size);
        ::close(fd);
        benchmark::DoNotOptimize(bytes.data());
        if (n != static_cast<ssize_t>(size)) {
            state.SkipWithError("short read");
            break;
        }
    }
    state.SetItemsProcessed(state.iterations() * kRecords);
    state.SetBytesProcessed(state.iterations() * static_cast<std::int64_t>(size));
    state.SetLabel(kFileNames[coding]);
}

BENCHMARK(BM_LoadingPass)->Arg(kRaw)->Arg(kRunPairs)->Arg(kFill)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_PlainRead)->Arg(kRaw)->Arg(kRunPairs)->Arg(kFill)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
