// The kit's property list reader on the pane's control descriptions (UI.plist of the bundle),
// from bytes in memory into values, beside its floor: pugixml's own parse of the same bytes
// into its tree, with its default options. The file is read once, outside the loop, so that
// neither figure counts the disk.

#include <benchmark/benchmark.h>

#include <fstream>
#include <iterator>
#include <pugixml.hpp>
#include <string>

#include "bench/FloorReport.h"
#include "kit/foundation/PropertyList.h"

namespace {

const std::string kDescriptions =
    std::string(COLORPANE_BUNDLE_DIR) + "/Contents/Resources/UI.plist";

const std::string& descriptionBytes() {
    static const std::string bytes = [] {
        std::ifstream in(kDescriptions, std::ios::binary);
        return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    }();
    return bytes;
}

void BM_ReadPropertyList(benchmark::State& state) {
    const std::string& bytes = descriptionBytes();
    for (auto _ : state) {
        auto plist = kit::propertyListWithData(bytes.data(), bytes.size());
        if (!plist || !plist->isDictionary()) {
            state.SkipWithError("UI.plist cannot be read");
            return;
        }
        benchmark::DoNotOptimize(plist->dictionary()->size());
    }
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * bytes.size()));
}
BENCHMARK(BM_ReadPropertyList)->Unit(benchmark::kMicrosecond);

void BM_PugixmlParse(benchmark::State& state) {
    const std::string& bytes = descriptionBytes();
    for (auto _ : state) {
        pugi::xml_document doc;
        if (!doc.load_buffer(bytes.data(), bytes.size())) {
            state.SkipWithError("UI.plist cannot be parsed");
            return;
        }
        benchmark::DoNotOptimize(doc.first_child());
    }
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * bytes.size()));
}
BENCHMARK(BM_PugixmlParse)->Unit(benchmark::kMicrosecond);

// The whole of what a caller does: the file read from disk and its values.
void BM_ReadPropertyListFile(benchmark::State& state) {
    for (auto _ : state) {
        auto d = kit::dictionaryWithContentsOfFile(kDescriptions);
        if (!d) {
            state.SkipWithError("UI.plist cannot be read");
            return;
        }
        benchmark::DoNotOptimize(d->size());
    }
}
BENCHMARK(BM_ReadPropertyListFile)->Unit(benchmark::kMicrosecond);

void BM_PugixmlParseFile(benchmark::State& state) {
    for (auto _ : state) {
        pugi::xml_document doc;
        if (!doc.load_file(kDescriptions.c_str())) {
            state.SkipWithError("UI.plist cannot be parsed");
            return;
        }
        benchmark::DoNotOptimize(doc.first_child());
    }
}
BENCHMARK(BM_PugixmlParseFile)->Unit(benchmark::kMicrosecond);

}  // namespace

int main(int argc, char** argv) {
    return bench_floor::run(argc, argv,
                            {{"BM_ReadPropertyList", "BM_PugixmlParse"},
                             {"BM_ReadPropertyListFile", "BM_PugixmlParseFile"}});
}
