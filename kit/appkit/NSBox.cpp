/*
 * Fills the whole bounds, whatever the dirty rectangle, once a fill colour is set and a context is
 * current.
 */
#include "kit/appkit/NSBox.h"

#include "kit/appkit/NSGraphicsContext.h"

namespace kit {

NSBox::NSBox(NSRect frame) : NSView(frame) {}

void NSBox::drawRect(const NSRect& /*dirtyRect*/) {
    NSGraphicsContext* ctx = NSGraphicsContext::currentContext();
    if (ctx != nullptr && _fillColor) ctx->fillRect(bounds(), *_fillColor);
}

}  // namespace kit
