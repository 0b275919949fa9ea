/*
 * Holds a number within a range. Setting the value clamps it, while a click moves it by the
 * increment, stops or wraps at the ends, and sends the action.
 */
#include "kit/appkit/NSStepper.h"

#include <algorithm>
#include <cmath>

namespace kit {

NSStepper::NSStepper(NSRect frame) : NSControl(frame) {}

void NSStepper::setObjectValue(const ObjectValue& value) {
    double v = value.doubleValue();
    // NaN would pass through clamp unchanged.
    if (std::isnan(v)) v = _min;
    // Ordering the bounds keeps clamp valid while the minimum is above the maximum.
    _value = std::clamp(v, std::min(_min, _max), std::max(_min, _max));
    noteChanged();
}

bool NSStepper::step(double delta) {
    if (!isOperable()) return false;
    double v = _value + delta;
    if (v > _max) {
        // Wrapping lands exactly on the other end and drops the excess: in 0 to 59, 58 plus 5
        // gives 0.
        v = _wraps ? _min : _max;
    } else if (v < _min) {
        v = _wraps ? _max : _min;
    }
    _value = v;
    sendAction();
    return true;
}

bool NSStepper::clickUp() { return step(_increment); }
bool NSStepper::clickDown() { return step(-_increment); }

}  // namespace kit
