// colorpane-print on a queue whose PPD holds the press's options and 10,000 more (a queue of
// many devices), from start until its dialog is up and accepted and the job is sent, beside its
// floor: Qt's own print dialog on the same queue, started, up and accepted the same way. Both
// run as programs of their own on Qt's offscreen screen against a scheduler of the bench's own.
//
//     bench_print_dialog --stock-dialog QUEUE    (the floor's program: the bench runs itself)

#include <benchmark/benchmark.h>

#include <QApplication>
#include <QPrintDialog>
#include <QPrinter>
#include <QTimer>
#include <cstring>
#include <fstream>
#include <string>

#include "bench/FloorReport.h"
#include "bench/ManyOptionsPpd.h"
#include "tests/support/CupsScheduler.h"

namespace {

constexpr int kExtraOptions = 10000;
std::string gSelf;

struct Press {
    test_support::CupsScheduler scheduler;
    std::string problem;
    std::string document;
    std::string script;

    Press() {
        problem = scheduler.start();
        if (!problem.empty()) {
            return;
        }
        const std::string text = bench_support::pressPpdWithOptions(kExtraOptions, 2);
        const std::string ppd = scheduler.folder() + "/press.ppd";
        std::ofstream(ppd) << text;
        problem = scheduler.addQueue("press", ppd);
        document = scheduler.folder() + "/job.txt";
        std::ofstream(document) << "a page\n";
        script = scheduler.folder() + "/empty.session";
        std::ofstream(script) << "# Print at once\n";
    }
};

Press& press() {
    static Press p;
    return p;
}

void runProgram(benchmark::State& state, const std::vector<std::string>& argv) {
    Press& p = press();
    if (!p.problem.empty()) {
        state.SkipWithError(p.problem.c_str());
        return;
    }
    for (auto _ : state) {
        std::string out, err;
        if (p.scheduler.run(argv, &out, &err, {"QT_QPA_PLATFORM=offscreen"}) != 0) {
            state.SkipWithError(err.c_str());
            return;
        }
    }
}

void BM_ColorpanePrint(benchmark::State& state) {
    runProgram(state,
               {std::string(COLORPANE_BIN_DIR) + "/colorpane-print", press().document, "--queue",
                "press", "--script", press().script, "--format", "application/vnd.cups-raw"});
}
BENCHMARK(BM_ColorpanePrint)->Unit(benchmark::kMillisecond)->Iterations(3)->UseRealTime();

void BM_StockPrintDialog(benchmark::State& state) {
    runProgram(state, {gSelf, "--stock-dialog", "press"});
}
BENCHMARK(BM_StockPrintDialog)->Unit(benchmark::kMillisecond)->Iterations(3)->UseRealTime();

// Qt's own dialog on the queue, accepted as soon as it is up.
int stockDialog(int argc, char** argv, const char* queue) {
    QApplication application(argc, argv);
    QPrinter printer;
    printer.setPrinterName(QString::fromUtf8(queue));
    QPrintDialog dialog(&printer);
    QTimer::singleShot(0, &dialog, [&dialog] { dialog.accept(); });
    return dialog.exec() == QDialog::Accepted ? 0 : 1;
}

}  // namespace

int main(int argc, char** argv) {
    if (argc == 3 && std::strcmp(argv[1], "--stock-dialog") == 0) {
        return stockDialog(argc, argv, argv[2]);
    }
    gSelf = argv[0];
    return bench_floor::run(argc, argv,
                            {{"BM_ColorpanePrint/iterations:3/real_time",
                              "BM_StockPrintDialog/iterations:3/real_time"}});
}
