#pragma once

#include <memory>
#include <string>

#include "kit/appkit/NSGeometry.h"
#include "kit/appkit/NSView.h"
#include "kit/appkit/NSWindowDelegate.h"
#include "kit/foundation/NSObject.h"

namespace kit {

class NSButton;
class NSWindowController;

// A window: a title, a frame on the screen, a content view (owned) and a first responder.
// Windows are known to the application while they exist; visibility and main/key state are
// kept on the window.
//
// A window also carries a name (`identifier`) by which scripts find it: a nib gives its
// window the nib's name unless the nib names it otherwise; alert panels are "NSAlertPanel".
class NSWindow : public NSObject {
  public:
    // The content rectangle on the screen; the frame adds no title bar here (frame and
    // content rectangle are the same).
    explicit NSWindow(NSRect contentRect = NSMakeRect(0, 0, 480, 360));
    ~NSWindow() override;

    // The screen every window lives on.
    static NSRect mainScreenFrame() { return NSMakeRect(0, 0, 1440, 900); }

    const std::string& title() const { return _title; }
    void setTitle(const std::string& title) {
        _title = title;
        noteChanged();
    }
    const std::string& identifier() const { return _identifier; }
    void setIdentifier(const std::string& identifier) { _identifier = identifier; }
    // "title" [identifier], for messages.
    std::string description() const;

    const NSRect& frame() const { return _frame; }
    // The content view follows the frame's size. display and animate change nothing headless.
    void setFrame(const NSRect& frame, bool display, bool animate = false);
    void setFrameOrigin(const NSPoint& origin);
    // Puts the window in the middle of the screen horizontally and somewhat above the middle
    // vertically (a third of the free space above, two thirds below).
    void center();

    NSView* contentView() const { return _contentView.get(); }
    // Takes ownership; the earlier content view is released. Its frame becomes the content
    // rectangle (origin 0, 0).
    NSView* setContentView(std::unique_ptr<NSView> view);

    // First responder. A view that accepts it becomes first responder; nullptr makes the
    // window itself first responder. Either way the earlier first responder resigns first:
    // a text field being edited ends editing and commits the edited text. False when the
    // earlier responder refuses or the view does not accept.
    bool makeFirstResponder(NSView* responder);
    NSView* firstResponder() const { return _firstResponder; }
    NSView* initialFirstResponder() const { return _initialFirstResponder; }
    void setInitialFirstResponder(NSView* view) { _initialFirstResponder = view; }

    // The default button (key equivalent Return), if any shown and enabled.
    NSButton* defaultButton() const;
    // The cancel button (key equivalent Escape), if any shown and enabled.
    NSButton* cancelButton() const;

    // Visibility and ordering.
    bool isVisible() const { return _visible; }
    void orderOut(NSObject* sender = nullptr);
    void orderFront(NSObject* sender = nullptr);
    // Shows the window and makes it key and main.
    void makeKeyAndOrderFront(NSObject* sender = nullptr);
    void makeMainWindow();
    void makeKeyWindow();
    bool isMainWindow() const;
    bool isKeyWindow() const;
    // Counted each time the window becomes main (tests read it alongside the delegate).
    int becameMainCount() const { return _becameMainCount; }

    NSWindowDelegate* delegate() const { return _delegate; }
    void setDelegate(NSWindowDelegate* delegate) { _delegate = delegate; }

    NSWindowController* windowController() const { return _windowController; }
    void setWindowController(NSWindowController* wc) { _windowController = wc; }

    // Convenience: the content view's viewWithTag.
    NSView* viewWithTag(NSInteger tag) const;

    bool releasedWhenClosed() const { return false; }

    // Tells the registered change observers (a front end) that something of the window a
    // person could see changed.
    void noteChanged();

  private:
    friend class NSApplication;
    // Called by the application as main status comes and goes.
    void becomeMainWindow();
    void resignMainWindow();
    // A view below this window is going away: forget it as a responder.
    friend class NSView;
    void viewWillDisappear(const NSView* view);

    std::string _title;
    std::string _identifier;
    NSRect _frame;
    std::unique_ptr<NSView> _contentView;
    NSView* _firstResponder = nullptr;
    NSView* _initialFirstResponder = nullptr;
    bool _visible = false;
    int _becameMainCount = 0;
    NSWindowDelegate* _delegate = nullptr;
    NSWindowController* _windowController = nullptr;
};

}  // namespace kit
