#include "kit/appkit/NSApplication.h"

#include <algorithm>
#include <exception>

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

    // Pops the session however the run ends, and gives main and key back to the windows
    // that had them (if they still exist and show), else to the run below. While an
    // exception unwinds, delegates are not told, so that nothing can throw twice.
    struct Pop {
        NSApplication& app;
        NSModalSession& session;
        NSWindow* previousMain;
        NSWindow* previousKey;
        int uncaught = std::uncaught_exceptions();
        ~Pop() {
            auto& s = app._sessions;
            s.erase(std::remove(s.begin(), s.end(), &session), s.end());
            auto usable = [this](NSWindow* w) {
                return w != nullptr && contains(app._windows, w) && w->isVisible();
            };
            NSWindow* main = usable(previousMain) ? previousMain : nullptr;
            NSWindow* key = usable(previousKey) ? previousKey : nullptr;
            if (main == nullptr && !s.empty() && usable(s.back()->window()))
                main = s.back()->window();
            if (key == nullptr) key = main;
            if (std::uncaught_exceptions() > uncaught) {
                app._mainWindow = main;
                app._keyWindow = key;
                return;
            }
            app.setKeyWindow(key);
            app.setMainWindow(main);
        }
    } pop{*this, session, previousMain, previousKey};

    _sessions.push_back(&session);
    window->makeKeyAndOrderFront(nullptr);
    driver->runModalSession(session);
    if (!session.isStopped()) {
        throw ModalRunError("the modal driver returned before the run of the window " +
                            window->description() + " was stopped");
    }
    return *session.code();
}

void NSApplication::stopModalWithCode(NSInteger code) {
    if (!_sessions.empty()) _sessions.back()->stop(code);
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
    if (old != nullptr) old->resignMainWindow();
    if (window != nullptr && _mainWindow == window) window->becomeMainWindow();
}

void NSApplication::setKeyWindow(NSWindow* window) { _keyWindow = window; }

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
    if (_keyWindow == window) _keyWindow = next;
    if (_mainWindow == window) setMainWindow(next);
}

}  // namespace kit
