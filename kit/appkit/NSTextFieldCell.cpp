/*
 * Draws a table cell's content in layers: an optional background, then the base cell's drawing for
 * nil and image values, an attributed string as it stands, or plain text in the cell's colour.
 */
#include "kit/appkit/NSTextFieldCell.h"

#include "kit/appkit/NSGraphicsContext.h"

namespace kit {

NSTextFieldCell::NSTextFieldCell() = default;

NSTextFieldCell::NSTextFieldCell(const std::string& text) : NSCell(text) {}

void NSTextFieldCell::drawInteriorWithFrame(const NSRect& cellFrame, NSView* controlView) {
    NSGraphicsContext* ctx = NSGraphicsContext::currentContext();
    if (ctx == nullptr) return;
    if (_drawsBackground && _backgroundColor && !isHighlighted()) {
        ctx->fillRect(cellFrame, *_backgroundColor);
    }
    const ObjectValue& value = objectValue();
    if (value.isNil() || value.image() != nullptr) {
        NSCell::drawInteriorWithFrame(cellFrame, controlView);
        return;
    }
    if (const NSAttributedString* a = value.attributedString()) {
        a->drawInRect(cellFrame);
        return;
    }
    std::string text = value.stringValue();
    if (text.empty()) return;
    NSTextAttributes attributes = textAttributes(cellFrame, controlView);
    // White from textAttributes marks highlighted text and is kept: with a red text colour, black
    // attributes become red but white ones stay white.
    if (!(attributes.foregroundColor == NSColor::whiteColor()))
        attributes.foregroundColor = _textColor;
    drawInRect(text, cellFrame, attributes);
}

}  // namespace kit
