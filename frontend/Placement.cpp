#include "frontend/Placement.h"

#include <QEvent>
#include <QGuiApplication>
#include <QScreen>
#include <QStyle>
#include <QTimer>
#include <QWidget>
#include <QWindow>
#include <algorithm>

namespace frontend {

namespace {

QScreen* screenOf(const QWidget* window) {
    QScreen* screen = window != nullptr ? window->screen() : nullptr;
    return screen != nullptr ? screen : QGuiApplication::primaryScreen();
}

// The frame the window manager puts around a top-level widget, as it is around a shown one.
QMargins frameMargins(const QWidget& window) {
    QRect frame = window.frameGeometry();
    QRect inner = window.geometry();
    return QMargins(inner.left() - frame.left(), inner.top() - frame.top(),
                    frame.right() - inner.right(), frame.bottom() - inner.bottom());
}

// One coordinate of a span of `length` starting near `wanted` moved into [low, low + room).
int clampSpan(int wanted, int length, int low, int room) {
    if (length >= room) return low;
    return std::clamp(wanted, low, low + room - length);
}

QPoint insideArea(QPoint topLeft, QSize outer, const QRect& area) {
    return QPoint(clampSpan(topLeft.x(), outer.width(), area.left(), area.width()),
                  clampSpan(topLeft.y(), outer.height(), area.top(), area.height()));
}

class StaysOnScreen : public QObject {
  public:
    explicit StaysOnScreen(QWidget& window) : QObject(&window), _window(window) {}

    bool eventFilter(QObject* watched, QEvent* event) override {
        if (watched == &_window &&
            (event->type() == QEvent::Resize || event->type() == QEvent::Show)) {
            // The frame's size is known once the window system has the new size.
            QTimer::singleShot(0, this, [this] {
                if (_window.isVisible()) keepOnScreen(_window);
            });
        }
        return false;
    }

  private:
    QWidget& _window;
};

// Makes the window no larger than the available area (its frame reckoned) and moves it inside.
void fitInside(QWidget& window, QMargins frame) {
    QScreen* screen = screenOf(&window);
    if (screen == nullptr) return;
    const QRect area = screen->availableGeometry();
    const QSize room = area.size().shrunkBy(frame).expandedTo(window.minimumSize());
    QSize size = window.size();
    if (size.height() > room.height()) {
        size.setWidth(size.width() + window.style()->pixelMetric(QStyle::PM_ScrollBarExtent));
    }
    size = size.boundedTo(room);
    if (size != window.size()) window.resize(size);
    const QPoint topLeft = insideArea(window.pos(), size.grownBy(frame), area);
    if (topLeft != window.pos()) window.move(topLeft);
}

// Fits the window each time it is shown, at its first exposure after the show: by then the
// window manager has framed it, so the frame is known.
class FitsOnScreen : public QObject {
  public:
    explicit FitsOnScreen(QWidget& window) : QObject(&window), _window(window) {}

    bool eventFilter(QObject* watched, QEvent* event) override {
        if (watched == &_window && event->type() == QEvent::Show) {
            if (QWindow* handle = _window.windowHandle(); handle != nullptr && !_waiting) {
                handle->installEventFilter(this);
                _waiting = true;
            }
        } else if (_waiting && event->type() == QEvent::Expose && watched != &_window) {
            watched->removeEventFilter(this);
            _waiting = false;
            QTimer::singleShot(0, this, [this] {
                if (_window.isVisible()) fitInside(_window, frameMargins(_window));
            });
        }
        return false;
    }

  private:
    QWidget& _window;
    bool _waiting = false;
};

}  // namespace

void openOnScreen(QWidget& window, const QWidget* beside) {
    if (!window.testAttribute(Qt::WA_Resized)) window.resize(window.sizeHint());
    if (beside != nullptr && beside->isVisible()) {
        const QMargins frame = frameMargins(*beside);
        const QRect next = beside->frameGeometry();
        const int left = next.right() + 1 + 8;
        // Narrower where that lets it stay clear of the window it is beside (and its buttons).
        if (QScreen* screen = screenOf(beside); screen != nullptr) {
            const int room =
                screen->availableGeometry().right() + 1 - left - frame.left() - frame.right();
            if (room < window.width() && room >= window.minimumSizeHint().width())
                window.resize(room, window.height());
        }
        window.move(left, next.top());
        fitInside(window, frame);
    } else {
        fitInside(window, QMargins());
        placeOver(window, nullptr);
    }
    window.installEventFilter(new FitsOnScreen(window));
}

void placeOver(QWidget& window, const QWidget* owner) {
    const QWidget* ownerWindow = owner != nullptr ? owner->window() : nullptr;
    if (ownerWindow != nullptr && !ownerWindow->isVisible()) ownerWindow = nullptr;
    QScreen* screen = screenOf(ownerWindow);
    if (screen == nullptr) return;
    const QRect area = screen->availableGeometry();
    // A window not yet shown has no frame of its own; the owner's is the one it will get.
    QMargins frame = ownerWindow != nullptr ? frameMargins(*ownerWindow) : QMargins();
    QSize outer = window.size().grownBy(frame);
    QRect over = ownerWindow != nullptr ? ownerWindow->frameGeometry() : area;
    QPoint topLeft(over.x() + (over.width() - outer.width()) / 2,
                   over.y() + (over.height() - outer.height()) / 2);
    // The client area is placed: move() of a window not shown yet may or may not take the
    // frame into account, setGeometry() never does.
    QPoint frameTopLeft = insideArea(topLeft, outer, area);
    window.setGeometry(QRect(frameTopLeft + QPoint(frame.left(), frame.top()), window.size()));
}

void keepOnScreen(QWidget& window) {
    QScreen* screen = screenOf(&window);
    if (screen == nullptr) return;
    QRect frame = window.frameGeometry();
    QPoint topLeft = insideArea(frame.topLeft(), frame.size(), screen->availableGeometry());
    if (topLeft != frame.topLeft())
        window.setGeometry(window.geometry().translated(topLeft - frame.topLeft()));
}

void keepOnScreenWhenResized(QWidget& window) {
    window.installEventFilter(new StaysOnScreen(window));
}

}  // namespace frontend
