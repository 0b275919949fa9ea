#include "kit/appkit/NSApplication.h"

#include <algorithm>

#include "kit/appkit/NSWindow.h"
#include "kit/foundation/Exception.h"

namespace kit {

NSApplication& NSApplication::sharedApplication() {
    static NSApplication* app = new NSApplication();  // lives as long as the process
    return *app;
}

namespace {
bool contains(const std::vector<NSWindow*>& windows, const NSWindow* w) {
    return std::find(windows.begin(), windows.end(), w) != windows.end();
}
}  // namespace

NSInteger NSApplication::runModalForWindow(NSWindow* window) {
    if (window == nullptr) {
        throw NSInvalidArgumentException("-[NSApplication runModalForWindow:]: no window");
    }
    NSModalDriver* driver = _driver;
    if (driver == nullptr) {
        throw ModalRunError("no modal driver is installed to run the window " +
                            window->description());
    }

    NSWindow* previousMain = _mainWindow;
    NSWindow* previousKey = _keyWindow;
    NSModalSession session(window, static_cast<int>(_sessions.size()) + 1);
    _sessions.push_back(&session);
    try {
        window->makeKeyAndOrderFront(nullptr);
        driver->runModalSession(session);
    } catch (...) {
        // Whatever the driver or a delegate threw passes on; the run ends without telling
        // delegates, so that nothing can throw twice.
        endModalSession(session, previousMain, previousKey, false);
        throw;
    }
    if (!session.isStopped()) {
        endModalSession(session, previousMain, previousKey, false);
        throw ModalRunError("the modal driver returned before the run of the window " +
                            window->description() + " was stopped");
    }
    // The window below becomes main again here; its delegate may throw, and that passes on
    // to the caller of the run like anything else raised inside it.
    endModalSession(session, previousMain, previousKey, true);
    return *session.code();
}

void NSApplication::endModalSession(NSModalSession& session, NSWindow* previousMain,
                                    NSWindow* previousKey, bool tellDelegates) {
    _sessions.erase(std::remove(_sessions.begin(), _sessions.end(), &session), _sessions.end());
    // Main and key go back to the windows that had them, if they still exist and show, else
    // to the window of the run below.
    auto usable = [this](NSWindow* w) {
        return w != nullptr && contains(_windows, w) && w->isVisible();
    };
    NSWindow* main = usable(previousMain) ? previousMain : nullptr;
    NSWindow* key = usable(previousKey) ? previousKey : nullptr;
    if (main == nullptr && !_sessions.empty() && usable(_sessions.back()->window()))
        main = _sessions.back()->window();
    if (key == nullptr) key = main;
    if (!tellDelegates) {
        NSWindow* oldMain = _mainWindow;
        _mainWindow = main;
        setKeyWindow(key);
        if (oldMain != main) {
            if (oldMain != nullptr) oldMain->noteChanged();
            if (main != nullptr) main->noteChanged();
        }
        return;
    }
    setKeyWindow(key);
    setMainWindow(main);
}

void NSApplication::stopModalWithCode(NSInteger code) {
    if (_sessions.empty()) return;
    NSModalSession& session = *_sessions.back();
    session.stop(code);
    // A driver that runs an event loop leaves it now; one that plays steps sees the stop
    // after the step.
    if (_driver != nullptr) _driver->modalSessionDidStop(session);
}

NSWindow* NSApplication::modalWindow() const {
    return _sessions.empty() ? nullptr : _sessions.back()->window();
}

std::vector<NSWindow*> NSApplication::visibleWindows() const {
    std::vector<NSWindow*> shown;
    for (NSWindow* w : _windows) {
        if (w->isVisible()) shown.push_back(w);
    }
    return shown;
}

void NSApplication::resetForTesting() {
    _sessions.clear();
    _driver = nullptr;
    _mainWindow = nullptr;
    _keyWindow = nullptr;
}

void NSApplication::addWindow(NSWindow* window) { _windows.push_back(window); }

void NSApplication::removeWindow(NSWindow* window) {
    _windows.erase(std::remove(_windows.begin(), _windows.end(), window), _windows.end());
    if (_mainWindow == window) _mainWindow = nullptr;
    if (_keyWindow == window) _keyWindow = nullptr;
    // A session whose window goes away keeps running; the driver sees a window it cannot
    // act in and ends it.
}

void NSApplication::setMainWindow(NSWindow* window) {
    if (_mainWindow == window) return;
    NSWindow* old = _mainWindow;
    _mainWindow = window;
    if (old != nullptr) old->noteChanged();
    if (window != nullptr) window->noteChanged();
    if (old != nullptr) old->resignMainWindow();
    if (window != nullptr && _mainWindow == window) window->becomeMainWindow();
}

void NSApplication::setKeyWindow(NSWindow* window) {
    if (_keyWindow == window) return;
    NSWindow* old = _keyWindow;
    _keyWindow = window;
    // What a window draws may depend on its being key (a table's selection colour).
    if (old != nullptr && contains(_windows, old)) old->noteChanged();
    if (window != nullptr) window->noteChanged();
}

void NSApplication::windowOrderedOut(NSWindow* window) {
    // A window that leaves the screen hands main and key to the innermost modal run's window
    // that still shows.
    NSWindow* next = nullptr;
    for (auto it = _sessions.rbegin(); it != _sessions.rend(); ++it) {
        NSWindow* w = (*it)->window();
        if (w != window && contains(_windows, w) && w->isVisible()) {
            next = w;
            break;
        }
    }
    if (_keyWindow == window) setKeyWindow(next);
    if (_mainWindow == window) setMainWindow(next);
}

}  // namespace kit
