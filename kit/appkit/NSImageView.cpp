/*
 * Composites the view's image, if it has one, source-over at the image's own size.
 */
#include "kit/appkit/NSImageView.h"

namespace kit {

NSImageView::NSImageView(NSRect frame) : NSControl(frame) {}

void NSImageView::drawRect(const NSRect& /*dirtyRect*/) {
    if (!_image) return;
    // The point is the image's bottom-left corner: in a flipped view a 20-high image goes at y 20,
    // so its top meets y 0.
    NSPoint corner = isFlipped() ? NSMakePoint(0, _image->size().height) : NSMakePoint(0, 0);
    _image->compositeToPoint(corner, NSCompositingOperationSourceOver);
}

}  // namespace kit
