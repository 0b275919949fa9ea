#pragma once

#include <QSocketNotifier>
#include <csignal>
#include <functional>
#include <memory>

namespace frontend {

// Quitting from outside (an interrupt, a terminate signal) as a request that the event loop
// answers, so that the open dialogs end through their own Cancel: the signal handler only
// writes a byte to a pipe, and `requested` is called from whichever event loop runs (a
// dialog's nested one included). What the signals did before comes back when this goes.
// One at a time.
class QuitSignals {
  public:
    explicit QuitSignals(std::function<void()> requested);
    ~QuitSignals();
    QuitSignals(const QuitSignals&) = delete;
    QuitSignals& operator=(const QuitSignals&) = delete;

    // The last signal that asked to quit (SIGINT, SIGTERM), 0 when none did. A program that
    // ends the way a signal would raises it again once this is gone.
    int received() const { return _received; }

  private:
    int _received = 0;
    std::function<void()> _requested;
    std::unique_ptr<QSocketNotifier> _notifier;
    struct sigaction _interruptBefore {};
    struct sigaction _terminateBefore {};
};

}  // namespace frontend
