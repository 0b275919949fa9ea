#pragma once

#include <QToolButton>
#include <QWidget>

#include "frontend/ViewMirror.h"

namespace kit {
class NSStepper;
}

namespace frontend {

// A stepper: an up and a down arrow, one above the other. A click on an arrow, or the Up and
// Down keys while it has focus, goes to the kit's clickUp or clickDown. While it has focus, the
// arrows step in and a frame in the palette's highlight is drawn around them.
class StepperWidget : public QWidget, public ViewMirror {
  public:
    StepperWidget(Screen& screen, kit::NSStepper& stepper, QWidget* parent);

    QToolButton* upButton() const { return _up; }
    QToolButton* downButton() const { return _down; }

  protected:
    void syncOwn() override;
    void resizeEvent(QResizeEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void focusInEvent(QFocusEvent* event) override;
    void focusOutEvent(QFocusEvent* event) override;
    void paintEvent(QPaintEvent* event) override;

  private:
    void step(bool up);
    void placeArrows();

    bool _focused = false;

    QToolButton* _up;
    QToolButton* _down;
};

}  // namespace frontend
