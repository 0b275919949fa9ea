#include "frontend/StepperWidget.h"

#include <QKeyEvent>

#include "kit/appkit/NSStepper.h"

namespace frontend {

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
    QWidget::keyPressEvent(event);
}

void StepperWidget::resizeEvent(QResizeEvent* /*event*/) {
    int half = height() / 2;
    _up->setGeometry(0, 0, width(), half);
    _down->setGeometry(0, half, width(), height() - half);
}

void StepperWidget::syncOwn() {
    // Named by the label beside it (AccessibleNames); the arrows by what they do.
    _up->setAccessibleName(tr("Increment"));
    _down->setAccessibleName(tr("Decrement"));
}

}  // namespace frontend
