#pragma once

// Every benchmark program here measures a piece of work beside its floor: the least that the
// same work could cost (reading the bytes, parsing the text, building the same strings). After
// the usual table it prints each figure with its floor from the same run and their ratio, since
// on a shared machine the ratio is what can be compared between runs.

#include <benchmark/benchmark.h>

#include <cstdio>
#include <map>
#include <string>
#include <utility>
#include <vector>

namespace bench_floor {

// Collects the time of every run as the console shows it.
class Reporter : public benchmark::ConsoleReporter {
  public:
    void ReportRuns(const std::vector<Run>& runs) override {
        for (const Run& run : runs) {
            if (run.run_type != Run::RT_Iteration || run.error_occurred) {
                continue;
            }
            Figure f;
            // Processor time: on a loaded machine it is what the work itself took. A benchmark
            // that asks for real time (one that runs programs of its own, whose processor time
            // is not the bench's) is compared by real time.
            const bool realTime = run.benchmark_name().find("/real_time") != std::string::npos;
            f.nsPerIteration = (realTime ? run.GetAdjustedRealTime() : run.GetAdjustedCPUTime()) *
                               nanoseconds(run.time_unit);
            const auto items = run.counters.find("items_per_second");
            if (items != run.counters.end() && items->second.value > 0) {
                f.itemsPerSecond = items->second.value;
            }
            for (const auto& [name, counter] : run.counters) {
                f.counters[name] = counter.value;
            }
            _figures[run.benchmark_name()] = f;
        }
        ConsoleReporter::ReportRuns(runs);
    }

    struct Figure {
        double nsPerIteration = 0;
        double itemsPerSecond = 0;
        std::map<std::string, double> counters;
    };
    const Figure* figure(const std::string& name) const {
        const auto it = _figures.find(name);
        return it == _figures.end() ? nullptr : &it->second;
    }

  private:
    static double nanoseconds(benchmark::TimeUnit unit) {
        switch (unit) {
            case benchmark::kSecond: return 1e9;
            case benchmark::kMillisecond: return 1e6;
            case benchmark::kMicrosecond: return 1e3;
            default: return 1;
        }
    }
    std::map<std::string, Figure> _figures;
};

// A figure and its floor, by benchmark name.
struct Pair {
    std::string figure;
    std::string floor;
};

// Where a run counts records (the counter "records"), its time per record and records per
// second follow.
inline void printPairs(const Reporter& reporter, const std::vector<Pair>& pairs) {
    std::printf("\n%-36s %14s %-36s %14s %8s\n", "figure", "time", "floor", "time", "ratio");
    for (const Pair& p : pairs) {
        const auto* f = reporter.figure(p.figure);
        const auto* g = reporter.figure(p.floor);
        if (f == nullptr && g == nullptr) {
            continue;  // filtered out
        }
        if (f == nullptr || g == nullptr) {
            std::printf("%-36s %14s %-36s %14s %8s\n", p.figure.c_str(), f ? "" : "(not run)",
                        p.floor.c_str(), g ? "" : "(not run)", "");
            continue;
        }
        std::printf("%-36s %11.1f us %-36s %11.1f us %8.2f", p.figure.c_str(),
                    f->nsPerIteration / 1e3, p.floor.c_str(), g->nsPerIteration / 1e3,
                    f->nsPerIteration / g->nsPerIteration);
        const auto records = f->counters.find("records");
        if (records != f->counters.end() && records->second > 0) {
            const double ns = f->nsPerIteration / records->second;
            std::printf("   %7.1f ns/record  %6.2f M records/s", ns, 1e3 / ns);
        }
        std::printf("\n");
    }
}

// BENCHMARK_MAIN with the pairs printed at the end.
inline int run(int argc, char** argv, const std::vector<Pair>& pairs) {
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv)) {
        return 1;
    }
    Reporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    printPairs(reporter, pairs);
    benchmark::Shutdown();
    return 0;
}

}  // namespace bench_floor
