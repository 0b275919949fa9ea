/*
 * Keeps a window and the other top-level objects of its nib alive, and ties window and controller
 * together. The two init calls choose a nib by name or by path, load it at once and hand a good
 * result to adoptNibObjects, which takes the objects over, settles which window is the
 * controller's and then calls windowDidLoad. A failed load leaves its message in the load error.
 * showWindow and close do nothing without a window.
 */
#include "kit/appkit/NSWindowController.h"

#include "kit/appkit/NSWindow.h"
#include "kit/appkit/NibLoader.h"

namespace kit {

NSWindowController::NSWindowController() = default;

NSWindowController::NSWindowController(std::unique_ptr<NSWindow> window) {
    if (window) {
        // The bare pointer is taken first, as the move below leaves the parameter null.
        _window = window.get();
        _window->setWindowController(this);
        _nibObjects.push_back(std::move(window));
    }
}

NSWindowController::~NSWindowController() {
    // The window outlet may point at a window someone else holds (a nib loaded by hand with
    // this controller as owner); only a window the controller keeps is told, and only while
    // it still names this controller.
    for (const auto& o : _nibObjects) {
        if (dynamic_cast<NSWindow*>(o.get()) == _window && _window->windowController() == this) {
            _window->setWindowController(nullptr);
        }
    }
    _window = nullptr;
    // Later objects may point at earlier ones; release them last-first.
    while (!_nibObjects.empty()) _nibObjects.pop_back();
}

bool NSWindowController::initWithWindowNibName(const std::string& nibName, NSObject* owner,
                                               const NSBundle& bundle) {
    _nibName = nibName;
    _owner = owner != nullptr ? owner : this;
    // With the controller as owner, the load itself may set _window through the "window" outlet.
    NibLoadResult result = loadNibNamed(bundle, nibName, _owner);
    if (!result) {
        _loadError = result.error();
        return false;
    }
    adoptNibObjects(result);
    return true;
}

bool NSWindowController::initWithWindowNibPath(const std::string& nibPath, NSObject* owner) {
    _nibName = nibNameOfFile(nibPath);
    _owner = owner != nullptr ? owner : this;
    NibLoadResult result = loadNibFile(nibPath, _owner);
    if (!result) {
        _loadError = result.error();
        return false;
    }
    adoptNibObjects(result);
    return true;
}

void NSWindowController::adoptNibObjects(NibLoadResult& result) {
    _loadError.clear();
    _connectedOutlets = result.connectedOutlets();
    _connectedActions = result.connectedActions();
    for (auto& o : result.takeTopLevelObjects()) _nibObjects.push_back(std::move(o));
    // Still null means that no outlet set it. One top-level window is then taken; with none or
    // with two the choice is open and _window stays null.
    if (_window == nullptr) {
        NSWindow* only = nullptr;
        int windows = 0;
        for (const auto& o : _nibObjects) {
            if (auto* w = dynamic_cast<NSWindow*>(o.get())) {
                only = w;
                ++windows;
            }
        }
        if (windows == 1) _window = only;
    }
    if (_window != nullptr) _window->setWindowController(this);
    // Comes last, so an override already finds the window and the connected names in place.
    windowDidLoad();
}

void NSWindowController::showWindow(NSObject* sender) {
    if (_window != nullptr) _window->makeKeyAndOrderFront(sender);
}

void NSWindowController::close() {
    if (_window != nullptr) _window->orderOut(nullptr);
}

const NibConnections& NSWindowController::nibConnections() const {
    return windowControllerConnections();
}

const NibConnections& NSWindowController::windowControllerConnections() {
    // _window is private, so a subclass gets this outlet by including the table.
    static const NibConnections table =
        NibConnections().outlet("window", &NSWindowController::_window);
    return table;
}

}  // namespace kit
