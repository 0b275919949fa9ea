/*
 * Turns kit rectangles into Qt's top-left coordinates, rounded to whole pixels for widget frames
 * and unrounded for drawing.
 */
#include "frontend/Geometry.h"

#include <cmath>

namespace frontend {

QRect qtRect(const kit::NSRect& frame, double superviewHeight, bool superviewFlipped) {
    double top =
        superviewFlipped ? frame.origin.y : superviewHeight - frame.origin.y - frame.size.height;
    long left = std::lround(frame.origin.x);
    long right = std::lround(frame.origin.x + frame.size.width);
    // Superview height 100, y 10.4, height 20.2: top 69.4 and bottom 89.6 round to 69 and 90, so
    // the widget is 21 high.
    long y0 = std::lround(top);
    long y1 = std::lround(top + frame.size.height);
    return QRect(static_cast<int>(left), static_cast<int>(y0),
                 static_cast<int>(std::max(0L, right - left)),
                 static_cast<int>(std::max(0L, y1 - y0)));
}

QRectF qtDrawingRect(const kit::NSRect& rect, double viewHeight, bool viewFlipped) {
    double top = viewFlipped ? rect.origin.y : viewHeight - rect.origin.y - rect.size.height;
    return QRectF(rect.origin.x, top, rect.size.width, rect.size.height);
}

}  // namespace frontend
