#pragma once

#include <QColor>

#include "kit/appkit/NSColor.h"

namespace frontend {

// What a kit colour looks like on the screen: its sRGB form as the kit's colour management
// gives it, with its alpha.
QColor qtColor(const kit::NSColor& color);

}  // namespace frontend
