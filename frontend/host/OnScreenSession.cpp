#include "frontend/host/OnScreenSession.h"

#include <QTimer>

#include "frontend/EventLoopDriver.h"
#include "frontend/Screen.h"
#include "kit/appkit/NSApplication.h"
#include "sessions/PanelSession.h"

namespace frontend {

namespace {
int modalDepth() {
    return static_cast<int>(kit::NSApplication::sharedApplication().modalSessions().size());
}

// The innermost run has been stopped and its loop is on its way out: nothing more plays in it.
bool innermostStopped() {
    const auto& sessions = kit::NSApplication::sharedApplication().modalSessions();
    return !sessions.empty() && sessions.back()->isStopped();
}
}  // namespace

OnScreenSession::OnScreenSession(Screen& screen, EventLoopDriver& driver,
                                 host::PanelSession& session)
    : _screen(screen), _driver(driver), _session(session) {
    _driver.runStarting = [this] { schedule(); };
}

void OnScreenSession::start() { schedule(); }

void OnScreenSession::schedule() {
    if (innermostStopped() || _screen.hasFailure()) return;
    int depth = modalDepth();
    QTimer::singleShot(0, this, [this, depth] { step(depth); });
}

void OnScreenSession::step(int depth) {
    // A turn meant for another run (one that has ended, or one a line opened since) is dropped.
    if (depth != modalDepth() || innermostStopped() || _screen.hasFailure()) return;
    _screen.flush();
    if (beforeLine) beforeLine();
    if (!_session.hasNextLine()) {
        _screen.perform([this] { _session.finish(); });
        if (!_screen.hasFailure() && finished) finished();
        return;
    }
    _screen.perform([this] { _session.playNextLine(); });
    // The line is over (any dialog it opened has closed again): the next one plays here.
    schedule();
}

}  // namespace frontend
