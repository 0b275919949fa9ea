/*
 * Shows a stepper as two arrow buttons and passes clicks and the Up and Down keys to the kit. Both
 * kinds of input meet in step(), which goes through input(), so no value is kept here. A focus
 * change sets the flag that paintEvent reads and lays the arrows out again, because the frame
 * shows only where they have stepped back.
 */
#include "frontend/StepperWidget.h"

#include <QKeyEvent>
#include <QPainter>

#include "kit/appkit/NSStepper.h"

namespace frontend {

namespace {
// The focus frame's width, in pixels.
constexpr int kFocusWidth = 2;
}  // namespace

StepperWidget::StepperWidget(Screen& screen, kit::NSStepper& stepper, QWidget* parent)
    : QWidget(parent),
      ViewMirror(screen, &stepper, this),
      _up(new QToolButton(this)),
      _down(new QToolButton(this)) {
    setFocusPolicy(Qt::StrongFocus);
    _up->setArrowType(Qt::UpArrow);
    _down->setArrowType(Qt::DownArrow);
    // The arrows are parts of one control: Tab reaches the stepper, not each arrow.
    _up->setFocusPolicy(Qt::NoFocus);
    _down->setFocusPolicy(Qt::NoFocus);
    connect(_up, &QToolButton::clicked, this, [this] { step(true); });
    connect(_down, &QToolButton::clicked, this, [this] { step(false); });
}

void StepperWidget::step(bool up) {
    // input() drops the step when the view is detached or a sync is running, so kitView() is
    // dereferenced only inside it.
    input([this, up] {
        auto& s = static_cast<kit::NSStepper&>(*kitView());
        if (up) {
            s.clickUp();
        } else {
            s.clickDown();
        }
    });
}

void StepperWidget::keyPressEvent(QKeyEvent* event) {
    if (event->key() == Qt::Key_Up || event->key() == Qt::Key_Down) {
        step(event->key() == Qt::Key_Up);
        event->accept();
        return;
    }
    // The base class ignores other keys, so Return and Escape can still reach the window's own
    // handler.
    QWidget::keyPressEvent(event);
}

void StepperWidget::focusInEvent(QFocusEvent* event) {
    QWidget::focusInEvent(event);
    _focused = true;
    placeArrows();
    update();
}

void StepperWidget::focusOutEvent(QFocusEvent* event) {
    QWidget::focusOutEvent(event);
    _focused = false;
    placeArrows();
    update();
}

void StepperWidget::paintEvent(QPaintEvent* /*event*/) {
    if (!_focused) return;
    // The arrows cover the widget but for this frame.
    QPainter painter(this);
    painter.setPen(QPen(palette().color(QPalette::Highlight), kFocusWidth));
    // The pen is centred on its line, so an inset of half its width keeps it whole: in a widget 20
    // wide the lines at 1 and 19 cover 0 to 2 and 18 to 20.
    painter.drawRect(QRectF(rect()).adjusted(kFocusWidth / 2.0, kFocusWidth / 2.0,
                                             -kFocusWidth / 2.0, -kFocusWidth / 2.0));
}

void StepperWidget::resizeEvent(QResizeEvent* /*event*/) { placeArrows(); }

void StepperWidget::placeArrows() {
    QRect room =
        hasFocus() ? rect().adjusted(kFocusWidth, kFocusWidth, -kFocusWidth, -kFocusWidth) : rect();
    // The lower arrow takes an odd pixel: at height 27 with focus the room is 23, split into 11
    // and 12.
    int half = room.height() / 2;
    _up->setGeometry(room.x(), room.y(), room.width(), half);
    _down->setGeometry(room.x(), room.y() + half, room.width(), room.height() - half);
}

void StepperWidget::syncOwn() {
    // Named by the label beside it (AccessibleNames); the arrows by what they do.
    _up->setAccessibleName(tr("Increment"));
    _down->setAccessibleName(tr("Decrement"));
}

}  // namespace frontend
