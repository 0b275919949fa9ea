#include "kit/appkit/NSButton.h"

namespace kit {

NSButton::NSButton(NSRect frame) : NSControl(frame) {}

void NSButton::setState(NSInteger state) {
    if (state != NSControlStateValueOff && state != NSControlStateValueMixed) {
        state = NSControlStateValueOn;
    }
    _state = state;
}

void NSButton::setObjectValue(const ObjectValue& value) { setState(value.integerValue()); }

bool NSButton::performClick() {
    if (!isOperable()) return false;
    switch (_type) {
        case NSButtonTypePushOnPushOff:
        case NSButtonTypeToggle:
        case NSButtonTypeSwitch:
        case NSButtonTypeOnOff:
            setState(_state == NSControlStateValueOn ? NSControlStateValueOff
                                                     : NSControlStateValueOn);
            break;
        case NSButtonTypeRadio:
            // Radio buttons of one superview with the same action form a group: one is on.
            if (NSView* parent = superview()) {
                for (NSView* sibling : parent->subviews()) {
                    auto* other = dynamic_cast<NSButton*>(sibling);
                    if (other != nullptr && other != this && other->_type == NSButtonTypeRadio &&
                        other->action().name() == action().name()) {
                        other->setState(NSControlStateValueOff);
                    }
                }
            }
            setState(NSControlStateValueOn);
            break;
        case NSButtonTypeMomentaryLight:
        case NSButtonTypeMomentaryChange:
        case NSButtonTypeMomentaryPushIn: break;
    }
    sendAction();
    return true;
}

}  // namespace kit
