#pragma once

#include <string>
#include <string_view>

#include "kit/appkit/AppKitTypes.h"

namespace kit {

class NSFont;

// Line-break modes with the toolkit's numbers.
enum NSLineBreakMode : NSInteger {
    NSLineBreakByWordWrapping = 0,
    NSLineBreakByCharWrapping = 1,
    NSLineBreakByClipping = 2,
    NSLineBreakByTruncatingHead = 3,
    NSLineBreakByTruncatingTail = 4,
    NSLineBreakByTruncatingMiddle = 5,
};

enum NSTextAlignment : NSInteger {
    NSTextAlignmentLeft = 0,
    NSTextAlignmentRight = 1,
    NSTextAlignmentCenter = 2,
    NSTextAlignmentJustified = 3,
    NSTextAlignmentNatural = 4,
};

// A paragraph style. A value: `defaultParagraphStyle()` gives a copy that may be changed (the
// platform's mutable copy).
class NSParagraphStyle {
  public:
    static NSParagraphStyle defaultParagraphStyle() { return NSParagraphStyle(); }

    NSLineBreakMode lineBreakMode() const { return _lineBreakMode; }
    void setLineBreakMode(NSLineBreakMode mode) { _lineBreakMode = mode; }
    NSTextAlignment alignment() const { return _alignment; }
    void setAlignment(NSTextAlignment a) { _alignment = a; }

    bool operator==(const NSParagraphStyle&) const = default;

  private:
    NSLineBreakMode _lineBreakMode = NSLineBreakByWordWrapping;
    NSTextAlignment _alignment = NSTextAlignmentNatural;
};

// The part of a one-line text that shows in a given width with a font and line-break mode:
// the truncating modes replace what does not fit by an ellipsis ("…") at the tail, head or
// middle; the other modes cut it off. A width too small for even the ellipsis shows nothing.
std::string visibleTextOfLine(std::string_view text, CGFloat width, const NSFont& font,
                              NSLineBreakMode mode);

}  // namespace kit
