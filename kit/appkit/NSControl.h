#pragma once

#include <string>

#include "kit/appkit/NSFont.h"
#include "kit/appkit/NSParagraphStyle.h"
#include "kit/appkit/NSView.h"
#include "kit/appkit/ObjectValue.h"
#include "kit/appkit/Selector.h"

namespace kit {

// A control: enabled, a value and a target/action. Controls keep their value themselves (no
// cell). The value accessors all read and write the one object value; subclasses whose value
// is something else (a button's state, a pop-up's index) override objectValue/setObjectValue.
//
// A user action enters through one public method of the subclass (performClick, typeText and
// commit, pickItemAtIndex, clickUp/clickDown, clickRow); those do nothing and answer false on a
// disabled or hidden control, as a person could not reach it.
class NSControl : public NSView {
  public:
    explicit NSControl(NSRect frame = NSZeroRect);

    virtual bool isEnabled() const { return _enabled; }
    virtual void setEnabled(bool enabled) {
        _enabled = enabled;
        noteChanged();
    }

    // Target and action; the target is not owned. Without a target or action nothing is sent.
    NSObject* target() const { return _target; }
    void setTarget(NSObject* target) { _target = target; }
    const Selector& action() const { return _action; }
    void setAction(Selector action) { _action = std::move(action); }
    // Sends the action to the target with this control as the sender; false when nothing was
    // sent.
    bool sendAction();
    bool sendAction(const Selector& action, NSObject* target);

    virtual ObjectValue objectValue() const { return _value; }
    virtual void setObjectValue(const ObjectValue& value) {
        _value = value;
        noteChanged();
    }
    std::string stringValue() const { return objectValue().stringValue(); }
    virtual void setStringValue(const std::string& value) { setObjectValue(ObjectValue(value)); }
    NSAttributedString attributedStringValue() const {
        return objectValue().attributedStringValue();
    }
    void setAttributedStringValue(const NSAttributedString& v) { setObjectValue(ObjectValue(v)); }
    double doubleValue() const { return objectValue().doubleValue(); }
    void setDoubleValue(double v) { setObjectValue(ObjectValue(v)); }
    int intValue() const;
    void setIntValue(int v) { setObjectValue(ObjectValue(v)); }
    NSInteger integerValue() const { return objectValue().integerValue(); }
    void setIntegerValue(NSInteger v) { setObjectValue(ObjectValue(v)); }

    const NSFont& font() const { return _font; }
    void setFont(const NSFont& font) {
        _font = font;
        noteChanged();
    }
    NSTextAlignment alignment() const { return _alignment; }
    void setAlignment(NSTextAlignment a) {
        _alignment = a;
        noteChanged();
    }

    // Enabled, visible and inside a window that is shown: a person can operate it.
    bool isOperable() const;

  private:
    bool _enabled = true;
    NSObject* _target = nullptr;
    Selector _action;
    ObjectValue _value;
    NSFont _font;
    NSTextAlignment _alignment = NSTextAlignmentNatural;
};

}  // namespace kit
