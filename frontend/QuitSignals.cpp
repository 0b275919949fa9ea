/*
 * Carries SIGINT and SIGTERM into the event loop: the handler writes the signal's number to a
 * process-wide pipe, and a notifier on its read end stores the number and calls the callback.
 */
#include "frontend/QuitSignals.h"

#include <fcntl.h>
#include <unistd.h>

namespace frontend {

namespace {
int gPipe[2] = {-1, -1};
void quitSignal(int signal) {
    const auto byte = static_cast<unsigned char>(signal);
    if (gPipe[1] >= 0) (void)!::write(gPipe[1], &byte, 1);
}
}  // namespace

QuitSignals::QuitSignals(std::function<void()> requested) : _requested(std::move(requested)) {
    ::sigaction(SIGINT, nullptr, &_interruptBefore);
    ::sigaction(SIGTERM, nullptr, &_terminateBefore);
    // Made once and reused by later instances. Non-blocking, so the handler cannot hang on a full
    // pipe nor the read loop on an empty one.
    if (gPipe[0] < 0 && ::pipe2(gPipe, O_CLOEXEC | O_NONBLOCK) != 0) gPipe[0] = gPipe[1] = -1;
    if (gPipe[0] < 0) return;
    _notifier = std::make_unique<QSocketNotifier>(gPipe[0], QSocketNotifier::Read);
    QObject::connect(_notifier.get(), &QSocketNotifier::activated, [this] {
        unsigned char drained[16];
        ssize_t n = 0;
        // Signals that pile up make one request, and the last byte read wins.
        while ((n = ::read(gPipe[0], drained, sizeof drained)) > 0)
            _received = static_cast<unsigned char>(drained[n - 1]);
        if (_requested) _requested();
    });
    struct sigaction action {};
    action.sa_handler = quitSignal;
    sigemptyset(&action.sa_mask);
    ::sigaction(SIGINT, &action, nullptr);
    ::sigaction(SIGTERM, &action, nullptr);
}

QuitSignals::~QuitSignals() {
    ::sigaction(SIGINT, &_interruptBefore, nullptr);
    ::sigaction(SIGTERM, &_terminateBefore, nullptr);
}

}  // namespace frontend
