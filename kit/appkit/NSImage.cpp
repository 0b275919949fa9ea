#include "kit/appkit/NSImage.h"

namespace kit {

NSImage::NSImage(NSSize size) : _size(size) {}

std::unique_ptr<NSImage> NSImage::imageWithSize(NSSize size) {
    if (!(size.width > 0) || !(size.height > 0)) return nullptr;
    return std::make_unique<NSImage>(size);
}

void NSImage::lockFocus() {
    NSGraphicsContext::pushContext(&_contents);
    ++_focusDepth;
}

void NSImage::unlockFocus() {
    if (_focusDepth == 0) return;
    --_focusDepth;
    if (NSGraphicsContext::currentContext() == &_contents) NSGraphicsContext::popContext();
}

void NSImage::compositeToPoint(const NSPoint& point, NSCompositingOperation operation) const {
    NSGraphicsContext* ctx = NSGraphicsContext::currentContext();
    if (ctx == nullptr || ctx == &_contents) return;
    ctx->compositeImage(*this, point, operation);
}

}  // namespace kit
