#pragma once

#include <optional>

#include "kit/appkit/AppKitTypes.h"
#include "kit/appkit/NSModalDriver.h"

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

}  // namespace kit
