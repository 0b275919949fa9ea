// The soft proof of an A4 page at 72 dpi beside Ghostscript rendering the same page to the
// same device (CMYK, pamcmyk32) with no colour options at all: what the proof adds is its
// colour settings, the profile look-ups, reading the page back and showing it through the
// press profile. Both run in one program, alternating, each figure the least wall time a
// variant took (Ghostscript is a process of its own, so processor time of this one says
// nothing). The table at the end gives them side by side; the proof's floor is 1.3 times
// Ghostscript alone.

#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <map>
#include <string>
#include <vector>

#include "hostprogram/SamplePress.h"
#include "proof/ProcessRun.h"
#include "proof/ProfileFiles.h"
#include "proof/ProofEngine.h"

namespace {

// An A4 page of what a press job holds: CMYK and RGB patches, a gray ramp, black text.
std::string a4Page() {
    std::string ps = "%!PS\n<< /PageSize [595 842] >> setpagedevice\n";
    for (int row = 0; row < 8; ++row) {
        for (int col = 0; col < 6; ++col) {
            char line[160];
            std::snprintf(line, sizeof line,
                          "%.2f %.2f %.2f %.2f setcmykcolor %d %d 90 60 rectfill\n", col / 5.0,
                          row / 7.0, (row + col) % 4 / 3.0, (row * col) % 3 / 4.0, 10 + col * 96,
                          400 + row * 52);
            ps += line;
            std::snprintf(line, sizeof line, "%.2f %.2f %.2f setrgbcolor %d %d 90 40 rectfill\n",
                          col / 5.0, 1 - row / 7.0, (row + col) % 3 / 2.0, 10 + col * 96,
                          120 + row * 34);
            ps += line;
        }
    }
    for (int i = 0; i < 32; ++i) {
        ps += std::to_string(i / 31.0) + " setgray " + std::to_string(10 + i * 18) +
              " 60 18 50 rectfill\n";
    }
    ps += "0 0 0 1 setcmykcolor /Helvetica findfont 14 scalefont setfont\n";
    for (int line = 0; line < 6; ++line) {
        ps += "20 " + std::to_string(810 - line * 18) +
              " moveto (The quick brown fox jumps over the lazy dog, line " + std::to_string(line) +
              ") show\n";
    }
    return ps + "showpage\n";
}

class Page {
  public:
    static Page& shared() {
        static Page page;
        return page;
    }
    const std::string& path() const { return _path; }
    const std::string& folder() const { return _folder; }

  private:
    Page() {
        const char* base = std::getenv("TMPDIR");
        std::string pattern = std::string(base ? base : "/tmp") + "/proof-bench-XXXXXX";
        if (::mkdtemp(pattern.data()) == nullptr) std::abort();
        _folder = pattern;
        _path = _folder + "/a4.ps";
        std::ofstream(_path) << a4Page();
    }
    ~Page() {
        std::error_code ignored;
        std::filesystem::remove_all(_folder, ignored);
    }
    std::string _folder, _path;
};

double seconds(std::chrono::steady_clock::duration d) {
    return std::chrono::duration<double>(d).count();
}

void ghostscriptAlone() {
    const Page& page = Page::shared();
    const std::string out = page.folder() + "/plain.pnm";
    proof::ProcessOutcome run =
        proof::runProcess({"gs", "-q", "-dSAFER", "-dBATCH", "-dNOPAUSE", "-sDEVICE=pamcmyk32",
                           "-r72", "-sOutputFile=" + out, "-f", page.path()},
                          page.folder() + "/plain.log", std::chrono::seconds(60), nullptr);
    if (run.end != proof::ProcessEnd::Exited || run.status != 0) std::abort();
}

// The sample press's options: CMYK input and output the press's default profile (its named
// input profile has no file here), RGB from sRGB, K preservation.
std::map<std::string, std::string> sampleOptions() { return host::samplePress().options; }

// The same with a CMYK input profile other than the press's: every CMYK colour is converted,
// pure K kept on the K plate.
std::map<std::string, std::string> convertingOptions() {
    auto options = host::samplePress().options;
    options["CmykImageProfileName"] = "ps_cmyk";
    return options;
}

void theProof(const std::map<std::string, std::string>& options) {
    proof::ProofRequest request;
    request.document = Page::shared().path();
    request.resolution = 72;
    request.options = options;
    request.profileFolders = proof::standardProfileFolders(std::nullopt);
    proof::ProofResult result = proof::renderProof(request);
    if (!result.ok()) {
        std::fprintf(stderr, "proof: %s\n", result.error.c_str());
        std::abort();
    }
    benchmark::DoNotOptimize(result.screen.pixels.data());
}

struct Least {
    double proof = 1e9;
    double alone = 1e9;
};
Least gSample, gConverting;

// Each iteration runs both, the first of them alternating, so both meet the same load.
void proofBesideGhostscriptAlone(benchmark::State& state,
                                 const std::map<std::string, std::string>& options, Least& least) {
    theProof(options);  // the screen transform and the profile headers are made once
    bool proofFirst = true;
    for (auto _ : state) {
        for (int turn = 0; turn < 2; ++turn) {
            const bool proofNow = (turn == 0) == proofFirst;
            const auto start = std::chrono::steady_clock::now();
            proofNow ? theProof(options) : ghostscriptAlone();
            const double t = seconds(std::chrono::steady_clock::now() - start);
            double& l = proofNow ? least.proof : least.alone;
            l = std::min(l, t);
        }
        proofFirst = !proofFirst;
    }
    state.counters["proof_ms"] = least.proof * 1e3;
    state.counters["gs_alone_ms"] = least.alone * 1e3;
    state.counters["ratio"] = least.proof / least.alone;
}
void BM_SamplePressProof(benchmark::State& state) {
    proofBesideGhostscriptAlone(state, sampleOptions(), gSample);
}
void BM_ConvertingProof(benchmark::State& state) {
    proofBesideGhostscriptAlone(state, convertingOptions(), gConverting);
}
BENCHMARK(BM_SamplePressProof)->Iterations(15)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_ConvertingProof)->Iterations(15)->Unit(benchmark::kMillisecond)->UseRealTime();

}  // namespace

int main(int argc, char** argv) {
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
    benchmark::RunSpecifiedBenchmarks();
    std::printf("\n%-44s %10s %-34s %10s %8s %8s\n", "figure", "least", "floor", "least", "ratio",
                "limit");
    const std::pair<const char*, const Least*> rows[] = {
        {"A4 at 72 dpi, the sample press", &gSample},
        {"A4 at 72 dpi, CMYK converted, K kept", &gConverting}};
    for (const auto& [name, least] : rows) {
        if (least->proof > 1e8) continue;  // filtered out
        std::printf("%-44s %7.1f ms %-34s %7.1f ms %8.2f %8.2f\n", name, least->proof * 1e3,
                    "Ghostscript alone, same device", least->alone * 1e3,
                    least->proof / least->alone, 1.3);
    }
    benchmark::Shutdown();
    return 0;
}
