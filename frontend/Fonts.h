#pragma once

#include <QFont>

#include "kit/appkit/NSFont.h"

namespace frontend {

// The kit's fonts on the screen: the kit's sizes are in points of a screen where a point is a
// pixel, so a size becomes a pixel size. Every kit font is the one Latin family the front end
// pins (Japanese text falls back to the Japanese font the system has); bold names stay bold.
QFont qtFont(const kit::NSFont& font);

// The family every window uses, so pictures look alike on every machine.
const char* pinnedFontFamily();

}  // namespace frontend
