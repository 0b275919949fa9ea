/*
 * Tests rectangles against points and each other, and turns them to and from text. The functions
 * hold no state; each answer depends on the arguments alone. For points and overlaps the minimum
 * edges count as inside and the maximum edges as outside, while containment accepts shared edges.
 */
#include "kit/appkit/NSGeometry.h"

#include <algorithm>
#include <string_view>

#include "kit/appkit/NumberText.h"

namespace kit {

bool NSIsEmptyRect(const NSRect& r) { return r.size.width <= 0 || r.size.height <= 0; }

// Strict comparisons mean that rectangles which only touch do not overlap: x from 0 to 10 against
// 10 to 20 fails at 10 < 10.
bool NSIntersectsRect(const NSRect& a, const NSRect& b) {
    if (NSIsEmptyRect(a) || NSIsEmptyRect(b)) return false;
    return NSMinX(a) < NSMaxX(b) && NSMinX(b) < NSMaxX(a) && NSMinY(a) < NSMaxY(b) &&
           NSMinY(b) < NSMaxY(a);
}

NSRect NSIntersectionRect(const NSRect& a, const NSRect& b) {
    if (!NSIntersectsRect(a, b)) return NSZeroRect;
    CGFloat x0 = std::max(NSMinX(a), NSMinX(b));
    CGFloat y0 = std::max(NSMinY(a), NSMinY(b));
    CGFloat x1 = std::min(NSMaxX(a), NSMaxX(b));
    CGFloat y1 = std::min(NSMaxY(a), NSMaxY(b));
    return NSMakeRect(x0, y0, x1 - x0, y1 - y0);
}

bool NSPointInRect(const NSPoint& p, const NSRect& r) {
    return p.x >= NSMinX(r) && p.x < NSMaxX(r) && p.y >= NSMinY(r) && p.y < NSMaxY(r);
}

bool NSContainsRect(const NSRect& a, const NSRect& b) {
    // An empty b is refused even when it lies within a; a non-empty rectangle contains itself.
    return !NSIsEmptyRect(b) && NSMinX(b) >= NSMinX(a) && NSMinY(b) >= NSMinY(a) &&
           NSMaxX(b) <= NSMaxX(a) && NSMaxY(b) <= NSMaxY(a);
}

std::string NSStringFromRect(const NSRect& r) {
    using detail::numberText;
    return "{{" + numberText(r.origin.x) + ", " + numberText(r.origin.y) + "}, {" +
           numberText(r.size.width) + ", " + numberText(r.size.height) + "}}";
}

// Separators may repeat or mix, so "1 2 3 4" and "{{1, 2}, {3, 4}}" read alike. On failure out is
// left untouched.
bool NSRectFromString(std::string_view text, NSRect& out) {
    // Four numbers between separators, read in place: every frame of a nib passes here.
    auto separates = [](char c) {
        return c == ' ' || c == ',' || c == '{' || c == '}' || c == '\t' || c == '\n';
    };
    double numbers[4];
    std::size_t count = 0;
    const char* p = text.data();
    const char* const end = p + text.size();
    while (p != end) {
        if (separates(*p)) {
            ++p;
            continue;
        }
        const char* const start = p;
        while (p != end && !separates(*p)) ++p;
        auto v = detail::parseNumber(std::string_view(start, static_cast<std::size_t>(p - start)));
        // The count is tested before the store below, so a fifth number fails instead of writing
        // past the array.
        if (!v || count == 4) return false;
        numbers[count++] = *v;
    }
    if (count != 4) return false;
    out = NSMakeRect(numbers[0], numbers[1], numbers[2], numbers[3]);
    return true;
}

}  // namespace kit
