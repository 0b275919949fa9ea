#pragma once

#include <QWidget>
#include <string>
#include <vector>

namespace kit {
class NSView;
}

namespace frontend {

class Screen;

// What every widget that shows a kit view is besides its Qt class: the view it shows and how
// it reads it. The view is the model: a mirror keeps no state of its own, reads everything in
// sync(), and sends what a person does to the view's user-action methods.
//
// The view is not owned. When it goes away (its end notice) the screen detaches the mirror,
// which from then on never touches it, and deletes the widget later.
class ViewMirror {
  public:
    ViewMirror(Screen& screen, kit::NSView* view, QWidget* widget);
    virtual ~ViewMirror();
    ViewMirror(const ViewMirror&) = delete;
    ViewMirror& operator=(const ViewMirror&) = delete;

    kit::NSView* kitView() const { return _view; }
    QWidget* qtWidget() const { return _widget; }
    Screen& frontScreen() const { return _screen; }

    // Reads the view's state (geometry, hidden, enabled, tool tip and the class's own) into
    // the widget. Called by the screen after a change notice.
    void sync();
    // The widget children go into (a scroll area's, a tab view's pages).
    virtual QWidget* childParent() { return _widget; }
    // The views whose widgets are children of this one, in order.
    virtual std::vector<kit::NSView*> childViews() const;
    // Puts the children's widgets in place; the default follows childViews().
    virtual void syncChildren();
    // Whether a view of this class is still shown by this kind of widget (a button whose type
    // changed needs another widget).
    virtual bool fits(const kit::NSView& view) const;

    // The view went away.
    void detach() { _view = nullptr; }

  protected:
    virtual void syncOwn() {}
    // Whether the widget's own input goes to the view: false while sync() writes to the
    // widget, so that programmatic Qt signals are never taken for a person's input.
    bool syncing() const { return _syncing; }
    // Runs a person's input on the view: exceptions are kept for the kit's run (Screen).
    template <class F>
    void input(F&& f);

  private:
    // Tells the screen of a frame that still lies outside its superview.
    void reportIfOutside();
    void syncGeometry();

    Screen& _screen;
    kit::NSView* _view;
    QWidget* _widget;
    bool _syncing = false;
    bool _reportedOutside = false;
    bool _checkingOutside = false;
};

}  // namespace frontend

#include "frontend/Screen.h"

template <class F>
void frontend::ViewMirror::input(F&& f) {
    if (_view == nullptr || _syncing) return;
    _screen.perform(std::forward<F>(f));
}
