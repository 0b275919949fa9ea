#include "frontend/WindowWidget.h"

#include <QCloseEvent>
#include <QKeyEvent>
#include <QLineEdit>
#include <QWindow>
#include <algorithm>
#include <cmath>

#include "frontend/Placement.h"
#include "frontend/Screen.h"
#include "kit/appkit/NSApplication.h"
#include "kit/appkit/NSButton.h"
#include "kit/appkit/NSModalSession.h"
#include "kit/appkit/NSWindow.h"

namespace frontend {

namespace {
void collectButtons(kit::NSView* view, std::vector<kit::NSButton*>& buttons) {
    if (view == nullptr || view->isHidden()) return;
    if (auto* b = dynamic_cast<kit::NSButton*>(view);
        b != nullptr && b->isEnabled() && b->buttonType() == kit::NSButtonTypeMomentaryPushIn) {
        buttons.push_back(b);
    }
    for (kit::NSView* sub : view->subviews()) collectButtons(sub, buttons);
}
}  // namespace

WindowWidget::WindowWidget(Screen& screen, kit::NSWindow& window)
    : QWidget(nullptr, Qt::Dialog), _screen(screen), _window(&window) {}

WindowWidget::~WindowWidget() { _screen.forgetWindow(this); }

void WindowWidget::syncWindow() {
    if (_window == nullptr) return;
    setWindowTitle(QString::fromStdString(_window->title()));
    setAccessibleName(QString::fromStdString(_window->title()));
    setObjectName(QString::fromStdString(_window->identifier()));
    const kit::NSRect& f = _window->frame();
    QSize size(static_cast<int>(std::lround(f.size.width)),
               static_cast<int>(std::lround(f.size.height)));
    // The size is the kit's; the position is the front end's (prepareToShow): the kit's
    // screen is not the desktop's.
    if (this->size() != size) setFixedSize(size);
    kit::NSView* content = _window->contentView();
    QWidget* wanted = content != nullptr ? _screen.viewWidget(*content, this) : nullptr;
    if (_content != wanted) {
        if (_content != nullptr && _content->parentWidget() == this) _content->hide();
        _content = wanted;
    }
    if (_content != nullptr) _content->move(0, 0);
    // Main and key state change what some views draw (a table's selection).
    update();
    for (QWidget* w : findChildren<QWidget*>()) w->update();
    if (_window->isVisible() && !isVisible()) prepareToShow();
    if (_window->isVisible() != isVisible()) setVisible(_window->isVisible());
}

namespace {
bool runsModal(const kit::NSWindow* window) {
    const auto& sessions = kit::NSApplication::sharedApplication().modalSessions();
    return std::any_of(sessions.begin(), sessions.end(),
                       [window](kit::NSModalSession* s) { return s->window() == window; });
}
}  // namespace

void WindowWidget::prepareToShow() {
    QWidget* owner = _screen.ownerOf(*_window);
    setWindowModality(runsModal(_window) ? Qt::ApplicationModal : Qt::NonModal);
    // The native window is made now, so that its transient parent is set before it maps.
    winId();
    if (QWindow* handle = windowHandle()) {
        handle->setTransientParent(owner != nullptr ? owner->window()->windowHandle() : nullptr);
    }
    placeOver(*this, owner);
}

void WindowWidget::showForRun() {
    if (isVisible() && windowModality() != Qt::ApplicationModal) hide();
    syncWindow();
    if (!isVisible() && _window != nullptr) {
        prepareToShow();
        show();
    }
}

void WindowWidget::focusFirstField() {
    if (_window == nullptr) return;
    for (kit::NSView* v : {_window->firstResponder(), _window->initialFirstResponder()}) {
        if (QWidget* w = v != nullptr ? _screen.widgetOf(v) : nullptr;
            w != nullptr && w->isVisibleTo(this) && w->isEnabled()) {
            w->setFocus(Qt::OtherFocusReason);
            return;
        }
    }
    // The fields in the order Tab takes them.
    for (QWidget* w = nextInFocusChain(); w != nullptr && w != this; w = w->nextInFocusChain()) {
        auto* field = qobject_cast<QLineEdit*>(w);
        if (field != nullptr && field->isVisibleTo(this) && field->isEnabled() &&
            !field->isReadOnly() && field->focusPolicy() != Qt::NoFocus) {
            field->setFocus(Qt::OtherFocusReason);
            return;
        }
    }
}

bool WindowWidget::pressDefault() {
    if (_window == nullptr) return false;
    kit::NSButton* b = _window->defaultButton();
    if (b == nullptr) return false;
    _screen.perform([b] { b->performClick(); });
    return true;
}

bool WindowWidget::cancel() {
    if (_window == nullptr) return false;
    kit::NSButton* b = _window->cancelButton();
    if (b == nullptr) {
        // A window whose one button is its only answer (an alert with OK alone).
        std::vector<kit::NSButton*> buttons;
        collectButtons(_window->contentView(), buttons);
        // With two or more candidates none is clearly the answer, so cancel() then returns false.
        if (buttons.size() == 1) b = buttons.front();
    }
    if (b == nullptr) return false;
    _screen.perform([b] { b->performClick(); });
    return true;
}

void WindowWidget::keyPressEvent(QKeyEvent* event) {
    // Enter on the numeric keypad carries KeypadModifier, so that flag is masked out; with Shift
    // or Control held the key goes to the base class.
    bool plain = (event->modifiers() & ~Qt::KeypadModifier) == Qt::NoModifier;
    if (plain && (event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter)) {
        if (pressDefault()) return;
    }
    if (plain && event->key() == Qt::Key_Escape) {
        if (cancel()) return;
    }
    QWidget::keyPressEvent(event);
}

void WindowWidget::closeEvent(QCloseEvent* event) {
    // The kit decides whether the window goes: closing is a request, answered by the window's
    // cancel path; the widget follows the window when it is ordered out.
    event->ignore();
    if (_window == nullptr) {
        event->accept();
        return;
    }
    if (runsModal(_window)) {
        if (!cancel()) {
            kit::NSWindow* w = _window;
            _screen.perform([w] {
                // No way to cancel but ending the run.
                if (kit::NSApplication::sharedApplication().modalWindow() == w)
                    kit::NSApplication::sharedApplication().abortModal();
            });
        }
        return;
    }
    if (_screen.windowCloseRequested) {
        kit::NSWindow* w = _window;
        _screen.perform([this, w] { _screen.windowCloseRequested(*w); });
        return;
    }
    event->accept();
}

}  // namespace frontend
