/*
 * Fills the frame with a colour value or leaves an image value to NSCell's drawing; a cell with
 * neither draws nothing.
 */
#include "kit/appkit/NSImageCell.h"

#include "kit/appkit/NSGraphicsContext.h"

namespace kit {

NSImageCell::NSImageCell() { setType(NSImageCellType); }

void NSImageCell::drawInteriorWithFrame(const NSRect& cellFrame, NSView* controlView) {
    if (const NSColor* color = objectValue().color()) {
        if (NSGraphicsContext* ctx = NSGraphicsContext::currentContext()) {
            ctx->fillRect(cellFrame, *color);
        }
        // A colour value ends here even when there is no current context.
        return;
    }
    if (objectValue().image() != nullptr) NSCell::drawInteriorWithFrame(cellFrame, controlView);
}

}  // namespace kit
