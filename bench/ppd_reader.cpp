// Reading a queue's PPD file of many options (the press's own and 30,000 more, as a queue of
// many devices may have) into the printer's options, beside its floor: the print system's own
// PPD reader (ppdOpenFile) alone on the same file, which every reading of a PPD pays first.

#include <benchmark/benchmark.h>

#include <unistd.h>

#include <cstdio>
#include <fstream>
#include <iterator>
#include <string>

#pragma GCC diagnostic ignored "-Wdeprecated-declarations"
#include <cups/ppd.h>

#include "bench/FloorReport.h"
#include "bench/ManyOptionsPpd.h"
#include "printsystem/PpdReader.h"

namespace {

constexpr int kExtraOptions = 30000;

// The press's PPD as the host writes it, with the extra options in a group of their own.
const std::string& bigPpd() {
    static const std::string path = [] {
        const std::string text = bench_support::pressPpdWithOptions(kExtraOptions, 3);
        char pattern[] = "/tmp/bench-ppd-XXXXXX";
        const int fd = ::mkstemp(pattern);
        ::close(fd);
        std::ofstream(pattern) << text;
        return std::string(pattern);
    }();
    return path;
}

void BM_ReadPpdFile(benchmark::State& state) {
    const std::string& path = bigPpd();
    for (auto _ : state) {
        host::PpdReadResult read = host::readPpdFile(path);
        if (!read.ok()) {
            state.SkipWithError(read.error.c_str());
            return;
        }
        benchmark::DoNotOptimize(read.ppd.options.size());
    }
}
BENCHMARK(BM_ReadPpdFile)->Unit(benchmark::kMillisecond)->Iterations(3);

void BM_PpdOpenFile(benchmark::State& state) {
    const std::string& path = bigPpd();
    for (auto _ : state) {
        ppd_file_t* ppd = ppdOpenFile(path.c_str());
        if (ppd == nullptr) {
            state.SkipWithError("ppdOpenFile failed");
            return;
        }
        benchmark::DoNotOptimize(ppd->num_groups);
        ppdClose(ppd);
    }
}
BENCHMARK(BM_PpdOpenFile)->Unit(benchmark::kMillisecond)->Iterations(3);

}  // namespace

int main(int argc, char** argv) {
    const int status = bench_floor::run(
        argc, argv, {{"BM_ReadPpdFile/iterations:3", "BM_PpdOpenFile/iterations:3"}});
    std::remove(bigPpd().c_str());
    return status;
}
