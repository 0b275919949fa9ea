/*
 * Maps a host slider's values to whole Qt notches and back. A new Qt value goes to the host
 * through input() and is read back with sync(), so the notch shown is the one the host kept. When
 * sync() itself sets the value, input() drops the echo.
 */
#include "frontend/host/SliderWidget.h"

#include <cmath>

#include "host/SliderControl.h"

namespace frontend {

namespace {
host::SliderControl& slider(kit::NSView* v) { return static_cast<host::SliderControl&>(*v); }
}  // namespace

SliderWidget::SliderWidget(Screen& screen, host::SliderControl& s, QWidget* parent)
    : QSlider(Qt::Horizontal, parent), ViewMirror(screen, &s, this) {
    // One value when the knob is let go, as the kit's slider sends one action per move.
    setTracking(false);
    connect(this, &QSlider::valueChanged, this, [this](int position) {
        input([this, position] { slider(kitView()).moveTo(valueAt(position)); });
        if (kitView() != nullptr) sync();
    });
}

int SliderWidget::positionOf(double value) const {
    if (kitView() == nullptr) return 0;
    host::SliderControl& s = slider(kitView());
    // With a minimum of 10 and an increment of 0.5, the value 12 is notch 4. The increment must
    // not be zero.
    return static_cast<int>(std::lround((value - s.minValue()) / s.increment()));
}

double SliderWidget::valueAt(int position) const {
    host::SliderControl& s = slider(kitView());
    return s.minValue() + position * s.increment();
}

void SliderWidget::syncOwn() {
    host::SliderControl& s = slider(kitView());
    int steps = static_cast<int>(std::lround((s.maxValue() - s.minValue()) / s.increment()));
    setRange(0, std::max(0, steps));
    setPageStep(std::max(1, steps / 10));
    setTickPosition(steps <= 20 ? QSlider::TicksBelow : QSlider::NoTicks);
    int position = positionOf(s.doubleValue());
    if (value() != position) setValue(position);
    // With tracking off the knob can stand away from the value, so it is put back even when the
    // value is already right.
    if (sliderPosition() != position) setSliderPosition(position);
}

}  // namespace frontend
