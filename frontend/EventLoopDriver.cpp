#include "frontend/EventLoopDriver.h"

#include <QTimer>

#include "frontend/Screen.h"
#include "frontend/WindowWidget.h"
#include "kit/appkit/NSApplication.h"
#include "kit/appkit/NSModalSession.h"
#include "kit/appkit/NSWindow.h"

namespace frontend {

namespace {
// How long quitting waits for a dialog's Cancel to end its run, in milliseconds.
constexpr int kCancelWait = 150;
}  // namespace

EventLoopDriver::EventLoopDriver(Screen& screen) : _screen(screen) {
    _screen.failed = [this] {
        // The innermost run leaves its loop and raises what was kept.
        if (!_runs.empty()) {
            _runs.back().loop->quit();
        } else if (failedOutsideRuns) {
            failedOutsideRuns();
        }
    };
}

EventLoopDriver::~EventLoopDriver() {
    uninstall();
    _screen.failed = nullptr;
}

void EventLoopDriver::install() {
    if (_installed) return;
    _previous = kit::NSApplication::sharedApplication().modalDriver();
    kit::NSApplication::sharedApplication().setModalDriver(this);
    _installed = true;
}

void EventLoopDriver::uninstall() {
    if (!_installed) return;
    // Puts the earlier driver back only while this one is still current; a driver set later stays
    // in place.
    if (kit::NSApplication::sharedApplication().modalDriver() == this)
        kit::NSApplication::sharedApplication().setModalDriver(_previous);
    _installed = false;
}

void EventLoopDriver::runModalSession(kit::NSModalSession& session) {
    WindowWidget* widget = _screen.windowWidget(*session.window());
    _screen.flush();
    widget->showForRun();
    widget->raise();
    widget->activateWindow();
    widget->focusFirstField();
    QEventLoop loop;
    _runs.push_back(Run{&session, &loop});
    if (_quitting) QTimer::singleShot(0, &loop, [this] { cancelInnermost(); });
    if (runStarting) runStarting();
    // An earlier failure (raised as the run began) ends it at once.
    if (!session.isStopped() && !_screen.hasFailure()) loop.exec();
    _runs.pop_back();
    if (std::exception_ptr failure = _screen.takeFailure()) {
        std::rethrow_exception(failure);
    }
    if (_quitting) QTimer::singleShot(0, [this] { cancelInnermost(); });
    // A run whose window went out while a run inside it was on has nothing left to answer.
    if (!_runs.empty())
        QTimer::singleShot(0, _runs.back().loop, [this] { endRunsWithoutWindow(); });
}

void EventLoopDriver::endRunsWithoutWindow() {
    if (_runs.empty()) return;
    Run& run = _runs.back();
    if (run.session->isStopped() || run.session->window()->isVisible()) return;
    _screen.perform([] { kit::NSApplication::sharedApplication().abortModal(); });
}

void EventLoopDriver::modalSessionDidStop(kit::NSModalSession& session) {
    for (Run& run : _runs) {
        if (run.session == &session) run.loop->quit();
    }
}

void EventLoopDriver::quit(std::function<void()> finished) {
    _finished = std::move(finished);
    _quitting = true;
    QTimer::singleShot(0, [this] { cancelInnermost(); });
}

void EventLoopDriver::cancelInnermost() {
    if (!_quitting) return;
    if (_runs.empty()) {
        _quitting = false;
        if (_finished) {
            auto finished = std::move(_finished);
            _finished = nullptr;
            finished();
        }
        return;
    }
    Run& run = _runs.back();
    if (run.session->isStopped()) return;  // its loop is on its way out
    WindowWidget* widget = _screen.existingWindowWidget(run.session->window());
    // A window that does not show has no Cancel a person could press.
    if (widget == nullptr || !run.session->window()->isVisible() || !widget->cancel()) {
        _screen.perform([] { kit::NSApplication::sharedApplication().abortModal(); });
        return;
    }
    // A Cancel that did not end its run (a dialog that stays open for its own reasons) is not
    // waited for longer than a moment: quitting ends the program within a second.
    kit::NSModalSession* session = run.session;
    QTimer::singleShot(kCancelWait, run.loop, [this, session] {
        if (!_quitting || _runs.empty() || _runs.back().session != session || session->isStopped())
            return;
        _screen.perform([] { kit::NSApplication::sharedApplication().abortModal(); });
    });
}

}  // namespace frontend
