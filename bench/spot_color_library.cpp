// One loading pass over a spot colour library in each of the three codings (raw, run pairs,
// fill) at 1 k, 100 k and 1 M records, beside two floors from the same run: one read() of the
// file, and the pass's record strings built with std::to_chars alone. The pass is timed into a
// table holding the pass before's colours, as the editor loads at every new set of options, and
// into an empty table, as in a fresh process. The pass is timed with a
// sink that only looks at each item, so what is measured is the library's own work: reading,
// decoding, the names, the record strings and the table.

#include <benchmark/benchmark.h>
#include <fcntl.h>
#include <unistd.h>

#include <bit>
#include <charconv>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "bench/FloorReport.h"
#include "plugin/substitution/SpotColorLibrary.h"
#include "tests/plugin/substitution/LibraryEncoder.h"

namespace {

using namespace ComNORVESTAX4MORAV1ProductionPress_Plugin;
using namespace library_encoder;

enum Coding { kRaw, kRunPairs, kFill };
const char* const kCodingNames[] = {"raw", "runpairs", "fill"};
const int kSizes[] = {1000, 100000, 1000000};

// The numbers of record i of a library in a coding, as the pass reads them.
Record recordFor(Coding coding, int i) {
    Record r;
    if (coding == kFill) {
        // Every byte of a fill record is the fill byte: the name is 256 of it (none for 0), and
        // every number is that byte four times.
        const auto b = static_cast<std::uint8_t>(i);
        const std::uint32_t word = 0x01010101u * b;
        r.name = std::string(256, static_cast<char>(b));
        for (float& f : r.further) f = std::bit_cast<float>(word);
        r.cyan = r.magenta = r.yellow = r.black = std::bit_cast<float>(word);
        for (std::int32_t& n : r.integers) n = std::bit_cast<std::int32_t>(word);
        return r;
    }
    r.name = "DIC ";  // appended piece by piece: g++ 12 at -O3 takes "a" + s + "b" for an overlap
    r.name.append(std::to_string(i + 1)).append("s");
    r.further[0] = static_cast<float>(i % 100);
    r.further[1] = static_cast<float>(i % 7) * 0.5f;
    r.cyan = static_cast<float>(i % 101);
    r.magenta = static_cast<float>((i * 7) % 101) + 0.25f;
    r.yellow = static_cast<float>((i * 13) % 101);
    r.black = static_cast<float>((i * 29) % 101) * 0.1f;
    r.integers[0] = i;
    r.integers[2] = -i;
    return r;
}

// Library files made on first use, in a folder removed at exit.
class Libraries {
  public:
    static Libraries& shared() {
        static Libraries libraries;
        return libraries;
    }
    const std::string& folder() const { return _folder; }
    std::string name(Coding c, int records) const {
        std::string n = kCodingNames[c];
        n.append("-").append(std::to_string(records)).append(".dat");
        return n;
    }
    std::string path(Coding c, int records) {
        const std::string file = name(c, records);
        std::string p = _folder + "/" + file;
        if (_made.emplace(file, true).second) {
            std::ofstream out(p, std::ios::binary | std::ios::trunc);
            const Bytes header(256, 0xAB);
            out.write(reinterpret_cast<const char*>(header.data()), 256);
            for (int i = 0; i < records; ++i) {
                Bytes unit;
                switch (c) {
                    case kRaw: unit = rawUnit(recordBytes(recordFor(c, i))); break;
                    case kRunPairs: unit = runPairUnit(recordBytes(recordFor(c, i))); break;
                    case kFill: unit = fillUnit(static_cast<std::uint8_t>(i)); break;
                }
                out.write(reinterpret_cast<const char*>(unit.data()),
                          static_cast<std::streamsize>(unit.size()));
            }
        }
        return p;
    }

  private:
    Libraries() {
        const char* tmp = std::getenv("TMPDIR");
        std::string tmpl = std::string(tmp && *tmp ? tmp : "/tmp") + "/spotbenchXXXXXX";
        if (::mkdtemp(tmpl.data()) == nullptr) std::abort();
        _folder = tmpl;
    }
    ~Libraries() {
        std::error_code ec;
        std::filesystem::remove_all(_folder, ec);
    }
    std::string _folder;
    std::map<std::string, bool> _made;
};

// Looks at every item as a sink must, and keeps nothing.
struct LookingSink : LibraryItemSink {
    std::size_t bytes = 0;
    void addSourceItem(const LibraryItem& item) override { bytes += item.name.size(); }
    void addDestinationItem(const LibraryItem& item) override { bytes += item.name.size(); }
};

void recordsCounter(benchmark::State& state, int records) {
    state.SetItemsProcessed(state.iterations() * records);
    state.counters["records"] = records;
}

// Which table a timed pass loads into.
enum class TableBefore {
    // As the editor does at every new set of options after the first: the table holds the
    // colours of the pass before, so every record takes the replace path. One untimed pass fills
    // it.
    ThePassBefore,
    // As in a fresh process: the table is emptied before each pass (untimed), so every record
    // takes the add path.
    Empty,
};

void timeLoadingPasses(benchmark::State& state, TableBefore before) {
    const auto coding = static_cast<Coding>(state.range(0));
    const int records = static_cast<int>(state.range(1));
    Libraries& libs = Libraries::shared();
    libs.path(coding, records);
    const std::string list = libs.name(coding, records);
    SpotColorTable::shared().resetForTesting();
    LookingSink sink;
    const auto pass = [&] {
        return loadSpotColorLibraries(libs.folder(), list, LibraryLoadTarget{kSpotPlateKey, &sink});
    };
    if (before == TableBefore::ThePassBefore) pass();
    std::int32_t result = 0;
    for (auto _ : state) {
        if (before == TableBefore::Empty) {
            state.PauseTiming();
            SpotColorTable::shared().resetForTesting();
            state.ResumeTiming();
        }
        result = pass().at(0).result.value_or(0);
        benchmark::DoNotOptimize(sink.bytes);
    }
    if (result != records * 296 + 256) state.SkipWithError("the library did not load whole");
    SpotColorTable::shared().resetForTesting();
    recordsCounter(state, records);
}

void BM_LoadingPass(benchmark::State& state) {
    timeLoadingPasses(state, TableBefore::ThePassBefore);
}
void BM_FirstLoadingPass(benchmark::State& state) { timeLoadingPasses(state, TableBefore::Empty); }

// The file read into memory with one read and nothing else.
void BM_ReadFile(benchmark::State& state) {
    const auto coding = static_cast<Coding>(state.range(0));
    const int records = static_cast<int>(state.range(1));
    const std::string path = Libraries::shared().path(coding, records);
    const auto size = std::filesystem::file_size(path);
    const auto bytes = std::make_unique_for_overwrite<std::uint8_t[]>(size);
    for (auto _ : state) {
        const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
        const ssize_t n = ::read(fd, bytes.get(), size);
        ::close(fd);
        benchmark::DoNotOptimize(bytes.get());
        if (n != static_cast<ssize_t>(size)) {
            state.SkipWithError("short read");
            break;
        }
    }
    recordsCounter(state, records);
}

// The pass's record strings, each written with std::to_chars and kept in a string of its own
// (reused from one round to the next, as the table's entries are).
void BM_ToCharsRecordStrings(benchmark::State& state) {
    const auto coding = static_cast<Coding>(state.range(0));
    const int records = static_cast<int>(state.range(1));
    std::vector<Record> input;
    input.reserve(static_cast<std::size_t>(records));
    for (int i = 0; i < records; ++i) input.push_back(recordFor(coding, i));
    std::vector<std::string> strings(input.size());
    for (auto _ : state) {
        for (std::size_t i = 0; i < input.size(); ++i) {
            const Record& r = input[i];
            char buf[512];
            char* p = buf;
            for (float f :
                 {r.further[0], r.further[1], r.further[2], r.cyan, r.magenta, r.yellow, r.black}) {
                p = std::to_chars(p, buf + sizeof buf, static_cast<double>(f),
                                  std::chars_format::fixed, 6)
                        .ptr;
                *p++ = ',';
            }
            for (std::int32_t n : r.integers) {
                p = std::to_chars(p, buf + sizeof buf, n).ptr;
                *p++ = ',';
            }
            p = std::to_chars(p, buf + sizeof buf, static_cast<std::int32_t>(i)).ptr;
            strings[i].assign(buf, p);
        }
        benchmark::DoNotOptimize(strings.data());
    }
    recordsCounter(state, records);
}

void arguments(benchmark::internal::Benchmark* b) {
    for (int c : {kRaw, kRunPairs, kFill})
        for (int n : kSizes) b->Args({c, n});
}
BENCHMARK(BM_LoadingPass)->Apply(arguments)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_FirstLoadingPass)->Apply(arguments)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ReadFile)->Apply(arguments)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ToCharsRecordStrings)->Apply(arguments)->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char** argv) {
    std::vector<bench_floor::Pair> pairs;
    for (int c : {kRaw, kRunPairs, kFill}) {
        for (int n : kSizes) {
            char args[32];
            std::snprintf(args, sizeof args, "/%d/%d", c, n);
            pairs.push_back({std::string("BM_LoadingPass").append(args),
                             std::string("BM_ToCharsRecordStrings").append(args)});
            pairs.push_back({std::string("BM_LoadingPass").append(args),
                             std::string("BM_ReadFile").append(args)});
            pairs.push_back({std::string("BM_FirstLoadingPass").append(args),
                             std::string("BM_ToCharsRecordStrings").append(args)});
        }
    }
    return bench_floor::run(argc, argv, pairs);
}
