/*
 * Builds a Qt font from a kit font's size and name.
 */
#include "frontend/Fonts.h"

#include <cmath>

namespace frontend {

const char* pinnedFontFamily() { return "DejaVu Sans"; }

QFont qtFont(const kit::NSFont& font) {
    QFont f(QString::fromLatin1(pinnedFontFamily()));
    // Qt needs a pixel size above zero: 12.5 becomes 13, 0.3 becomes 1.
    f.setPixelSize(std::max(1, static_cast<int>(std::lround(font.pointSize()))));
    if (font.fontName().find("Bold") != std::string::npos) f.setBold(true);
    return f;
}

}  // namespace frontend
