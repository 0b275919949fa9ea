#pragma once

#include "kit/appkit/NSControl.h"

namespace host {

// A horizontal slider: a number between a minimum and a maximum, in steps of the increment.
// Its object value is the number. The kit has no slider, so the framework keeps its own; it
// behaves as the kit's controls do (the user's one action, nothing on a disabled or hidden
// slider, the action sent afterwards).
class SliderControl : public kit::NSControl {
  public:
    explicit SliderControl(kit::NSRect frame = kit::NSZeroRect);

    double minValue() const { return _min; }
    double maxValue() const { return _max; }
    double increment() const { return _increment; }
    // A maximum below the minimum is taken as the minimum; an increment that is not above 0
    // as 1. The value is put back into the range.
    void setRange(double minimum, double maximum, double increment);

    // The value, in the range and on a step from the minimum.
    kit::ObjectValue objectValue() const override { return kit::ObjectValue(_value); }
    void setObjectValue(const kit::ObjectValue& value) override;
    // What setObjectValue would make of a number.
    double constrained(double value) const;

    // The user drags the knob to a value: it lands on the nearest step within the range and the
    // action is sent. False, and nothing changes, when the slider is disabled or hidden.
    bool moveTo(double value);

  private:
    double _min = 0;
    double _max = 100;
    double _increment = 1;
    double _value = 0;
};

}  // namespace host
