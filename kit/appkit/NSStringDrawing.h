#pragma once

#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "kit/appkit/AppKitTypes.h"
#include "kit/appkit/NSFont.h"
#include "kit/appkit/NSGeometry.h"

namespace kit {

struct NSTextAttributes;

// How much room a text takes when it is drawn: the platform's string drawing measures
// (`sizeWithAttributes`, `boundingRectWithSize`). Everything in the kit that lays out, truncates
// or wraps text measures here, so a front end that draws with real fonts hands its measure to
// `setMeasurer` and every headless check then sees what its windows show.
//
// Without a measurer of its own the measure is the headless one: a wide East Asian character
// (ideographs, kana, hangul, full-width forms) advances a full em, every other character 0.6 em,
// and a line is 1.2 em high.
class NSStringDrawing {
  public:
    // Measures one line of text (no line breaks in it) drawn in a font.
    using Measurer = std::function<NSSize(std::string_view text, const NSFont& font)>;

    // Installs a measure; an empty one puts the headless measure back.
    static void setMeasurer(Measurer measurer);
    static bool hasCustomMeasurer();

    // One line of text in a font: its width and its line height.
    static NSSize sizeWithFont(std::string_view text, const NSFont& font);
    // The same with attributes; no font means the system font.
    static NSSize sizeWithAttributes(std::string_view text, const NSTextAttributes& attributes);
    // The headless measure, whatever measurer is installed.
    static NSSize headlessSize(std::string_view text, const NSFont& font);

    // The lines a text takes when it wraps in a width: broken at its line breaks, then before
    // a word that would not fit, and inside a word (or between wide characters, which need no
    // spaces) only where the word alone is wider than the width. Spaces at a break are dropped.
    static std::vector<std::string> wrappedLines(std::string_view text, CGFloat width,
                                                 const NSFont& font);
    // The size of the wrapped text: the widest line by the lines' height. No width (0 or less)
    // means no wrapping.
    static NSSize boundingSizeWithWidth(std::string_view text, CGFloat width, const NSFont& font);
};

}  // namespace kit
