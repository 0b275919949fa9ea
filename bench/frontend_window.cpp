// The print panel's window on Qt's offscreen screen, or, when DISPLAY names one, on that display
// (every figure then runs there; the first two are meant offscreen). Figures:
//
// - window up: the screen made, every widget of the pane and the host's pane built, the window
//   shown and drawn once (a grab paints every widget); beside its floor, the same number of
//   plain Qt labels made, shown and drawn;
// - one action: with the whole pane and the spot plate's editor open, one click on a stepper's
//   arrow (the kit's action, the change notices, the widgets synced) until the changed widgets
//   have painted; beside its floor, a click on a plain Qt button whose slot sets a field's
//   text, until it has painted;
// - on the display (with a display only): the window made and shown until the display has it
//   exposed and its first paint has been sent; beside its floor, a plain Qt window with as
//   many labels, the same way.

#include <benchmark/benchmark.h>

#include <QApplication>
#include <QGuiApplication>
#include <QLabel>
#include <QLineEdit>
#include <QTest>
#include <QTimer>
#include <QToolButton>
#include <memory>

#include "bench/FloorReport.h"
#include "frontend/Application.h"
#include "frontend/EventLoopDriver.h"
#include "frontend/FontMeasure.h"
#include "frontend/SanitizerSuppressions.h"
#include "frontend/Screen.h"
#include "frontend/StepperWidget.h"
#include "frontend/WindowWidget.h"
#include "frontend/host/HostWidgets.h"
#include "frontend/host/PrintPanelWindow.h"
#include "frontend/host/WidgetEventInput.h"
#include "host/PPSPUIControl.h"
#include "host/PrintPanel.h"
#include "hostprogram/SamplePress.h"
#include "kit/appkit/AppKit.h"

namespace {

QApplication& application() {
    static QApplication* app = [] {
        if (qEnvironmentVariableIsEmpty("DISPLAY")) qputenv("QT_QPA_PLATFORM", "offscreen");
        static int argc = 1;
        static char name[] = "bench_frontend_window";
        static char* argv[] = {name, nullptr};
        auto* a = new QApplication(argc, argv);
        frontend::prepareApplication(*a);
        frontend::installFontMeasure();
        return a;
    }();
    return *app;
}

std::unique_ptr<host::PrintPanel> openPanel() {
    auto opened = host::PrintPanel::open(COLORPANE_BUNDLE_DIR, host::samplePress());
    return std::move(opened.panel);
}

int gWidgets = 0;

void BM_WindowUp(benchmark::State& state) {
    application();
    auto panel = openPanel();
    if (!panel) {
        state.SkipWithError("the plug-in did not open");
        return;
    }
    for (auto _ : state) {
        frontend::Screen screen;
        frontend::addHostWidgets(screen);
        frontend::PrintPanelWindow window(screen, *panel);
        window.show();
        screen.flush();
        QImage drawn = window.grab().toImage();
        benchmark::DoNotOptimize(drawn.bits());
        gWidgets = static_cast<int>(window.findChildren<QWidget*>().size());
    }
    state.counters["widgets"] = gWidgets;
}
BENCHMARK(BM_WindowUp)->Unit(benchmark::kMillisecond);

void BM_WindowUpFloor(benchmark::State& state) {
    application();
    int count = gWidgets > 0 ? gWidgets : 400;
    for (auto _ : state) {
        QWidget window;
        window.resize(662, 584);
        for (int i = 0; i < count; ++i) {
            auto* label = new QLabel(QStringLiteral("Label %1").arg(i), &window);
            label->setGeometry((i % 4) * 160, (i / 4) % 36 * 16, 150, 16);
        }
        window.show();
        QImage drawn = window.grab().toImage();
        benchmark::DoNotOptimize(drawn.bits());
    }
}
BENCHMARK(BM_WindowUpFloor)->Unit(benchmark::kMillisecond);

bool onDisplay() { return QGuiApplication::platformName() == QLatin1String("xcb"); }

// Shows the window and waits until the display has it exposed and every paint is sent.
void showAndPaint(QWidget& window) {
    window.show();
    if (!QTest::qWaitForWindowExposed(&window, 5000)) return;
    QApplication::processEvents();
}

void BM_WindowUpOnDisplay(benchmark::State& state) {
    application();
    auto panel = openPanel();
    if (!panel || !onDisplay()) {
        state.SkipWithError(panel ? "no display (DISPLAY)" : "the plug-in did not open");
        return;
    }
    for (auto _ : state) {
        frontend::Screen screen;
        frontend::addHostWidgets(screen);
        frontend::PrintPanelWindow window(screen, *panel);
        screen.flush();
        showAndPaint(window);
        gWidgets = static_cast<int>(window.findChildren<QWidget*>().size());
    }
    state.counters["widgets"] = gWidgets;
}
BENCHMARK(BM_WindowUpOnDisplay)->Unit(benchmark::kMillisecond)->UseRealTime();

void BM_WindowUpOnDisplayFloor(benchmark::State& state) {
    application();
    if (!onDisplay()) {
        state.SkipWithError("no display (DISPLAY)");
        return;
    }
    int count = gWidgets > 0 ? gWidgets : 400;
    for (auto _ : state) {
        QWidget window;
        window.resize(662, 584);
        for (int i = 0; i < count; ++i) {
            auto* label = new QLabel(QStringLiteral("Label %1").arg(i), &window);
            label->setGeometry((i % 4) * 160, (i / 4) % 36 * 16, 150, 16);
        }
        showAndPaint(window);
    }
}
BENCHMARK(BM_WindowUpOnDisplayFloor)->Unit(benchmark::kMillisecond)->UseRealTime();

// Runs `inside` while the spot plate's editor is open over the whole pane, then cancels it.
void withEditorOpen(benchmark::State& state,
                    const std::function<void(frontend::Screen&, frontend::WidgetEventInput&,
                                             kit::NSWindow&)>& inside) {
    application();
    auto panel = openPanel();
    if (!panel) {
        state.SkipWithError("the plug-in did not open");
        return;
    }
    frontend::Screen screen;
    frontend::addHostWidgets(screen);
    frontend::EventLoopDriver driver(screen);
    driver.install();
    frontend::PrintPanelWindow window(screen, *panel);
    window.show();
    screen.flush();
    frontend::WidgetEventInput input(screen, window);
    kit::NSView* pane = panel->paneView();
    input.click(*static_cast<kit::NSButton*>(pane->viewWithIdentifier("tabTwoColorPrint")));
    auto* simulation = panel->controlForKeyword("TwoColorPressSimulation");
    for (int i = 0; i < 2 && simulation->getStringValue() != std::optional<std::string>("On"); ++i)
        input.click(*simulation->checkBox());
    driver.runStarting = [&] {
        QTimer::singleShot(0, [&] {
            kit::NSWindow* editor = kit::NSApplication::sharedApplication().modalWindow();
            screen.flush();
            QApplication::processEvents();
            inside(screen, input, *editor);
            if (auto* w = screen.existingWindowWidget(editor)) w->cancel();
        });
    };
    input.click(*panel->controlForKeyword("TwoColorPressSimulationSpotSpotName")->button());
    driver.runStarting = nullptr;
    driver.uninstall();
    kit::NSApplication::sharedApplication().resetForTesting();
}

void BM_OneAction(benchmark::State& state) {
    withEditorOpen(
        state, [&](frontend::Screen& screen, frontend::WidgetEventInput&, kit::NSWindow& editor) {
            // The destination's colour space made CMYK, so its steppers show.
            auto* space = static_cast<kit::NSPopUpButton*>(
                editor.contentView()->viewWithIdentifier("colorSpaceButton"));
            auto* kitStepper =
                static_cast<kit::NSControl*>(editor.contentView()->viewWithIdentifier("stepperC"));
            for (kit::NSInteger i = 0;
                 space != nullptr && kitStepper != nullptr && i < space->numberOfItems(); ++i) {
                space->pickItemAtIndex(i);
                if (kitStepper->isOperable()) break;
            }
            screen.flush();
            auto* stepper = dynamic_cast<frontend::StepperWidget*>(screen.widgetOf(kitStepper));
            if (stepper == nullptr || !stepper->isVisible() || !stepper->isEnabled()) {
                state.SkipWithError("the editor's stepper does not show");
                for (auto _ : state) {
                }
                return;
            }
            bool up = true;
            for (auto _ : state) {
                QToolButton* arrow = up ? stepper->upButton() : stepper->downButton();
                QTest::mouseClick(arrow, Qt::LeftButton);
                // The changed widgets paint.
                QApplication::processEvents();
                up = !up;
            }
        });
}
BENCHMARK(BM_OneAction)->Unit(benchmark::kMicrosecond);

void BM_OneActionFloor(benchmark::State& state) {
    application();
    QWidget window;
    window.resize(680, 530);
    auto* button = new QToolButton(&window);
    button->setArrowType(Qt::UpArrow);
    button->setGeometry(10, 10, 19, 13);
    auto* field = new QLineEdit(&window);
    field->setGeometry(40, 10, 80, 22);
    int n = 0;
    QObject::connect(button, &QToolButton::clicked, field,
                     [&] { field->setText(QString::number(++n % 100) + QStringLiteral(".00")); });
    window.show();
    QApplication::processEvents();
    for (auto _ : state) {
        QTest::mouseClick(button, Qt::LeftButton);
        QApplication::processEvents();
    }
}
BENCHMARK(BM_OneActionFloor)->Unit(benchmark::kMicrosecond);

}  // namespace

int main(int argc, char** argv) {
    return bench_floor::run(
        argc, argv,
        {{"BM_WindowUp", "BM_WindowUpFloor"},
         {"BM_OneAction", "BM_OneActionFloor"},
         {"BM_WindowUpOnDisplay/real_time", "BM_WindowUpOnDisplayFloor/real_time"}});
}
