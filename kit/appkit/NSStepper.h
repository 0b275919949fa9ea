#pragma once

#include "kit/appkit/NSControl.h"

namespace kit {

// A stepper: a number between a minimum and a maximum, changed by the increment with each
// click. Without wrapping, a click stays within the range (stops at the end); with wrapping,
// passing one end goes to the other. Its object value is the number.
class NSStepper : public NSControl {
  public:
    explicit NSStepper(NSRect frame = NSZeroRect);

    double minValue() const { return _min; }
    void setMinValue(double v) {
        _min = v;
        noteChanged();
    }
    double maxValue() const { return _max; }
    void setMaxValue(double v) {
        _max = v;
        noteChanged();
    }
    double increment() const { return _increment; }
    void setIncrement(double v) {
        _increment = v;
        noteChanged();
    }
    bool valueWraps() const { return _wraps; }
    void setValueWraps(bool w) {
        _wraps = w;
        noteChanged();
    }
    bool autorepeat() const { return _autorepeat; }
    void setAutorepeat(bool a) { _autorepeat = a; }

    // The value; setting it puts it into the range.
    ObjectValue objectValue() const override { return ObjectValue(_value); }
    void setObjectValue(const ObjectValue& value) override;

    // The user clicks the up or down arrow: the value moves by the increment and the action
    // is sent. False when the stepper is disabled or hidden.
    bool clickUp();
    bool clickDown();

  private:
    bool step(double delta);

    double _min = 0;
    double _max = 59;
    double _increment = 1;
    double _value = 0;
    bool _wraps = false;
    bool _autorepeat = true;
};

}  // namespace kit
