#pragma once

namespace kit {

class NSView;
class NSWindow;

// Told of every change a person could see on a view or a window, and of their end. The kit
// itself never listens: a front end that shows the kit's objects on a screen registers one
// and follows the objects through these notices. Headless, nobody is registered and a notice
// costs one check.
//
// A notice is sent after the change (the object's state is already the new one) and may come
// from deep inside a setter, a user action or a destructor: an observer only takes note (marks
// what to show again) and never calls back into the object from the notice itself. The end of
// an object is told at the start of its destructor, once the object is no longer usable as
// what it was: an observer forgets the object and must not call it.
class ChangeObserver {
  public:
    virtual ~ChangeObserver();

    // Something the view shows (a title, a value, a state, its frame, hidden, enabled, items,
    // rows, selection) changed.
    virtual void viewDidChange(NSView& view) = 0;
    // The views shown inside it changed: added, removed, a tab view's page, a scroll view's
    // document view.
    virtual void subviewsDidChange(NSView& view) = 0;
    virtual void viewWillDeallocate(NSView& view) = 0;
    // Its title, frame, content view, visibility, first responder, or main or key state.
    virtual void windowDidChange(NSWindow& window) = 0;
    virtual void windowWillDeallocate(NSWindow& window) = 0;

    // Observers are not owned; an observer removes itself before it goes away.
    static void addObserver(ChangeObserver* observer);
    static void removeObserver(ChangeObserver* observer);
    static bool hasObservers();

    // Sent by the kit's objects (and by views of other libraries that keep state of their own).
    static void noteViewChanged(NSView& view);
    static void noteSubviewsChanged(NSView& view);
    static void noteViewWillDeallocate(NSView& view);
    static void noteWindowChanged(NSWindow& window);
    static void noteWindowWillDeallocate(NSWindow& window);
};

}  // namespace kit
