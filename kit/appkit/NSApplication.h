#pragma once

#include <string>
#include <vector>

#include "kit/appkit/AppKitTypes.h"
#include "kit/appkit/ModalRunError.h"
#include "kit/appkit/NSModalSession.h"
#include "kit/foundation/NSObject.h"

namespace kit {

class NSWindow;

// The one application object of the process. It knows the windows, which one is main and key,
// and the stack of modal runs.
class NSApplication : public NSObject {
  public:
    static NSApplication& sharedApplication();

    // Shows the window, makes it key and main, and runs it modally: pushes a session and hands
    // it to the modal driver, which returns once stopModalWithCode ended the session. Answers
    // that code. The window stays on screen (the caller orders it out). When the run ends, the
    // window that was main before it becomes main again. ModalRunError without a driver or
    // when the driver returns early; whatever the driver throws passes on, as does what the
    // delegate of the window that becomes main again throws, and the session is popped either
    // way.
    NSInteger runModalForWindow(NSWindow* window);
    // Ends the innermost modal run with the code; nothing when no run is going on.
    void stopModalWithCode(NSInteger code);
    void stopModal() { stopModalWithCode(NSModalResponseStop); }
    void abortModal() { stopModalWithCode(NSModalResponseAbort); }

    // The window of the innermost modal run, or nullptr.
    NSWindow* modalWindow() const;
    const std::vector<NSModalSession*>& modalSessions() const { return _sessions; }

    // Not owned; nullptr uninstalls.
    void setModalDriver(NSModalDriver* driver) { _driver = driver; }
    NSModalDriver* modalDriver() const { return _driver; }

    NSWindow* mainWindow() const { return _mainWindow; }
    NSWindow* keyWindow() const { return _keyWindow; }
    // The windows that exist, in order of creation; visibleWindows only those on screen.
    const std::vector<NSWindow*>& windows() const { return _windows; }
    std::vector<NSWindow*> visibleWindows() const;

    // Tests only: forget the modal runs, the driver and main/key state (windows stay known
    // while they exist).
    void resetForTesting();

  private:
    NSApplication() = default;
    friend class NSWindow;
    void addWindow(NSWindow* window);
    void removeWindow(NSWindow* window);
    void setMainWindow(NSWindow* window);
    void setKeyWindow(NSWindow* window);
    void windowOrderedOut(NSWindow* window);
    // Pops the session and gives main and key back; delegates hear of it only when told to.
    void endModalSession(NSModalSession& session, NSWindow* previousMain, NSWindow* previousKey,
                         bool tellDelegates);

    std::vector<NSWindow*> _windows;
    std::vector<NSModalSession*> _sessions;
    NSModalDriver* _driver = nullptr;
    NSWindow* _mainWindow = nullptr;
    NSWindow* _keyWindow = nullptr;
};

}  // namespace kit
