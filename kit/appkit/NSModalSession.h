#pragma once

#include <optional>

#include "kit/appkit/AppKitTypes.h"

namespace kit {

class NSWindow;

// One application-modal run: its window and, once stopModalWithCode ended it, the code.
class NSModalSession {
  public:
    explicit NSModalSession(NSWindow* window, int depth) : _window(window), _depth(depth) {}

    NSWindow* window() const { return _window; }
    // 1 for the outermost run, 2 for a run inside it, and so on.
    int depth() const { return _depth; }
    bool isStopped() const { return _code.has_value(); }
    std::optional<NSInteger> code() const { return _code; }
    void stop(NSInteger code) { _code = code; }

  private:
    NSWindow* _window;
    int _depth;
    std::optional<NSInteger> _code;
};

// What runs a modal session: it plays the user's actions until the session is stopped, then
// returns. A nested run is the driver called again from inside an action. A test installs a
// scripted user; a front end installs a real event loop. A driver that cannot go on throws.
class NSModalDriver {
  public:
    virtual ~NSModalDriver() = default;
    virtual void runModalSession(NSModalSession& session) = 0;
};

}  // namespace kit
