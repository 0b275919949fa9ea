#pragma once

#include "kit/appkit/NSColor.h"
#include "kit/appkit/NSGeometry.h"

namespace kit {

class NSAttributedString;
class NSImage;

// Compositing operations with the toolkit's numbers.
enum NSCompositingOperation : NSInteger {
    NSCompositingOperationClear = 0,
    NSCompositingOperationCopy = 1,
    NSCompositingOperationSourceOver = 2,
    NSCompositingOperationSourceIn = 3,
    NSCompositingOperationSourceOut = 4,
    NSCompositingOperationSourceAtop = 5,
    NSCompositingOperationDestinationOver = 6,
    NSCompositingOperationDestinationIn = 7,
    NSCompositingOperationDestinationOut = 8,
    NSCompositingOperationDestinationAtop = 9,
    NSCompositingOperationXOR = 10,
};

// Where drawing goes. Views, cells, images and strings draw into the current context, in the
// coordinates of the view being drawn (the kit does not translate between views). A desktop
// front end supplies a context that paints; tests use RecordingGraphicsContext.
//
// The current context is process-wide, like the platform's, and kept as a stack: an image's
// lockFocus pushes the image's own context, unlockFocus pops it.
class NSGraphicsContext {
  public:
    NSGraphicsContext() = default;
    NSGraphicsContext(const NSGraphicsContext&) = delete;
    NSGraphicsContext& operator=(const NSGraphicsContext&) = delete;
    virtual ~NSGraphicsContext();

    // nullptr when nothing is set up to draw into.
    static NSGraphicsContext* currentContext();
    // Replaces the top of the stack (pushes when the stack is empty); nullptr clears it.
    static void setCurrentContext(NSGraphicsContext* context);
    static void pushContext(NSGraphicsContext* context);
    static void popContext();

    // The colour that NSRectFill fills with (NSColor::set). Black until set.
    const NSColor& fillColor() const { return _fillColor; }
    void setFillColor(const NSColor& color) { _fillColor = color; }

    // Whether the view being drawn is flipped (y grows downwards); a view's display sets it.
    // An image composited at a point covers the rectangle above that point in unflipped
    // coordinates and below it, on screen, in flipped ones: (x, y - height) to (x + width, y).
    bool isFlipped() const { return _flipped; }
    void setFlipped(bool flipped) { _flipped = flipped; }

    virtual void fillRect(const NSRect& rect, const NSColor& color) = 0;
    // The image with its bottom-left corner at the point.
    virtual void compositeImage(const NSImage& image, const NSPoint& point,
                                NSCompositingOperation operation) = 0;
    virtual void drawText(const NSAttributedString& text, const NSRect& rect) = 0;

  private:
    NSColor _fillColor = NSColor::blackColor();
    bool _flipped = false;
};

// Fills the rectangle with the current context's fill colour; nothing without a context.
void NSRectFill(const NSRect& rect);

}  // namespace kit
