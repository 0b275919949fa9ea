#pragma once

#include <QWidget>

#include "frontend/ViewMirror.h"

namespace kit {
class NSBox;
}

namespace frontend {

// A box: its fill (the kit draws it), a frame and its title at the top edge; its subviews
// inside, where the kit puts them.
class BoxWidget : public QWidget, public ViewMirror {
  public:
    BoxWidget(Screen& screen, kit::NSBox& box, QWidget* parent);

  protected:
    void syncOwn() override;
    void paintEvent(QPaintEvent* event) override;
};

}  // namespace frontend
