#pragma once

namespace kit {

class NSModalSession;

// What runs a modal session: it plays the user's actions until the session is stopped, then
// returns. A nested run is the driver called again from inside an action. A test installs a
// scripted user; a front end installs a real event loop. A driver that cannot go on throws.
class NSModalDriver {
  public:
    virtual ~NSModalDriver() = default;
    virtual void runModalSession(NSModalSession& session) = 0;
    // Told as stopModalWithCode ends a session (the innermost), before the action that
    // stopped it returns: a driver that runs an event loop leaves it here. The session's code
    // is already set.
    virtual void modalSessionDidStop(NSModalSession& /*session*/) {}
};

}  // namespace kit
