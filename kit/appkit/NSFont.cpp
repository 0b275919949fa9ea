#include "kit/appkit/NSFont.h"

#include "kit/appkit/NSStringDrawing.h"

namespace kit {

NSFont NSFont::systemFontOfSize(CGFloat size) {
    return NSFont(".SystemFont", size > 0 ? size : systemFontSize());
}

NSFont NSFont::boldSystemFontOfSize(CGFloat size) {
    return NSFont(".SystemFont-Bold", size > 0 ? size : systemFontSize());
}

CGFloat NSFont::widthOfString(std::string_view text) const {
    return NSStringDrawing::sizeWithFont(text, *this).width;
}

}  // namespace kit
