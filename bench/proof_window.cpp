// The print panel's window while a proof renders beside it: one user action (a click on one of
// the pane's check boxes, which changes an option and so asks for a new proof, stopping the
// one under way) until the changed widgets have painted. The proof is of an A4 page at 300 dpi,
// a render of a second or more, so Ghostscript works through every action measured. Each
// action's wall time is taken (the render thread's work is not the window's); the least, the
// median, the 95th percentile and the most go beside the limit of 2 ms, and beside the same
// action without a proof.

#include <benchmark/benchmark.h>

#include <QApplication>
#include <QElapsedTimer>
#include <QTest>
#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <memory>
#include <vector>

#include "frontend/Application.h"
#include "frontend/EventLoopDriver.h"
#include "frontend/FontMeasure.h"
#include "frontend/SanitizerSuppressions.h"
#include "frontend/Screen.h"
#include "frontend/host/HostWidgets.h"
#include "frontend/host/PrintPanelWindow.h"
#include "frontend/host/WidgetEventInput.h"
#include "frontend/proof/ProofView.h"
#include "host/PPSPUIControl.h"
#include "host/PrintPanel.h"
#include "hostprogram/SamplePress.h"
#include "kit/appkit/AppKit.h"

namespace {

QApplication& application() {
    static QApplication* app = [] {
        qputenv("QT_QPA_PLATFORM", "offscreen");
        static int argc = 1;
        static char name[] = "bench_proof_window";
        static char* argv[] = {name, nullptr};
        auto* a = new QApplication(argc, argv);
        frontend::prepareApplication(*a);
        frontend::installFontMeasure();
        return a;
    }();
    return *app;
}

// An A4 page of patches and text, in a folder removed at the end.
struct Document {
    Document() {
        const char* base = std::getenv("TMPDIR");
        std::string pattern = std::string(base ? base : "/tmp") + "/proof-window-XXXXXX";
        if (::mkdtemp(pattern.data()) == nullptr) std::abort();
        folder = pattern;
        path = folder + "/a4.ps";
        std::ofstream out(path);
        out << "%!PS\n<< /PageSize [595 842] >> setpagedevice\n";
        for (int i = 0; i < 400; ++i) {
            out << (i % 7) / 6.0 << " " << (i % 5) / 4.0 << " " << (i % 3) / 2.0 << " "
                << (i % 11) / 20.0 << " setcmykcolor " << (i % 20) * 29 << " " << (i / 20) * 40
                << " 28 38 rectfill\n";
        }
        out << "0 0 0 1 setcmykcolor /Helvetica findfont 9 scalefont setfont\n";
        for (int line = 0; line < 80; ++line) {
            out << "20 " << 830 - line * 10 << " moveto (A line of text over the patches, " << line
                << ") show\n";
        }
        out << "showpage\n";
    }
    ~Document() {
        std::error_code ignored;
        std::filesystem::remove_all(folder, ignored);
    }
    std::string folder, path;
};

std::vector<double> gWith, gWithout;
bool gAlwaysRendering = true;

// `proofing`: the proof view follows the options; else the same window and view, the view
// following nothing (the floor: the action as it costs without a proof).
void action(benchmark::State& state, bool proofing, std::vector<double>& microseconds) {
    application();
    Document document;
    auto opened = host::PrintPanel::open(COLORPANE_BUNDLE_DIR, host::samplePress());
    if (!opened.panel) {
        state.SkipWithError("the plug-in did not open");
        return;
    }
    host::PrintPanel& panel = *opened.panel;
    frontend::Screen screen;
    frontend::addHostWidgets(screen);
    frontend::EventLoopDriver driver(screen);
    driver.install();
    frontend::PrintPanelWindow window(screen, panel);
    frontend::ProofView proof({document.path, std::nullopt, 300});
    if (proofing) proof.setOptions(&panel.store());
    window.show();
    proof.show();
    screen.flush();
    frontend::WidgetEventInput input(screen, window);
    kit::NSButton* box = panel.controlForKeyword("CmykBlackPointCompensation")->checkBox();
    QTest::qWait(300);  // Ghostscript is under way
    for (auto _ : state) {
        QElapsedTimer clock;
        clock.start();
        const auto before = panel.store().value("CmykBlackPointCompensation");
        input.click(*box);
        // The changed widgets paint, and the new proof is asked for.
        QApplication::processEvents();
        const double us = static_cast<double>(clock.nsecsElapsed()) / 1e3;
        state.SetIterationTime(us / 1e6);
        microseconds.push_back(us);
        if (proofing && !proof.rendering()) gAlwaysRendering = false;
        if (panel.store().value("CmykBlackPointCompensation") == before) {
            state.SkipWithError("the click changed no option");
            break;
        }
        QTest::qWait(20);  // a person's next click comes later than the event loop's turn
    }
    driver.uninstall();
    kit::NSApplication::sharedApplication().resetForTesting();
}
void BM_ActionWhileAProofRenders(benchmark::State& state) { action(state, true, gWith); }
void BM_ActionWithoutAProof(benchmark::State& state) { action(state, false, gWithout); }
BENCHMARK(BM_ActionWhileAProofRenders)
    ->Iterations(200)
    ->UseManualTime()
    ->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_ActionWithoutAProof)->Iterations(200)->UseManualTime()->Unit(benchmark::kMicrosecond);

}  // namespace

int main(int argc, char** argv) {
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
    benchmark::RunSpecifiedBenchmarks();
    std::printf("\n%-46s %9s %9s %9s %9s %8s\n", "figure", "least", "median", "95 %", "most",
                "limit");
    const std::pair<const char*, std::vector<double>*> rows[] = {
        {"one action and its repaint, a proof rendering", &gWith},
        {"the same action, no proof (floor)", &gWithout}};
    for (const auto& [name, times] : rows) {
        if (times->empty()) continue;
        std::sort(times->begin(), times->end());
        const std::size_t n = times->size();
        std::printf("%-46s %6.0f us %6.0f us %6.0f us %6.0f us %5.0f us\n", name, times->front(),
                    (*times)[n / 2], (*times)[n * 95 / 100], times->back(), 2000.0);
    }
    if (!gWith.empty()) {
        std::printf("a proof was rendering through every action: %s\n",
                    gAlwaysRendering ? "yes" : "no");
    }
    benchmark::Shutdown();
    return 0;
}
