#pragma once

#include <QCheckBox>
#include <QPushButton>
#include <QRadioButton>

#include "frontend/ViewMirror.h"

namespace kit {
class NSButton;
}

namespace frontend {

// Buttons. A push button (checkable when it stays pressed: push on/push off, toggle, on/off),
// a check box (the switch type; tri-state so that mixed shows) or a radio button. A click
// goes to the kit's performClick, which decides the new state: the Qt button never changes
// its own (nextCheckState does nothing; the state is read back from the kit).
class PushButtonWidget : public QPushButton, public ViewMirror {
  public:
    PushButtonWidget(Screen& screen, kit::NSButton& button, QWidget* parent);
    bool fits(const kit::NSView& view) const override;

  protected:
    void syncOwn() override;
    void nextCheckState() override {}
    void paintEvent(QPaintEvent* event) override;
};

class CheckBoxWidget : public QCheckBox, public ViewMirror {
  public:
    CheckBoxWidget(Screen& screen, kit::NSButton& button, QWidget* parent);
    bool fits(const kit::NSView& view) const override;

  protected:
    void syncOwn() override;
    void nextCheckState() override {}
};

class RadioButtonWidget : public QRadioButton, public ViewMirror {
  public:
    RadioButtonWidget(Screen& screen, kit::NSButton& button, QWidget* parent);
    bool fits(const kit::NSView& view) const override;

  protected:
    void syncOwn() override;
    void nextCheckState() override {}
};

// The widget for a button of its type.
ViewMirror* makeButtonWidget(Screen& screen, kit::NSButton& button, QWidget* parent);

}  // namespace frontend
