#pragma once

#include <QObject>
#include <QPointer>
#include <exception>
#include <functional>
#include <map>
#include <set>
#include <string>
#include <vector>

#include "kit/appkit/ChangeObserver.h"

#include <QWidget>

namespace kit {
class NSView;
class NSWindow;
}  // namespace kit

namespace frontend {

class ViewMirror;
class WindowWidget;

// The kit's windows and views on the screen. The screen makes a widget for each kit window and
// view that shows, follows the kit's change and end notices, and shows each change once the
// action that made it is over (flush). Widgets keep no state: whatever they show is read from
// the kit, and whatever a person does goes to the kit's user-action methods.
//
// One screen at a time listens to the kit (the notices are process-wide).
class Screen : public QObject, public kit::ChangeObserver {
  public:
    Screen();
    ~Screen() override;
    Screen(const Screen&) = delete;
    Screen& operator=(const Screen&) = delete;

    // The top-level widget that shows a kit window, made on the first call; it shows while the
    // window does.
    WindowWidget* windowWidget(kit::NSWindow& window);
    // The widget shown for a window, or nullptr.
    WindowWidget* existingWindowWidget(const kit::NSWindow* window) const;
    // A widget that shows the view and everything under it, as a child of `parent` (nullptr:
    // a top-level widget the caller places). For showing a kit view inside another dialog.
    QWidget* viewWidget(kit::NSView& view, QWidget* parent);
    // The window a kit window belongs to on the desktop: the window of the modal run below
    // its own, else Qt's modal dialog that runs (the print dialog a tab is in), else the
    // program's own window (setOwnerWindow), else the active window. nullptr: none.
    QWidget* ownerOf(const kit::NSWindow& window) const;
    // The program's main window, owner of the kit windows opened from it (the print panel).
    void setOwnerWindow(QWidget* window) { _ownerWindow = window; }
    // Every kit window that shows gets a widget (on by default).
    void setFollowsWindows(bool follow) { _followsWindows = follow; }

    ViewMirror* mirrorOf(const kit::NSView* view) const;
    QWidget* widgetOf(const kit::NSView* view) const;
    static kit::NSView* viewOf(const QWidget* widget);

    // Shows every change noted so far; also run from the event loop after each notice.
    void flush();
    bool hasPendingChanges() const;

    // A widget for view classes of other libraries: answers nullptr for a view it does not
    // know. Tried before the kit's own classes, the last added first.
    using Factory = std::function<ViewMirror*(kit::NSView& view, Screen& screen, QWidget* parent)>;
    void addFactory(Factory factory);

    // Runs a person's input on the kit. Qt cannot carry an exception through its event loop,
    // so one that the kit raises here is kept and `failed` is told (a modal run leaves its loop
    // and raises it where the kit's run expects it).
    template <class F>
    void perform(F&& f) {
        try {
            f();
        } catch (...) {
            keepFailure(std::current_exception());
        }
        flush();
    }
    bool hasFailure() const { return static_cast<bool>(_failure); }
    // The kept failure, cleared.
    std::exception_ptr takeFailure();
    void keepFailure(std::exception_ptr failure);
    std::function<void()> failed;

    // What a person's closing of a window that runs no modal session means (the print panel's
    // Cancel); without one, closing hides the widget only.
    std::function<void(kit::NSWindow&)> windowCloseRequested;

    // Bad input the screen met (a view class it does not know, a frame outside its superview),
    // also written to the log, each once.
    const std::vector<std::string>& problems() const { return _problems; }
    void report(const std::string& problem);

    // --- For mirrors.
    ViewMirror* makeMirror(kit::NSView& view, QWidget* parent);
    void registerMirror(ViewMirror* mirror);
    void forgetMirror(ViewMirror* mirror);
    void forgetWindow(WindowWidget* window);
    // The window widget's content went away or was replaced.
    void noteTree(kit::NSView& view) { subviewsDidChange(view); }

    // --- kit::ChangeObserver.
    void viewDidChange(kit::NSView& view) override;
    void subviewsDidChange(kit::NSView& view) override;
    void viewWillDeallocate(kit::NSView& view) override;
    void windowDidChange(kit::NSWindow& window) override;
    void windowWillDeallocate(kit::NSWindow& window) override;

  private:
    void schedule();
    void discard(ViewMirror* mirror);
    ViewMirror* builtInMirror(kit::NSView& view, QWidget* parent);

    std::map<const kit::NSView*, ViewMirror*> _mirrors;
    std::map<const kit::NSWindow*, WindowWidget*> _windows;
    std::set<kit::NSView*> _dirtyViews;
    std::set<kit::NSView*> _dirtyTrees;
    std::set<kit::NSWindow*> _dirtyWindows;
    std::vector<Factory> _factories;
    std::vector<std::string> _problems;
    std::set<std::string> _reported;
    std::exception_ptr _failure;
    QPointer<QWidget> _ownerWindow;
    bool _scheduled = false;
    bool _flushing = false;
    bool _followsWindows = true;
};

}  // namespace frontend
