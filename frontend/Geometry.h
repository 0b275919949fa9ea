#pragma once

#include <QRect>

#include "kit/appkit/NSGeometry.h"

namespace frontend {

// A kit frame in Qt geometry. Kit frames are in the superview's coordinates with the origin at
// the bottom left, or at the top left when the superview is flipped; Qt's are always top left.
// Edges are rounded (not origin and size), so that views that meet in the kit meet on screen.
QRect qtRect(const kit::NSRect& frame, double superviewHeight, bool superviewFlipped);

// A rectangle drawn in a view's own coordinates (flipped or not) in the widget's.
QRectF qtDrawingRect(const kit::NSRect& rect, double viewHeight, bool viewFlipped);

}  // namespace frontend
