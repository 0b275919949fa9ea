#pragma once

namespace frontend {

// Hands the kit the measure of the fonts the windows draw with (Qt's metrics of qtFont), so
// that everything the kit lays out, cuts or wraps fits what the screen shows. Needs a Qt
// application (fonts come from it); `removeFontMeasure` puts the kit's headless measure back.
void installFontMeasure();
void removeFontMeasure();

}  // namespace frontend
