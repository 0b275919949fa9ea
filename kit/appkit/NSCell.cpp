/*
 * Draws a cell's value according to its kind. drawWithFrame hands on to drawInteriorWithFrame,
 * which tries image, attributed string and plain text in that order and stops at the first that
 * applies. Only plain text uses textAttributes, which asks the virtual highlightColorWithFrame, so
 * an override of that also affects the text colour.
 */
#include "kit/appkit/NSCell.h"

#include "kit/appkit/NSGraphicsContext.h"
#include "kit/appkit/NSImage.h"
#include "kit/appkit/NSTableView.h"

namespace kit {

NSCell::NSCell() = default;

NSCell::NSCell(const std::string& text) : _value(text) {}

NSCell::~NSCell() = default;

void NSCell::drawWithFrame(const NSRect& cellFrame, NSView* controlView) {
    drawInteriorWithFrame(cellFrame, controlView);
}

NSTextAttributes NSCell::textAttributes(const NSRect& cellFrame, const NSView* controlView) const {
    NSTextAttributes a;
    a.font = _font;
    NSParagraphStyle style = NSParagraphStyle::defaultParagraphStyle();
    style.setLineBreakMode(_lineBreakMode);
    style.setAlignment(_alignment);
    a.paragraphStyle = style;
    // A selection in the key table is dark: its text turns white.
    bool onDarkHighlight = _highlighted && !(highlightColorWithFrame(cellFrame, controlView) ==
                                             NSColor::secondarySelectedControlColor());
    a.foregroundColor = onDarkHighlight ? NSColor::whiteColor() : NSColor::blackColor();
    return a;
}

void NSCell::drawInteriorWithFrame(const NSRect& cellFrame, NSView* controlView) {
    if (_value.isNil()) return;
    if (const NSImage* image = _value.image()) {
        NSGraphicsContext* ctx = NSGraphicsContext::currentContext();
        bool flipped = ctx != nullptr && ctx->isFlipped();
        // The image is placed by its bottom-left corner, which in a flipped context lies at the
        // larger y: a frame at y 10 with an image 16 high gives y 26.
        NSPoint corner =
            flipped ? NSMakePoint(cellFrame.origin.x, cellFrame.origin.y + image->size().height)
                    : cellFrame.origin;
        image->compositeToPoint(corner, NSCompositingOperationSourceOver);
        return;
    }
    // An attributed string brings its own attributes; the cell's font, alignment and highlight are
    // not applied.
    if (const NSAttributedString* a = _value.attributedString()) {
        a->drawInRect(cellFrame);
        return;
    }
    std::string text = _value.stringValue();
    if (text.empty()) return;
    drawInRect(text, cellFrame, textAttributes(cellFrame, controlView));
}

NSColor NSCell::highlightColorWithFrame(const NSRect& /*cellFrame*/,
                                        const NSView* controlView) const {
    // The cast also yields null for a null view, which then gets the general colour below.
    if (const auto* table = dynamic_cast<const NSTableView*>(controlView)) {
        return table->highlightColor();
    }
    return NSColor::selectedControlColor();
}

}  // namespace kit
