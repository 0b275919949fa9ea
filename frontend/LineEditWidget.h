#pragma once

#include <QLineEdit>

#include "frontend/ViewMirror.h"

namespace kit {
class NSTextField;
}

namespace frontend {

// An editable text field. Typing goes to the kit's typeText (the whole text as typed so far),
// Return to commitEditing; focus coming in makes the field its window's first responder,
// and Tab taking it away ends the edit as the kit's end of editing does.
class LineEditWidget : public QLineEdit, public ViewMirror {
  public:
    LineEditWidget(Screen& screen, kit::NSTextField& field, QWidget* parent);
    bool fits(const kit::NSView& view) const override;

  protected:
    void syncOwn() override;
    void keyPressEvent(QKeyEvent* event) override;
    void focusInEvent(QFocusEvent* event) override;
    void focusOutEvent(QFocusEvent* event) override;
};

}  // namespace frontend
