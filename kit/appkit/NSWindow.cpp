#include "kit/appkit/NSWindow.h"

#include "kit/appkit/ChangeObserver.h"
#include "kit/appkit/NSApplication.h"
#include "kit/appkit/NSButton.h"

namespace kit {

NSWindow::NSWindow(NSRect contentRect)
    : _frame(contentRect),
      _contentView(std::make_unique<NSView>(NSRect{NSPoint{}, contentRect.size})) {
    _contentView->_window = this;
    NSApplication::sharedApplication().addWindow(this);
}

NSWindow::~NSWindow() {
    ChangeObserver::noteWindowWillDeallocate(*this);
    NSApplication::sharedApplication().removeWindow(this);
    _firstResponder = nullptr;
    _initialFirstResponder = nullptr;
    if (_contentView) {
        // Unlinked first, so the views' destructors find no window and do not call back into one
        // that is being destroyed.
        _contentView->_window = nullptr;
        _contentView.reset();
    }
}

std::string NSWindow::description() const {
    std::string d = "\"" + _title + "\"";
    if (!_identifier.empty()) d += " [" + _identifier + "]";
    return d;
}

void NSWindow::setFrame(const NSRect& frame, bool /*display*/, bool /*animate*/) {
    _frame = frame;
    if (_contentView) _contentView->setFrame(NSRect{NSPoint{}, frame.size});
    noteChanged();
}

void NSWindow::noteChanged() { ChangeObserver::noteWindowChanged(*this); }

void NSWindow::setFrameOrigin(const NSPoint& origin) {
    NSRect f = _frame;
    f.origin = origin;
    setFrame(f, false);
}

void NSWindow::center() {
    NSRect screen = mainScreenFrame();
    CGFloat freeX = screen.size.width - _frame.size.width;
    CGFloat freeY = screen.size.height - _frame.size.height;
    // With 600 of free height the window sits 400 from the screen's origin and 200 is left beyond
    // it; the free width is split evenly.
    setFrameOrigin(NSMakePoint(screen.origin.x + freeX / 2, screen.origin.y + freeY * 2 / 3));
}

NSView* NSWindow::setContentView(std::unique_ptr<NSView> view) {
    if (_contentView) {
        // The assignment below destroys the old view, so pointers into its tree are dropped and
        // its window link is cut beforehand.
        viewWillDisappear(_contentView.get());
        _contentView->_window = nullptr;
    }
    _contentView = std::move(view);
    if (_contentView) {
        _contentView->_window = this;
        _contentView->setFrame(NSRect{NSPoint{}, _frame.size});
    }
    noteChanged();
    return _contentView.get();
}

bool NSWindow::makeFirstResponder(NSView* responder) {
    if (responder == _firstResponder) return true;
    // The old responder may refuse, and then it keeps its place. Once it has resigned, a refusal
    // by the new one also answers false but leaves the window without a first responder.
    if (_firstResponder != nullptr && !_firstResponder->resignFirstResponder()) return false;
    _firstResponder = nullptr;
    noteChanged();
    if (responder == nullptr) return true;
    if (responder->window() != this || !responder->acceptsFirstResponder() ||
        !responder->becomeFirstResponder()) {
        return false;
    }
    _firstResponder = responder;
    noteChanged();
    return true;
}

namespace {
NSButton* findButtonWithKey(NSView* view, const std::string& key) {
    // A hidden view keeps its whole subtree out of the search; a disabled button is passed over
    // and the search goes on.
    if (view == nullptr || view->isHidden()) return nullptr;
    if (auto* b = dynamic_cast<NSButton*>(view);
        b != nullptr && b->keyEquivalent() == key && b->isEnabled()) {
        return b;
    }
    for (NSView* sub : view->subviews()) {
        if (NSButton* b = findButtonWithKey(sub, key)) return b;
    }
    return nullptr;
}
}  // namespace

NSButton* NSWindow::defaultButton() const { return findButtonWithKey(_contentView.get(), "\r"); }

NSButton* NSWindow::cancelButton() const { return findButtonWithKey(_contentView.get(), "\x1b"); }

void NSWindow::orderOut(NSObject* /*sender*/) {
    if (!_visible) return;
    // Resigning ends a text field's editing, so any end-editing action goes out before the
    // application hears that the window is gone. A refusal does not stop the ordering out.
    if (_firstResponder != nullptr) makeFirstResponder(nullptr);
    _visible = false;
    noteChanged();
    NSApplication::sharedApplication().windowOrderedOut(this);
}

void NSWindow::orderFront(NSObject* /*sender*/) {
    if (_visible) return;
    _visible = true;
    noteChanged();
}

void NSWindow::makeKeyAndOrderFront(NSObject* sender) {
    orderFront(sender);
    makeKeyWindow();
    makeMainWindow();
}

void NSWindow::makeMainWindow() { NSApplication::sharedApplication().setMainWindow(this); }

void NSWindow::makeKeyWindow() { NSApplication::sharedApplication().setKeyWindow(this); }

bool NSWindow::isMainWindow() const {
    return NSApplication::sharedApplication().mainWindow() == this;
}

bool NSWindow::isKeyWindow() const {
    return NSApplication::sharedApplication().keyWindow() == this;
}

NSView* NSWindow::viewWithTag(NSInteger tag) const {
    return _contentView ? _contentView->viewWithTag(tag) : nullptr;
}

void NSWindow::becomeMainWindow() {
    ++_becameMainCount;
    if (_delegate != nullptr) {
        _delegate->windowDidBecomeMain(
            NSNotification(NSWindowDidBecomeMainNotification, this, std::nullopt));
    }
}

void NSWindow::resignMainWindow() {
    if (_delegate != nullptr) {
        _delegate->windowDidResignMain(
            NSNotification("NSWindowDidResignMainNotification", this, std::nullopt));
    }
}

void NSWindow::viewWillDisappear(const NSView* view) {
    // Cleared without asking resignFirstResponder, so a text field taken out of the window sends
    // no end-editing action from here. The test also matches the view itself.
    if (_firstResponder != nullptr && _firstResponder->isDescendantOf(view)) {
        _firstResponder = nullptr;
    }
    if (_initialFirstResponder != nullptr && _initialFirstResponder->isDescendantOf(view)) {
        _initialFirstResponder = nullptr;
    }
}

}  // namespace kit
