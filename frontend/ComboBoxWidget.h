#pragma once

#include <QComboBox>

#include "frontend/ViewMirror.h"

namespace kit {
class NSComboBox;
}

namespace frontend {

// A combo box: an editable text with a list. Typing goes to the kit's typeText (the whole
// text as typed so far), Return to commitEditing, picking from the list to pickItemAtIndex.
class ComboBoxWidget : public QComboBox, public ViewMirror {
  public:
    ComboBoxWidget(Screen& screen, kit::NSComboBox& comboBox, QWidget* parent);

  protected:
    void syncOwn() override;
    void focusInEvent(QFocusEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;
};

}  // namespace frontend
