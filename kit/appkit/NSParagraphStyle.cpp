#include "kit/appkit/NSParagraphStyle.h"

#include <cmath>

#include "kit/appkit/NSFont.h"
#include "kit/appkit/NumberText.h"

namespace kit {

std::string visibleTextOfLine(std::string_view text, CGFloat width, const NSFont& font,
                              NSLineBreakMode mode) {
    const std::size_t length = detail::utf8Length(text);
    const CGFloat advance = font.advancePerCharacter();
    if (advance <= 0) return std::string(text);
    if (width <= 0) return std::string();
    // A small tolerance so that a width of exactly n characters holds n characters.
    const auto fits = static_cast<std::size_t>(std::floor(width / advance + 1e-9));
    if (length <= fits) return std::string(text);
    static const std::string ellipsis = "\u2026";
    switch (mode) {
        case NSLineBreakByTruncatingTail:
            if (fits == 0) return std::string();
            return detail::utf8Prefix(text, fits - 1) + ellipsis;
        case NSLineBreakByTruncatingHead:
            if (fits == 0) return std::string();
            return ellipsis + detail::utf8Suffix(text, fits - 1);
        case NSLineBreakByTruncatingMiddle: {
            if (fits == 0) return std::string();
            std::size_t keep = fits - 1;
            std::size_t head = (keep + 1) / 2;
            return detail::utf8Prefix(text, head) + ellipsis +
                   detail::utf8Suffix(text, keep - head);
        }
        case NSLineBreakByWordWrapping:
        case NSLineBreakByCharWrapping:
        case NSLineBreakByClipping: break;
    }
    return detail::utf8Prefix(text, fits);
}

}  // namespace kit
