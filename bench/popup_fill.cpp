// Filling a control's pop-up with many choices (a PPD's option of thousands, a long profile
// list), beside its floor: making the same entries, title and key, as the control keeps them.
// The time should grow with the number of choices, not with its square.

#include <benchmark/benchmark.h>

#include <string>
#include <vector>

#include "bench/FloorReport.h"
#include "host/OptionStore.h"
#include "host/PPSPUIControl.h"
#include "kit/foundation/PropertyList.h"

namespace {

using ComNORVESTAX4MORAV1ProductionPress_Plugin::PopupEntry;
using ComNORVESTAX4MORAV1ProductionPress_Plugin::PPSPUIControl;

// Entry i holds a title and then a key: i = 7 gives "Choice number 7" and "Choice7", so no two
// entries share either.
std::vector<PopupEntry> entries(int count) {
    std::vector<PopupEntry> out;
    out.reserve(static_cast<std::size_t>(count));
    for (int i = 0; i < count; ++i) {
        out.push_back({"Choice number " + std::to_string(i), "Choice" + std::to_string(i)});
    }
    return out;
}

// The choices and the control are made before the loop, so only setPopupButtonArray and the size
// read are timed. From the second pass on, the control is given a list it has already been given.
void BM_FillPopUp(benchmark::State& state) {
    const std::vector<PopupEntry> given = entries(static_cast<int>(state.range(0)));
    // Declared before the control, which is bound to its address, so that it is destroyed after
    // it.
    host::OptionStore store;
    PPSPUIControl control;
    control.bindToStore(&store);
    kit::PropertyList description(kit::NSDictionary{
        {"MainKeyword", "Extra"},
        {"Items",
         kit::NSArray{kit::PropertyList(kit::NSDictionary{{"Label", "A"}, {"Key", "A"}})}}});
    control.setControlDictionary(&description, nullptr);
    control.updateControl();
    for (auto _ : state) {
        control.setPopupButtonArray(given);
        benchmark::DoNotOptimize(control.popUpEntries().size());
    }
    // A plain counter, not summed over iterations: 5000 for Arg(5000).
    state.counters["records"] = static_cast<double>(given.size());
}
BENCHMARK(BM_FillPopUp)->Arg(5000)->Arg(20000)->Arg(50000)->Unit(benchmark::kMillisecond);

void BM_MakeEntries(benchmark::State& state) {
    const std::vector<PopupEntry> given = entries(static_cast<int>(state.range(0)));
    for (auto _ : state) {
        // Made anew in each pass, so the time includes freeing the entries as well as making them.
        std::vector<PopupEntry> kept;
        kept.reserve(given.size());
        for (const PopupEntry& e : given) {
            PopupEntry& entry = kept.emplace_back();
            // Room for title and key at once, so the second push_back does not reallocate.
            entry.reserve(2);
            entry.push_back(e[0]);
            entry.push_back(e[1]);
        }
        benchmark::DoNotOptimize(kept.size());
    }
    state.counters["records"] = static_cast<double>(given.size());
}
BENCHMARK(BM_MakeEntries)->Arg(5000)->Arg(20000)->Arg(50000)->Unit(benchmark::kMillisecond);

}  // namespace

// Each name is the function and its Arg, as the library reports it, so a size changed in the
// registrations must change here too.
int main(int argc, char** argv) {
    return bench_floor::run(argc, argv,
                            {{"BM_FillPopUp/5000", "BM_MakeEntries/5000"},
                             {"BM_FillPopUp/20000", "BM_MakeEntries/20000"},
                             {"BM_FillPopUp/50000", "BM_MakeEntries/50000"}});
}
