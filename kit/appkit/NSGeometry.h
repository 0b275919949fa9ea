#pragma once

#include <string>
#include <string_view>

#include "kit/appkit/AppKitTypes.h"

namespace kit {

// Geometry in the platform's coordinates: the origin is at the bottom left and y grows
// upwards, unless the view that holds the rectangle is flipped (then y grows downwards).
struct NSPoint {
    CGFloat x = 0;
    CGFloat y = 0;
    bool operator==(const NSPoint&) const = default;
};

struct NSSize {
    CGFloat width = 0;
    CGFloat height = 0;
    bool operator==(const NSSize&) const = default;
};

struct NSRect {
    NSPoint origin;
    NSSize size;
    bool operator==(const NSRect&) const = default;
};

inline NSPoint NSMakePoint(CGFloat x, CGFloat y) { return NSPoint{x, y}; }
inline NSSize NSMakeSize(CGFloat w, CGFloat h) { return NSSize{w, h}; }
inline NSRect NSMakeRect(CGFloat x, CGFloat y, CGFloat w, CGFloat h) {
    return NSRect{NSPoint{x, y}, NSSize{w, h}};
}
inline constexpr NSRect NSZeroRect{};

inline CGFloat NSMinX(const NSRect& r) { return r.origin.x; }
inline CGFloat NSMinY(const NSRect& r) { return r.origin.y; }
inline CGFloat NSMaxX(const NSRect& r) { return r.origin.x + r.size.width; }
inline CGFloat NSMaxY(const NSRect& r) { return r.origin.y + r.size.height; }
inline CGFloat NSWidth(const NSRect& r) { return r.size.width; }
inline CGFloat NSHeight(const NSRect& r) { return r.size.height; }

// True when the rectangle has no area (a zero or negative width or height).
bool NSIsEmptyRect(const NSRect& r);
bool NSIntersectsRect(const NSRect& a, const NSRect& b);
NSRect NSIntersectionRect(const NSRect& a, const NSRect& b);
bool NSPointInRect(const NSPoint& p, const NSRect& r);
// True when b lies wholly inside a.
bool NSContainsRect(const NSRect& a, const NSRect& b);

// "{{x, y}, {w, h}}", for messages and test output.
std::string NSStringFromRect(const NSRect& r);
// Reads the nib form "x y width height" (also with commas or braces); false when it is no
// rectangle.
bool NSRectFromString(std::string_view text, NSRect& out);

}  // namespace kit
