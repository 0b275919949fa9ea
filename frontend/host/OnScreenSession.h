#pragma once

#include <QObject>
#include <functional>

namespace host {
class PanelSession;
}

namespace frontend {

class EventLoopDriver;
class Screen;

// Plays a session's lines through the windows, one line per turn of the event loop that is
// running: the print panel's, or a dialog's nested one. A line that opens a dialog plays on
// only when the dialog has closed; the lines in between play in the dialog's loop. Before
// each line (and at the end) `beforeLine` is told, to take pictures of what shows.
//
// A line that fails is kept by the screen, which ends the runs it is inside; the end of the
// lines is `finished`, or a failure kept.
class OnScreenSession : public QObject {
  public:
    OnScreenSession(Screen& screen, EventLoopDriver& driver, host::PanelSession& session);

    void start();
    std::function<void()> beforeLine;
    std::function<void()> finished;

  private:
    void schedule();
    void step(int depth);

    Screen& _screen;
    EventLoopDriver& _driver;
    host::PanelSession& _session;
};

}  // namespace frontend
