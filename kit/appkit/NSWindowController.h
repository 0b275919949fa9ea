#pragma once

#include <memory>
#include <set>
#include <string>
#include <vector>

#include "kit/appkit/NibConnections.h"
#include "kit/foundation/NSBundle.h"
#include "kit/foundation/NSObject.h"

namespace kit {

class NSWindow;
class NibLoadResult;

// Owns a window loaded from a nib. The controller keeps the nib's top-level objects, so the
// window and everything in it live as long as the controller.
//
// A subclass declares its own outlets and actions and includes the controller's ("window"):
//     static const NibConnections t = NibConnections()
//         .include(NSWindowController::windowControllerConnections())
//         .outlet("_okButton", &MyController::_okButton);
class NSWindowController : public NSObject, public NibOwner {
  public:
    NSWindowController();
    // A controller of a window made in code (owned).
    explicit NSWindowController(std::unique_ptr<NSWindow> window);
    ~NSWindowController() override;

    // Loads the nib `<nibName>.nib` of the bundle now, with the owner (usually the controller
    // itself; nullptr means the controller). The platform loads on the first `window`; here
    // the load happens at once so that a failure shows at once. False on failure: loadError
    // names the file and the element, and the controller has no window. When the nib's
    // "window" outlet is not connected and the nib has exactly one top-level window, that
    // window is the controller's.
    bool initWithWindowNibName(const std::string& nibName, NSObject* owner, const NSBundle& bundle);
    bool initWithWindowNibPath(const std::string& nibPath, NSObject* owner);

    const std::string& windowNibName() const { return _nibName; }
    NSObject* owner() const { return _owner; }
    const std::string& loadError() const { return _loadError; }
    bool isWindowLoaded() const { return _window != nullptr; }
    // The owner's outlets and actions the nib connected (empty before a load).
    const std::set<std::string>& connectedOutlets() const { return _connectedOutlets; }
    const std::set<std::string>& connectedActions() const { return _connectedActions; }

    NSWindow* window() const { return _window; }
    // Shows the window (makeKeyAndOrderFront).
    void showWindow(NSObject* sender = nullptr);
    void close();

    // Declares the outlet "window".
    const NibConnections& nibConnections() const override;
    static const NibConnections& windowControllerConnections();

    // Called once the nib has loaded (owner's awakeFromNib comes first); does nothing.
    virtual void windowDidLoad() {}

  private:
    void adoptNibObjects(NibLoadResult& result);

    std::string _nibName;
    NSObject* _owner = nullptr;
    std::string _loadError;
    NSWindow* _window = nullptr;
    std::vector<std::unique_ptr<NSObject>> _nibObjects;
    std::set<std::string> _connectedOutlets;
    std::set<std::string> _connectedActions;
};

}  // namespace kit
