#pragma once

#include <memory>
#include <string>

#include "kit/appkit/NSControl.h"

namespace kit {

class NSImage;

// Button types with the toolkit's numbers.
enum NSButtonType : NSInteger {
    NSButtonTypeMomentaryLight = 0,
    NSButtonTypePushOnPushOff = 1,
    NSButtonTypeToggle = 2,
    NSButtonTypeSwitch = 3,
    NSButtonTypeRadio = 4,
    NSButtonTypeMomentaryChange = 5,
    NSButtonTypeOnOff = 6,
    NSButtonTypeMomentaryPushIn = 7,
};

// A button: title, state and type. Its object value is its state.
class NSButton : public NSControl {
  public:
    explicit NSButton(NSRect frame = NSZeroRect);

    const std::string& title() const { return _title; }
    virtual void setTitle(const std::string& title) {
        _title = title;
        noteChanged();
    }
    const std::string& alternateTitle() const { return _alternateTitle; }
    void setAlternateTitle(const std::string& t) {
        _alternateTitle = t;
        noteChanged();
    }

    NSButtonType buttonType() const { return _type; }
    void setButtonType(NSButtonType type) {
        _type = type;
        noteChanged();
    }

    // NSControlStateValueOff (0), On (1) or Mixed (-1); other values count as on.
    NSInteger state() const { return _state; }
    virtual void setState(NSInteger state);

    // The key equivalent; "\r" makes the button the window's default button (Return).
    const std::string& keyEquivalent() const { return _keyEquivalent; }
    void setKeyEquivalent(const std::string& k) {
        _keyEquivalent = k;
        noteChanged();
    }

    std::shared_ptr<NSImage> image() const { return _image; }
    void setImage(std::shared_ptr<NSImage> image) {
        _image = std::move(image);
        noteChanged();
    }

    // The user clicks the button: a button with an on/off state (push on/push off, toggle,
    // switch, on/off) toggles it and a radio button turns on, before the action is sent.
    // False, and nothing changes, when the button is disabled or hidden.
    bool performClick();

    // A push button: the longer of its titles with the bezel's margins; a check box or radio
    // button: the box, a gap and the title.
    NSSize intrinsicContentSize() const override;

    ObjectValue objectValue() const override { return ObjectValue(_state); }
    void setObjectValue(const ObjectValue& value) override;

  private:
    std::string _title;
    std::string _alternateTitle;
    NSButtonType _type = NSButtonTypeMomentaryPushIn;
    NSInteger _state = NSControlStateValueOff;
    std::string _keyEquivalent;
    std::shared_ptr<NSImage> _image;
};

}  // namespace kit
