#include "kit/appkit/NSFont.h"

#include "kit/appkit/NumberText.h"

namespace kit {

NSFont NSFont::systemFontOfSize(CGFloat size) {
    return NSFont(".SystemFont", size > 0 ? size : systemFontSize());
}

NSFont NSFont::boldSystemFontOfSize(CGFloat size) {
    return NSFont(".SystemFont-Bold", size > 0 ? size : systemFontSize());
}

CGFloat NSFont::widthOfString(std::string_view text) const {
    return static_cast<CGFloat>(detail::utf8Length(text)) * advancePerCharacter();
}

}  // namespace kit
