#include "frontend/host/WindowProgram.h"

#include <QApplication>
#include <QEventLoop>
#include <memory>

#include "frontend/Application.h"
#include "frontend/EventLoopDriver.h"
#include "frontend/FontMeasure.h"
#include "frontend/PictureTaker.h"
#include "frontend/Placement.h"
#include "frontend/QuitSignals.h"
#include "frontend/Screen.h"
#include "frontend/host/HostWidgets.h"
#include "frontend/host/OnScreenSession.h"
#include "frontend/host/PrintPanelWindow.h"
#include "frontend/host/WidgetEventInput.h"
#include "frontend/proof/ProofView.h"
#include "host/PrintPanel.h"
#include "kit/appkit/NSApplication.h"
#include "sessions/PanelSession.h"

namespace frontend {

namespace {
QtMessageHandler earlierHandler = nullptr;

// The offscreen screen says what it cannot do (raise a window, grab the keyboard); that is no
// news to a person reading a session's report.
void quietHandler(QtMsgType type, const QMessageLogContext& context, const QString& message) {
    if (message.startsWith(QLatin1String("This plugin does not support")) ||
        message.startsWith(QLatin1String("QStandardPaths: XDG_RUNTIME_DIR"))) {
        return;
    }
    if (earlierHandler != nullptr) earlierHandler(type, context, message);
}
}  // namespace

bool startWindowApplication(int& argc, char** argv, bool script) {
    if (QApplication::instance() != nullptr) return true;
    // Without a display a session still plays, on Qt's offscreen screen; a person's window
    // needs a display.
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM") && qEnvironmentVariableIsEmpty("DISPLAY") &&
        qEnvironmentVariableIsEmpty("WAYLAND_DISPLAY")) {
        if (!script) return false;
        qputenv("QT_QPA_PLATFORM", "offscreen");
    }
    earlierHandler = qInstallMessageHandler(quietHandler);
    // The application lives as long as the program: the kit's windows may go after it.
    auto* application = new QApplication(argc, argv);
    // A person's window looks as the desktop asks; a session's keeps the pinned look.
    prepareApplication(*application, script ? Look::Pinned : Look::Desktop);
    installFontMeasure();
    return true;
}

WindowOutcome runPrintPanelWindow(int& argc, char** argv, host::PrintPanel& panel,
                                  WindowProgramOptions options, std::ostream& report) {
    if (QApplication::instance() == nullptr &&
        !startWindowApplication(argc, argv, options.script.has_value()))
        return WindowOutcome::NoDisplay;

    Screen screen;
    addHostWidgets(screen);
    EventLoopDriver driver(screen);
    PrintPanelWindow window(screen, panel);
    screen.setOwnerWindow(&window);
    if (options.presets) {
        window.showPresets(options.presets->server, options.presets->queue,
                           options.presets->current);
    }
    ProofView* proofView = nullptr;
    if (options.proof) {
        // A window of the panel's: it goes with it, and a modal dialog of the pane leaves it
        // showing each change the dialog makes.
        proofView = new ProofView(*options.proof, &window);
        proofView->setWindowFlag(Qt::Window);
        proofView->setOptions(&panel.store());
    }
    std::unique_ptr<PictureTaker> pictures;
    if (!options.picturesFolder.empty()) {
        pictures = std::make_unique<PictureTaker>(QString::fromStdString(options.picturesFolder));
    }
    auto takePictures = [&] {
        if (pictures && !pictures->takePictures()) {
            report << "pictures: " << pictures->error().toStdString() << "\n";
            pictures.reset();
        }
    };

    QEventLoop loop;
    WindowOutcome outcome = WindowOutcome::Cancelled;
    auto end = [&](WindowOutcome how) {
        outcome = how;
        // Dialogs still open end through their cancel paths first.
        driver.quit([&loop] { loop.quit(); });
    };
    window.printed = [&] { end(WindowOutcome::Printed); };
    window.cancelled = [&] { end(WindowOutcome::Cancelled); };
    driver.failedOutsideRuns = [&] { loop.quit(); };

    std::unique_ptr<host::PanelSession> session;
    std::unique_ptr<WidgetEventInput> input;
    std::unique_ptr<OnScreenSession> player;
    if (options.script) {
        session = std::make_unique<host::PanelSession>(panel, std::move(*options.script), report);
        input = std::make_unique<WidgetEventInput>(screen, window);
        session->setInput(input.get());
        session->setWaitingDriver(&driver);
        player = std::make_unique<OnScreenSession>(screen, driver, *session);
        player->beforeLine = takePictures;
        player->finished = [&] { end(WindowOutcome::Printed); };
    } else {
        driver.install();
    }

    // What the signals did before the window (removing the temporary folders, say) comes back
    // once it is closed.
    auto quit = std::make_unique<QuitSignals>([&] {
        report << "quitting: the open dialogs are cancelled\n";
        end(WindowOutcome::Cancelled);
    });

    openOnScreen(window);
    window.show();
    if (proofView != nullptr) {
        openOnScreen(*proofView, &window);
        proofView->show();
    }
    screen.flush();
    if (player) {
        player->start();
    } else {
        takePictures();
    }
    loop.exec();
    quit.reset();
    if (proofView != nullptr) proofView->setOptions(nullptr);
    window.hide();
    driver.uninstall();
    if (std::exception_ptr failure = screen.takeFailure()) std::rethrow_exception(failure);
    return outcome;
}

}  // namespace frontend
