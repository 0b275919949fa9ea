#pragma once

#include "kit/foundation/NSNotificationCenter.h"

namespace kit {

// What a window tells its delegate; the notification's object is the window.
class NSWindowDelegate {
  public:
    virtual ~NSWindowDelegate() = default;
    // Each time the window becomes main: when it is ordered front as the main window, when a
    // modal run of it starts, and again when a modal run above it ends.
    virtual void windowDidBecomeMain(const NSNotification& /*notification*/) {}
    virtual void windowDidResignMain(const NSNotification& /*notification*/) {}
};

inline constexpr const char* NSWindowDidBecomeMainNotification =
    "NSWindowDidBecomeMainNotification";

}  // namespace kit
