/*
 * Turns typing, Return and focus changes into edits and actions of a text field, and draws and
 * measures its text. Typing takes focus and sets the editing flag; Return or the loss of focus
 * clears it. Return sends the action even if nothing was typed, while losing focus sends it only
 * for a field that was editing and is set to do so.
 */
#include "kit/appkit/NSTextField.h"

#include "kit/appkit/NSAttributedString.h"
#include "kit/appkit/NSGraphicsContext.h"
#include "kit/appkit/NSStringDrawing.h"
#include "kit/appkit/NSWindow.h"

namespace kit {

NSTextField::NSTextField(NSRect frame) : NSControl(frame) {}

bool NSTextField::typeText(const std::string& text) {
    if (!isOperable() || !_editable) return false;
    // Focus comes first, so a refusal leaves text and flag untouched. A field without a window can
    // still be typed into.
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
    // Cleared before the action goes out: if the action moves focus, endEditing finds no edit and
    // doesn't send again.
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
    // An attributed string draws with its own attributes; the field's font, colour, alignment and
    // line break mode are not applied.
    if (const NSAttributedString* a = value.attributedString()) {
        a->drawInRect(bounds());
        return;
    }
    NSTextAttributes attributes;
    attributes.font = font();
    attributes.foregroundColor = _textColor;
    const bool cut = !_wraps && _lineBreakMode != NSLineBreakByClipping;
    if (cut || alignment() != NSTextAlignmentNatural) {
        // The field's own alignment places its text (a label right-aligned at a slider's end).
        NSParagraphStyle style = NSParagraphStyle::defaultParagraphStyle();
        if (cut) style.setLineBreakMode(_lineBreakMode);
        style.setAlignment(alignment());
        attributes.paragraphStyle = style;
    }
    drawInRect(value.stringValue(), bounds(), attributes);
}

std::string NSTextField::shownText() const {
    const ObjectValue value = objectValue();
    if (const NSAttributedString* a = value.attributedString()) return a->string();
    return value.stringValue();
}

NSSize NSTextField::intrinsicContentSize() const {
    // The cell's margin on each side of the text, and the bezel's when there is one.
    constexpr CGFloat kCellMargin = 2, kBezelMargin = 2, kBezelHeight = 3;
    const CGFloat margin = kCellMargin + (_bezeled ? kBezelMargin : 0);
    const CGFloat vertical = _bezeled ? 2 * kBezelHeight : 0;
    // Measured where the text is held: every layout of a control asks this again.
    const ObjectValue value = objectValue();
    // Declared out here because text only views it and must stay valid until measured.
    std::string number;
    std::string_view text;
    if (const NSAttributedString* a = value.attributedString()) {
        text = a->text();
    } else if (const std::string* s = value.string()) {
        text = *s;
    } else {
        number = value.stringValue();
        text = number;
    }
    if (text.empty()) text = _placeholder;
    if (_wraps) {
        // A bezeled field 100 wide wraps at 100 - 2 × 4 = 92. At 8 or narrower the width passed is
        // 0 or less, which turns wrapping off.
        const NSSize wrapped =
            NSStringDrawing::boundingSizeWithWidth(text, frame().size.width - 2 * margin, font());
        return NSSize{NSViewNoIntrinsicMetric, wrapped.height + vertical};
    }
    // Without wrapping only the text's own line breaks start new lines.
    const NSSize lines = NSStringDrawing::boundingSizeWithWidth(text, 0, font());
    // With the headless measure and a 10-point em, "abc" is 18 by 12, so a bezeled field answers
    // 26 by 18.
    return NSSize{lines.width + 2 * margin, lines.height + vertical};
}

}  // namespace kit
