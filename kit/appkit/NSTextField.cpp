#include "kit/appkit/NSTextField.h"

#include "kit/appkit/NSAttributedString.h"
#include "kit/appkit/NSGraphicsContext.h"
#include "kit/appkit/NSWindow.h"

namespace kit {

NSTextField::NSTextField(NSRect frame) : NSControl(frame) {}

bool NSTextField::typeText(const std::string& text) {
    if (!isOperable() || !_editable) return false;
    if (NSWindow* w = window(); w != nullptr && w->firstResponder() != this) {
        if (!w->makeFirstResponder(this)) return false;
    }
    _editing = true;
    NSControl::setObjectValue(ObjectValue(text));
    textDidChange();
    return true;
}

bool NSTextField::commitEditing() {
    if (!isOperable() || !_editable) return false;
    _editing = false;
    sendAction();
    return true;
}

void NSTextField::endEditing() {
    if (!_editing) return;
    _editing = false;
    if (_sendsActionOnEndEditing) sendAction();
}

bool NSTextField::resignFirstResponder() {
    endEditing();
    return true;
}

void NSTextField::drawRect(const NSRect& /*dirtyRect*/) {
    NSGraphicsContext* ctx = NSGraphicsContext::currentContext();
    if (ctx == nullptr) return;
    if (_drawsBackground && _backgroundColor) ctx->fillRect(bounds(), *_backgroundColor);
    ObjectValue value = objectValue();
    if (const NSAttributedString* a = value.attributedString()) {
        a->drawInRect(bounds());
        return;
    }
    NSTextAttributes attributes;
    attributes.font = font();
    attributes.foregroundColor = _textColor;
    drawInRect(value.stringValue(), bounds(), attributes);
}

}  // namespace kit
