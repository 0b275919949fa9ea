#include "kit/appkit/NSButton.h"

#include <algorithm>

#include "kit/appkit/NSStringDrawing.h"

namespace kit {

NSButton::NSButton(NSRect frame) : NSControl(frame) {}

void NSButton::setState(NSInteger state) {
    if (state != NSControlStateValueOff && state != NSControlStateValueMixed) {
        state = NSControlStateValueOn;
    }
    _state = state;
    noteChanged();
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

NSSize NSButton::intrinsicContentSize() const {
    // The box of a check box or radio button and the gap before its title; the bezel of a push
    // button on each side of its title, and above and below it.
    constexpr CGFloat kBoxWidth = 18, kBoxGap = 4, kBezelWidth = 12, kBezelHeight = 3;
    const NSSize title = NSStringDrawing::sizeWithFont(_title, font());
    if (_type == NSButtonTypeSwitch || _type == NSButtonTypeRadio) {
        return NSSize{kBoxWidth + (_title.empty() ? 0 : kBoxGap + title.width),
                      std::max(kBoxWidth, title.height)};
    }
    CGFloat width = title.width;
    if (!_alternateTitle.empty()) {
        width = std::max(width, NSStringDrawing::sizeWithFont(_alternateTitle, font()).width);
    }
    return NSSize{width + 2 * kBezelWidth, title.height + 2 * kBezelHeight};
}

}  // namespace kit
