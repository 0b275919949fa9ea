#pragma once

#include <QEventLoop>
#include <functional>
#include <vector>

#include "kit/appkit/NSModalDriver.h"

namespace frontend {

class Screen;

// The kit's modal runs as nested Qt event loops. A run shows its window's widget application
// modal and runs a QEventLoop until the kit stops the session (modalSessionDidStop quits that
// loop). What the kit raises inside a person's input is kept by the screen; the innermost run
// then leaves its loop and raises it, so it reaches the kit's run as a driver's exception.
//
// Quitting (quit()) ends every open run through its cancel path, innermost first, each once
// the run inside it has returned, so that every dialog puts back what it should; the last
// step is `finished`. A run whose window no longer shows is aborted (nothing is left to answer
// it), and so is one whose Cancel did not end it at once.
class EventLoopDriver : public kit::NSModalDriver {
  public:
    explicit EventLoopDriver(Screen& screen);
    ~EventLoopDriver() override;
    EventLoopDriver(const EventLoopDriver&) = delete;
    EventLoopDriver& operator=(const EventLoopDriver&) = delete;

    // Installs this as the application's modal driver, and undoes it.
    void install();
    void uninstall();

    void runModalSession(kit::NSModalSession& session) override;
    void modalSessionDidStop(kit::NSModalSession& session) override;

    int depth() const { return static_cast<int>(_runs.size()); }
    // Cancels the open runs, then calls `finished` (once no run is left).
    void quit(std::function<void()> finished);
    bool isQuitting() const { return _quitting; }
    // Told as a run's loop is about to start (a player schedules the lines of the dialog).
    std::function<void()> runStarting;
    // Told when the kit raised something while no run is open (the program's own loop).
    std::function<void()> failedOutsideRuns;

  private:
    struct Run {
        kit::NSModalSession* session;
        QEventLoop* loop;
    };
    void cancelInnermost();
    void endRunsWithoutWindow();

    Screen& _screen;
    std::vector<Run> _runs;
    kit::NSModalDriver* _previous = nullptr;
    bool _installed = false;
    bool _quitting = false;
    std::function<void()> _finished;
};

}  // namespace frontend
