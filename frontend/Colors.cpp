#include "frontend/Colors.h"

#include <algorithm>
#include <cmath>

#include "kit/appkit/NSColorSpace.h"

namespace frontend {

namespace {
int channel(double v) { return static_cast<int>(std::lround(std::clamp(v, 0.0, 1.0) * 255)); }
}  // namespace

QColor qtColor(const kit::NSColor& color) {
    // The kit's colour management decides what a colour looks like; the front end only shows it.
    kit::NSColor rgb = color.colorUsingColorSpace(kit::NSColorSpace::sRGBColorSpace());
    return QColor(channel(rgb.redComponent()), channel(rgb.greenComponent()),
                  channel(rgb.blueComponent()), channel(rgb.alphaComponent()));
}

}  // namespace frontend
