#pragma once

#include <QLabel>

#include "frontend/ViewMirror.h"

namespace kit {
class NSTextField;
}

namespace frontend {

// A text field that is not editable: a label, or a swatch (a field that draws its background
// in a colour). The kit draws it (its background, its text, attributed text included) through
// the painter context, so what shows is the kit's own drawing; the Qt text is kept for
// assistive technology and selection.
class LabelWidget : public QLabel, public ViewMirror {
  public:
    LabelWidget(Screen& screen, kit::NSTextField& field, QWidget* parent);
    bool fits(const kit::NSView& view) const override;

  protected:
    void syncOwn() override;
    void paintEvent(QPaintEvent* event) override;
};

}  // namespace frontend
