// colorpane-print: opens the desktop's print dialog for a file, the way a desktop program
// would, with the colour options pane as an option tab for the selected printer, and prints
// the file with the dialog's settings and the pane's options. With --script a session is
// played as real input to the pane's tab and the end of its lines is Print.

#include <QApplication>
#include <QComboBox>
#include <QPrinter>
#include <QTimer>
#include <cerrno>
#include <csignal>
#include <cstring>
#include <filesystem>
#include <iostream>

#include "frontend/Application.h"
#include "frontend/EventLoopDriver.h"
#include "frontend/PictureTaker.h"
#include "frontend/QuitSignals.h"
#include "frontend/SanitizerSuppressions.h"
#include "frontend/Screen.h"
#include "frontend/host/HostWidgets.h"
#include "frontend/host/OnScreenSession.h"
#include "frontend/host/WidgetEventInput.h"
#include "hostprogram/CommandLine.h"
#include "hostprogram/ScriptFile.h"
#include "hostprogram/StandardOutput.h"
#include "kit/foundation/InstallLocation.h"
#include "kit/foundation/NSStringEncoding.h"
#include "printdialog/PanePrintDialog.h"
#include "printsystem/CupsJob.h"
#include "sessions/PanelSession.h"
#include "sessions/ScriptReader.h"

namespace {

// Exit status 1 stands for work that failed: a script that does not parse, a session that stopped,
// a job that was not taken. Status 2 is for a wrong command line, an unreadable script file or a
// missing display.
constexpr int kFailed = 1;
constexpr int kBadInput = 2;
const char* const kProgram = "colorpane-print";

const std::vector<host::ProgramOption>& programOptions() {
    static const std::vector<host::ProgramOption> table = {
        {"script", "FILE", "play a session as input to the pane's tab; its end is Print"},
        {"queue", "NAME", "the printer the dialog selects first (default: Qt's choice)"},
        {"bundle", "DIR", "the plug-in bundle (default: the installed ColorOptionsPane.plugin)"},
        {"printers", "DIR", "printer descriptions, <queue>.plist each, for what a PPD lacks"},
        {"format", "TYPE", "the file's MIME type (default: the print server finds out)"},
        {"pictures", "DIR", "a PNG of every window after each step of the session"},
        {"help", nullptr, "show this help", 'h'},
        {"version", nullptr, "show the program's version"},
    };
    return table;
}

}  // namespace

int main(int argc, char** argv) {
    host::ParsedCommandLine parsed = host::parseCommandLine(argc, argv, programOptions());
    if (parsed.ok() && parsed.has("help")) {
        const std::string help = "usage: " + std::string(kProgram) + " FILE [OPTION]...\n\n" +
                                 host::optionHelp(programOptions());
        if (std::string why = host::writeStandardOutput(help); !why.empty()) {
            std::cerr << kProgram << ": standard output: " << why << "\n";
            return kFailed;
        }
        return 0;
    }
    if (parsed.ok() && parsed.has("version")) {
        std::cout << kProgram << " " << kit::colorPaneVersion() << "\n";
        return 0;
    }
    if (parsed.ok() && parsed.operands.size() != 1) {
        parsed.error = parsed.operands.empty() ? "which file to print?"
                                               : "one file at a time: " + parsed.operands[1];
    }
    if (!parsed.ok()) {
        std::cerr << kProgram << ": " << parsed.error << "\n"
                  << "Try '" << kProgram << " --help' for more information.\n";
        return kBadInput;
    }
    // The editor reads the libraries' names in the encoding this default names.
    if (std::string why = kit::defaultCStringEncodingProblem(); !why.empty()) {
        std::cerr << kProgram << ": " << why << "\n";
        return kBadInput;
    }
    const std::string file = parsed.operands.front();
    // What is given is looked at before the dialog opens, as colorpane-host does: the file to
    // print, the script, the folder of printer descriptions.
    if (std::string why = host::printableFileProblem(file); !why.empty()) {
        std::cerr << kProgram << ": " << why << "; nothing was printed\n";
        return kBadInput;
    }
    if (auto folder = parsed.value("printers")) {
        std::error_code error;
        if (!std::filesystem::is_directory(*folder, error)) {
            std::cerr << kProgram << ": " << *folder << ": "
                      << (std::filesystem::exists(*folder, error) ? "is not a folder"
                                                                  : std::strerror(ENOENT))
                      << "\n";
            return kBadInput;
        }
    }
    std::optional<std::vector<host::ScriptLine>> lines;
    if (auto script = parsed.value("script")) {
        std::string text;
        if (std::string why = host::readScript(*script, text); !why.empty()) {
            std::cerr << kProgram << ": " << *script << ": cannot read the script (" << why
                      << ")\n";
            return kBadInput;
        }
        try {
            lines = host::parseScript(text);
        } catch (const host::ScriptError& e) {
            std::cerr << kProgram << ": " << *script << " " << e.what() << "\n";
            return kFailed;
        }
    }
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM") && qEnvironmentVariableIsEmpty("DISPLAY") &&
        qEnvironmentVariableIsEmpty("WAYLAND_DISPLAY")) {
        if (!lines) {
            std::cerr << kProgram
                      << ": the print dialog needs a display (or QT_QPA_PLATFORM=offscreen)\n";
            return kBadInput;
        }
        qputenv("QT_QPA_PLATFORM", "offscreen");
    }
    // Qt's dialog asks the print server for its queues without a time limit: a server that
    // does not answer, or a queue that is not there, is told first. The queue named is the
    // queue used, never another that Qt would choose in its place.
    const std::string queue = parsed.value("queue").value_or("");
    if (std::string why = host::queueProblem(std::nullopt, queue); !why.empty()) {
        std::cerr << kProgram << ": " << why << "; nothing was printed\n";
        return kFailed;
    }
    QApplication application(argc, argv);
    // A person's dialog looks as the desktop asks; a session or pictures keep the pinned look.
    frontend::prepareApplication(application, lines || parsed.has("pictures")
                                                  ? frontend::Look::Pinned
                                                  : frontend::Look::Desktop);
    frontend::Screen screen;
    frontend::addHostWidgets(screen);
    frontend::EventLoopDriver driver(screen);

    QPrinter printer;
    if (auto queue = parsed.value("queue")) {
        printer.setPrinterName(QString::fromStdString(*queue));
    }
    printdialog::PaneSettings settings;
    settings.bundle = parsed.value("bundle").value_or(kit::installLocation().pluginBundle);
    settings.printerDescriptions = parsed.value("printers").value_or("");
    settings.document = file;
    printdialog::PanePrintDialog dialog(screen, printer, settings);
    if (!queue.empty() && (dialog.printerList() == nullptr ||
                           dialog.printerList()->currentText().toStdString() != queue)) {
        std::cerr << kProgram << ": the print dialog does not offer the queue \"" << queue
                  << "\"; nothing was printed\n";
        return kFailed;
    }

    std::unique_ptr<frontend::PictureTaker> pictures;
    if (auto folder = parsed.value("pictures")) {
        pictures = std::make_unique<frontend::PictureTaker>(QString::fromStdString(*folder));
    }
    auto takePictures = [&] {
        if (pictures && !pictures->takePictures()) {
            std::cerr << kProgram << ": pictures: " << pictures->error().toStdString() << "\n";
            pictures.reset();
        }
    };

    std::unique_ptr<host::PanelSession> session;
    std::unique_ptr<frontend::WidgetEventInput> input;
    std::unique_ptr<frontend::OnScreenSession> player;
    if (lines) {
        host::PrintPanel* panel = dialog.tab().panel();
        if (panel == nullptr) {
            std::cerr << kProgram
                      << ": the session cannot be played: " << dialog.tab().reason().toStdString()
                      << "; nothing was printed\n";
            return kFailed;
        }
        session = std::make_unique<host::PanelSession>(*panel, std::move(*lines), std::cerr);
        input = std::make_unique<frontend::WidgetEventInput>(screen);
        session->setInput(input.get());
        session->setWaitingDriver(&driver);
        player = std::make_unique<frontend::OnScreenSession>(screen, driver, *session);
        player->beforeLine = takePictures;
        player->finished = [&] { driver.quit([&] { dialog.dialog().accept(); }); };
        driver.failedOutsideRuns = [&] { dialog.dialog().reject(); };
        QTimer::singleShot(0, &dialog.dialog(), [&] {
            dialog.showPaneTab();
            screen.flush();
            player->start();
        });
    } else {
        driver.install();
        QTimer::singleShot(0, &dialog.dialog(), [&] { takePictures(); });
    }
    // An interrupt or a terminate signal cancels the open dialogs, innermost first, then the
    // print dialog: nothing is printed, and the program ends by that signal as it would have
    // (what was set for it before, removing the temporary folders, runs then).
    bool quitting = false;
    auto quit = std::make_unique<frontend::QuitSignals>([&] {
        if (quitting) return;
        quitting = true;
        std::cerr << kProgram << ": quitting: the open dialogs are cancelled\n";
        driver.quit([&] { dialog.dialog().reject(); });
    });
    int result = dialog.exec();
    driver.uninstall();
    if (const int signal = quit->received(); signal != 0) {
        quit.reset();
        ::raise(signal);
    }
    quit.reset();
    if (std::exception_ptr failure = screen.takeFailure()) {
        try {
            std::rethrow_exception(failure);
        } catch (const host::ScriptError& e) {
            std::cerr << kProgram << ": " << parsed.value("script").value_or("") << " " << e.what()
                      << "\n"
                      << kProgram << ": the session stopped; nothing was printed\n";
        } catch (const std::exception& e) {
            std::cerr << kProgram << ": " << e.what() << "; nothing was printed\n";
        }
        return kFailed;
    }
    if (result != QDialog::Accepted) {
        std::cerr << kProgram << ": cancelled; nothing was printed\n";
        return 0;
    }
    printdialog::PanePrintDialog::PrintResult sent =
        dialog.print(file, parsed.value("format").value_or(""), [&](const std::string& loss) {
            std::cerr << kProgram << ": " << printer.printerName().toStdString()
                      << ": warning: " << loss << "\n";
        });
    if (!sent.ok()) {
        std::cerr << kProgram << ": " << sent.queue << ": " << sent.error << "\n";
        return kFailed;
    }
    std::string id = sent.queue + "-" + std::to_string(sent.jobId) + "\n";
    if (std::string why = host::writeStandardOutput(id); !why.empty()) {
        std::cerr << kProgram << ": standard output: " << why << " (the job was sent)\n";
        return kFailed;
    }
    return 0;
}
