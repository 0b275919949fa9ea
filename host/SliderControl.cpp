/*
 * Keeps a number on steps counted from the minimum. Range changes, values set by code and user
 * moves all pass through constrained(), and only a user move sends the action.
 */
#include "host/SliderControl.h"

#include <cmath>

namespace host {

SliderControl::SliderControl(kit::NSRect frame) : kit::NSControl(frame) {}

void SliderControl::setRange(double minimum, double maximum, double increment) {
    _min = std::isfinite(minimum) ? minimum : 0;
    // Relies on _min being settled first, as it is the fallback.
    _max = std::isfinite(maximum) && maximum >= _min ? maximum : _min;
    _increment = std::isfinite(increment) && increment > 0 ? increment : 1;
    _value = constrained(_value);
    noteChanged();
}

double SliderControl::constrained(double value) const {
    if (!std::isfinite(value)) {
        return _min;
    }
    // With minimum 10, increment 5 and maximum 18, 18 rounds to 2 steps, giving 20, which is then
    // cut to 18.
    double steps = std::round((value - _min) / _increment);
    double v = _min + steps * _increment;
    if (v > _max) {
        v = _max;
    }
    if (v < _min) {
        v = _min;
    }
    return v;
}

void SliderControl::setObjectValue(const kit::ObjectValue& value) {
    _value = constrained(value.doubleValue());
    noteChanged();
}

bool SliderControl::moveTo(double value) {
    if (!isEnabled() || isHiddenOrHasHiddenAncestor()) {
        return false;
    }
    _value = constrained(value);
    noteChanged();
    sendAction();
    return true;
}

}  // namespace host
