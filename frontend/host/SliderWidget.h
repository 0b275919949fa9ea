#pragma once

#include <QSlider>

#include "frontend/ViewMirror.h"

namespace host {
class SliderControl;
}

namespace frontend {

// The host's slider: a horizontal slider with one notch per step of the increment. A person's
// move (a drag, once released; a key) goes to the slider's moveTo; the position is the kit's.
class SliderWidget : public QSlider, public ViewMirror {
  public:
    SliderWidget(Screen& screen, host::SliderControl& slider, QWidget* parent);

    // The slider position (notch) of a value, and the value of a notch.
    int positionOf(double value) const;
    double valueAt(int position) const;

  protected:
    void syncOwn() override;
};

}  // namespace frontend
