/*
 * Keeps a map from kit views and windows to the Qt widgets that show them. The kit's notices only
 * put a view or window in one of three dirty sets and start a zero timer; flush then empties the
 * sets and has the widgets read the kit again. New widgets come from makeMirror, which asks the
 * added factories before the built-in choice. When a kit object or a widget ends, its entries
 * leave the map and the dirty sets, since both hold bare pointers.
 */
#include "frontend/Screen.h"

#include <cxxabi.h>

#include <QApplication>
#include <QTimer>
#include <QWidget>
#include <algorithm>
#include <cstdlib>
#include <memory>
#include <typeinfo>
#include <utility>

#include "frontend/BoxWidget.h"
#include "frontend/ButtonWidget.h"
#include "frontend/ComboBoxWidget.h"
#include "frontend/ContainerWidget.h"
#include "frontend/ImageViewWidget.h"
#include "frontend/LabelWidget.h"
#include "frontend/LineEditWidget.h"
#include "frontend/PopUpWidget.h"
#include "frontend/ScrollViewWidget.h"
#include "frontend/StepperWidget.h"
#include "frontend/TabViewWidget.h"
#include "frontend/TableViewWidget.h"
#include "frontend/ViewMirror.h"
#include "frontend/WindowWidget.h"
#include "kit/appkit/AppKit.h"
#include "kit/foundation/NSLog.h"

namespace frontend {

namespace {
std::string className(const kit::NSView& view) {
    const char* mangled = typeid(view).name();
    int status = 0;
    // The demangler allocates with malloc, hence std::free as the deleter.
    std::unique_ptr<char, void (*)(void*)> demangled(
        abi::__cxa_demangle(mangled, nullptr, nullptr, &status), std::free);
    return status == 0 && demangled ? demangled.get() : mangled;
}
}  // namespace

Screen::Screen() { kit::ChangeObserver::addObserver(this); }

Screen::~Screen() {
    kit::ChangeObserver::removeObserver(this);
    // Top-level widgets go with the screen; their mirrors forget themselves as they go.
    std::map<const kit::NSWindow*, WindowWidget*> windows = _windows;
    // Runs over a copy, because forgetWindow erases from `_windows`.
    for (auto& [window, widget] : windows) delete widget;
    std::vector<QWidget*> loose;
    for (auto& [view, mirror] : _mirrors) {
        // Only widgets without a parent are deleted here, as a child goes with its parent. They
        // are gathered first because forgetMirror erases from the map this loop walks.
        if (mirror->qtWidget()->parentWidget() == nullptr) loose.push_back(mirror->qtWidget());
    }
    for (QWidget* w : loose) delete w;
}

WindowWidget* Screen::windowWidget(kit::NSWindow& window) {
    if (WindowWidget* existing = existingWindowWidget(&window)) return existing;
    auto* widget = new WindowWidget(*this, window);
    // Entered before the sync, so that a lookup made during it finds this widget instead of making
    // a second one.
    _windows[&window] = widget;
    widget->syncWindow();
    return widget;
}

WindowWidget* Screen::existingWindowWidget(const kit::NSWindow* window) const {
    auto it = _windows.find(window);
    return it == _windows.end() ? nullptr : it->second;
}

// Takes the first candidate that applies, from the modal runs outward. With runs A, B, C (C
// innermost), the window of C tries B, then A; a window without a run starts at C, because `own`
// is then the end of the list.
QWidget* Screen::ownerOf(const kit::NSWindow& window) const {
    const auto& sessions = kit::NSApplication::sharedApplication().modalSessions();
    auto own = std::find_if(sessions.begin(), sessions.end(),
                            [&window](kit::NSModalSession* s) { return s->window() == &window; });
    // The innermost run below this window's own (or below every run, for a window that runs
    // none) whose window shows.
    for (auto it = own; it != sessions.begin();) {
        --it;
        WindowWidget* below = existingWindowWidget((*it)->window());
        if (below != nullptr && below->isVisible()) return below;
    }
    const QWidget* self = existingWindowWidget(&window);
    QWidget* modal = QApplication::activeModalWidget();
    // A kit window's widget is passed over here: the kit's runs were already searched above, in
    // their own order.
    if (modal != nullptr && modal != self && dynamic_cast<WindowWidget*>(modal) == nullptr)
        return modal;
    if (_ownerWindow != nullptr && _ownerWindow->isVisible()) return _ownerWindow;
    QWidget* active = QApplication::activeWindow();
    // A window cannot be its own owner.
    return active != self ? active : nullptr;
}

// An existing widget is reused and moved to the new parent. Qt hides a widget whose parent
// changes, so the caller has to show it again.
QWidget* Screen::viewWidget(kit::NSView& view, QWidget* parent) {
    if (ViewMirror* m = mirrorOf(&view)) {
        if (m->qtWidget()->parentWidget() != parent) m->qtWidget()->setParent(parent);
        m->sync();
        return m->qtWidget();
    }
    return makeMirror(view, parent)->qtWidget();
}

ViewMirror* Screen::mirrorOf(const kit::NSView* view) const {
    auto it = _mirrors.find(view);
    return it == _mirrors.end() ? nullptr : it->second;
}

QWidget* Screen::widgetOf(const kit::NSView* view) const {
    ViewMirror* m = mirrorOf(view);
    return m != nullptr ? m->qtWidget() : nullptr;
}

// A cross-cast from the widget to its mirror side; a widget that is no mirror, or nullptr, gives
// nullptr.
kit::NSView* Screen::viewOf(const QWidget* widget) {
    auto* m = dynamic_cast<const ViewMirror*>(widget);
    return m != nullptr ? m->kitView() : nullptr;
}

void Screen::addFactory(Factory factory) {
    // At the front, so that a later factory can take over a view that an earlier one also knows.
    _factories.insert(_factories.begin(), std::move(factory));
}

ViewMirror* Screen::makeMirror(kit::NSView& view, QWidget* parent) {
    ViewMirror* mirror = nullptr;
    for (const Factory& f : _factories) {
        if ((mirror = f(view, *this, parent)) != nullptr) break;
    }
    if (mirror == nullptr) mirror = builtInMirror(view, parent);
    // The view's own state is shown before its children are made. The map entry comes from
    // registerMirror, not from here.
    mirror->sync();
    mirror->syncChildren();
    return mirror;
}

ViewMirror* Screen::builtInMirror(kit::NSView& view, QWidget* parent) {
    // Most derived classes first.
    if (auto* v = dynamic_cast<kit::NSTableView*>(&view))
        return new TableViewWidget(*this, *v, parent);
    if (auto* v = dynamic_cast<kit::NSPopUpButton*>(&view))
        return new PopUpWidget(*this, *v, parent);
    if (auto* v = dynamic_cast<kit::NSButton*>(&view)) return makeButtonWidget(*this, *v, parent);
    if (auto* v = dynamic_cast<kit::NSComboBox*>(&view))
        return new ComboBoxWidget(*this, *v, parent);
    // The choice depends on state as well as class. When that state changes later, flush asks the
    // mirror's fits() and replaces a widget that no longer suits.
    if (auto* v = dynamic_cast<kit::NSTextField*>(&view)) {
        if (v->isEditable()) return new LineEditWidget(*this, *v, parent);
        return new LabelWidget(*this, *v, parent);
    }
    if (auto* v = dynamic_cast<kit::NSStepper*>(&view)) return new StepperWidget(*this, *v, parent);
    if (auto* v = dynamic_cast<kit::NSImageView*>(&view))
        return new ImageViewWidget(*this, *v, parent);
    if (auto* v = dynamic_cast<kit::NSScrollView*>(&view))
        return new ScrollViewWidget(*this, *v, parent);
    if (auto* v = dynamic_cast<kit::NSTabView*>(&view)) return new TabViewWidget(*this, *v, parent);
    if (auto* v = dynamic_cast<kit::NSBox*>(&view)) return new BoxWidget(*this, *v, parent);
    // Compares the exact type, since a dynamic_cast would succeed for any view and the placeholder
    // below would never be reached.
    if (typeid(view) == typeid(kit::NSView)) return new ContainerWidget(*this, view, parent);
    // A class the front end does not know: it shows as a labelled placeholder (what it holds
    // still shows inside), so a person sees that something is missing.
    std::string name = className(view);
    report("no widget for the view class " + name +
           (view.identifier().empty() ? "" : " (\"" + view.identifier() + "\")") +
           "; it shows as a placeholder");
    return new ContainerWidget(*this, view, parent, QString::fromStdString(name));
}

void Screen::registerMirror(ViewMirror* mirror) {
    if (mirror->kitView() != nullptr) _mirrors[mirror->kitView()] = mirror;
}

// Searches by mirror, as the map is keyed by view. A mirror whose entry viewWillDeallocate has
// already removed is not found, and nothing happens.
void Screen::forgetMirror(ViewMirror* mirror) {
    for (auto it = _mirrors.begin(); it != _mirrors.end(); ++it) {
        if (it->second == mirror) {
            _dirtyViews.erase(const_cast<kit::NSView*>(it->first));
            _dirtyTrees.erase(const_cast<kit::NSView*>(it->first));
            _mirrors.erase(it);
            return;
        }
    }
}

void Screen::forgetWindow(WindowWidget* window) {
    for (auto it = _windows.begin(); it != _windows.end(); ++it) {
        if (it->second == window) {
            _dirtyWindows.erase(const_cast<kit::NSWindow*>(it->first));
            _windows.erase(it);
            return;
        }
    }
}

void Screen::report(const std::string& problem) {
    // Repeats are recognised by the whole text, so one unknown class under two identifiers is
    // reported twice.
    if (!_reported.insert(problem).second) return;
    _problems.push_back(problem);
    kit::NSLog("### front end: " + problem);
}

std::exception_ptr Screen::takeFailure() {
    std::exception_ptr f = _failure;
    _failure = nullptr;
    return f;
}

void Screen::keepFailure(std::exception_ptr failure) {
    // The first failure is the one that counts; what follows from it is dropped.
    if (!_failure) _failure = std::move(failure);
    // Told of each failure, including one that was dropped because an earlier one is still kept.
    if (failed) failed();
}

void Screen::viewDidChange(kit::NSView& view) {
    // A view without a widget needs no note: it is read in full when its mirror is made.
    if (_mirrors.count(&view) == 0) return;
    _dirtyViews.insert(&view);
    schedule();
}

void Screen::subviewsDidChange(kit::NSView& view) {
    if (_mirrors.count(&view) == 0) return;
    _dirtyTrees.insert(&view);
    schedule();
}

void Screen::viewWillDeallocate(kit::NSView& view) {
    _dirtyViews.erase(&view);
    _dirtyTrees.erase(&view);
    auto it = _mirrors.find(&view);
    if (it == _mirrors.end()) return;
    ViewMirror* mirror = it->second;
    // The entry goes before detach, so that a lookup from here on no longer finds a mirror for the
    // ending view.
    _mirrors.erase(it);
    mirror->detach();
    // The widget may be inside its own input handler: it leaves the screen now and is deleted
    // once the event loop has returned from it. Its children are told of their views' ends
    // separately (or were already).
    QWidget* w = mirror->qtWidget();
    w->hide();
    w->setParent(nullptr);
    w->deleteLater();
}

void Screen::windowDidChange(kit::NSWindow& window) {
    // A window without a widget is noted only if it shows and windows are followed; flush then
    // makes its widget.
    if (_windows.count(&window) == 0 && !(_followsWindows && window.isVisible())) return;
    _dirtyWindows.insert(&window);
    schedule();
}

void Screen::windowWillDeallocate(kit::NSWindow& window) {
    _dirtyWindows.erase(&window);
    auto it = _windows.find(&window);
    if (it == _windows.end()) return;
    WindowWidget* widget = it->second;
    _windows.erase(it);
    widget->detach();
    widget->hide();
    widget->deleteLater();
}

void Screen::schedule() {
    // One timer serves all notices of an action. During a flush none is started, because its next
    // round picks up what was added.
    if (_scheduled || _flushing) return;
    _scheduled = true;
    // With the screen as context object, Qt drops the call if the screen is gone by then.
    QTimer::singleShot(0, this, [this] { flush(); });
}

bool Screen::hasPendingChanges() const {
    return !_dirtyViews.empty() || !_dirtyTrees.empty() || !_dirtyWindows.empty();
}

void Screen::flush() {
    _scheduled = false;
    // Showing a change can lead back here, for example through perform; the outer flush carries on
    // with what was noted.
    if (_flushing) return;
    _flushing = true;
    // Showing a change reads the kit only; a few rounds cover views made along the way.
    for (int round = 0; round < 4 && hasPendingChanges(); ++round) {
        std::set<kit::NSView*> trees;
        // The set is swapped out before the walk: notices that arrive meanwhile go into the
        // emptied member for the next round and cannot disturb this loop. Trees come first, so
        // that widgets made for new subviews exist when the changed views are handled.
        trees.swap(_dirtyTrees);
        for (kit::NSView* v : trees) {
            // Looked up by address before the view is used, because an earlier step of this loop
            // may have ended it.
            if (ViewMirror* m = mirrorOf(v)) {
                m->sync();
                m->syncChildren();
            }
        }
        std::set<kit::NSView*> views;
        views.swap(_dirtyViews);
        for (kit::NSView* v : views) {
            ViewMirror* m = mirrorOf(v);
            if (m == nullptr) continue;
            if (!m->fits(*v)) {
                // Another kind of widget is needed: the superview's tree makes it.
                kit::NSView* super = v->superview();
                delete m->qtWidget();
                // The trees of this round are already done, so the superview is handled in the
                // next one, where the missing widget is made.
                if (super != nullptr && mirrorOf(super) != nullptr) _dirtyTrees.insert(super);
                continue;
            }
            m->sync();
        }
        std::set<kit::NSWindow*> windows;
        windows.swap(_dirtyWindows);
        for (kit::NSWindow* w : windows) {
            WindowWidget* widget = existingWindowWidget(w);
            if (widget == nullptr && _followsWindows && w->isVisible()) widget = windowWidget(*w);
            if (widget != nullptr) widget->syncWindow();
        }
    }
    _flushing = false;
}

}  // namespace frontend
