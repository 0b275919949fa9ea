/*
 * Cuts a one-line text to a width by measuring whole candidate strings through NSStringDrawing, so
 * an installed measurer decides the result. Early returns settle the cases that need no cut.
 * Otherwise the mode sets how a candidate is built from n kept characters, and a binary search
 * finds the largest n that fits.
 */
#include "kit/appkit/NSParagraphStyle.h"

#include "kit/appkit/NSFont.h"
#include "kit/appkit/NSStringDrawing.h"
#include "kit/foundation/Utf8.h"

namespace kit {

namespace {

// The largest n in 0..limit for which `fits(n)` holds, `fits` holding for a prefix of the
// range only (a longer piece of text is never narrower).
template <typename Fits>
std::size_t largestFitting(std::size_t limit, Fits fits) {
    std::size_t low = 0, high = limit;
    while (low < high) {
        // Rounded up so that `low = mid` makes progress: with low 3 and high 4, rounding down
        // would give 3 forever.
        const std::size_t mid = low + (high - low + 1) / 2;
        if (fits(mid))
            low = mid;
        else
            high = mid - 1;
    }
    // A result of 0 was never tried, so the truncating modes first check that the ellipsis alone
    // fits.
    return low;
}

}  // namespace

std::string visibleTextOfLine(std::string_view text, CGFloat width, const NSFont& font,
                              NSLineBreakMode mode) {
    // Tested before the width, so such a font gives the whole text even at width 0.
    if (font.pointSize() <= 0) return std::string(text);
    if (width <= 0) return std::string();
    // A small tolerance so that a width of exactly n characters holds n characters.
    auto fits = [&](const std::string& s) {
        return NSStringDrawing::sizeWithFont(s, font).width <= width + 1e-9;
    };
    std::string whole(text);
    if (fits(whole)) return whole;
    const std::size_t length = utf8CharacterCount(text);
    static const std::string ellipsis = "\u2026";
    switch (mode) {
        case NSLineBreakByTruncatingTail: {
            if (!fits(ellipsis)) return std::string();
            const std::size_t keep = largestFitting(
                length, [&](std::size_t n) { return fits(utf8Prefix(text, n) + ellipsis); });
            return utf8Prefix(text, keep) + ellipsis;
        }
        case NSLineBreakByTruncatingHead: {
            if (!fits(ellipsis)) return std::string();
            const std::size_t keep = largestFitting(
                length, [&](std::size_t n) { return fits(ellipsis + utf8Suffix(text, n)); });
            return ellipsis + utf8Suffix(text, keep);
        }
        case NSLineBreakByTruncatingMiddle: {
            if (!fits(ellipsis)) return std::string();
            auto middle = [&](std::size_t keep) {
                // The head gets the odd character: 5 kept are 3 before the ellipsis and 2 after.
                const std::size_t head = (keep + 1) / 2;
                return utf8Prefix(text, head) + ellipsis + utf8Suffix(text, keep - head);
            };
            const std::size_t keep =
                largestFitting(length, [&](std::size_t n) { return fits(middle(n)); });
            return middle(keep);
        }
        case NSLineBreakByWordWrapping:
        case NSLineBreakByCharWrapping:
        case NSLineBreakByClipping: break;
    }
    // Without an ellipsis no check is needed first: if not even one character fits, keep is 0 and
    // the result empty.
    const std::size_t keep =
        largestFitting(length, [&](std::size_t n) { return fits(utf8Prefix(text, n)); });
    return utf8Prefix(text, keep);
}

}  // namespace kit
