/*
 * Sends a control's action with itself as sender, narrows its integer value and decides whether a
 * user could operate it.
 */
#include "kit/appkit/NSControl.h"

#include <limits>

#include "kit/appkit/NSWindow.h"

namespace kit {

NSControl::NSControl(NSRect frame) : NSView(frame) { setTag(0); }

bool NSControl::sendAction() { return sendAction(_action, _target); }

bool NSControl::sendAction(const Selector& action, NSObject* target) {
    return action.perform(target, this);
}

int NSControl::intValue() const {
    NSInteger v = integerValue();
    // Clamps instead of wrapping: 3000000000 gives 2147483647.
    if (v < std::numeric_limits<int>::min()) return std::numeric_limits<int>::min();
    if (v > std::numeric_limits<int>::max()) return std::numeric_limits<int>::max();
    return static_cast<int>(v);
}

bool NSControl::isOperable() const {
    if (!isEnabled() || isHiddenOrHasHiddenAncestor()) return false;
    NSWindow* w = window();
    // A control in no window counts as operable, so it can be driven without one.
    return w == nullptr || w->isVisible();
}

}  // namespace kit
