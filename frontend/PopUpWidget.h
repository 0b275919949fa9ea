#pragma once

#include <QComboBox>

#include "frontend/ViewMirror.h"

namespace kit {
class NSPopUpButton;
}

namespace frontend {

// A pop-up button: its items (disabled ones greyed) and the selected one. Picking an item goes
// to the kit's pickItemAtIndex; the selection shown is always the kit's.
class PopUpWidget : public QComboBox, public ViewMirror {
  public:
    PopUpWidget(Screen& screen, kit::NSPopUpButton& popUp, QWidget* parent);

  protected:
    void syncOwn() override;
};

}  // namespace frontend
