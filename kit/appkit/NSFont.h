#pragma once

#include <string>
#include <string_view>

#include "kit/appkit/AppKitTypes.h"

namespace kit {

// A font: a name and a point size. Text is measured headlessly: every character advances by
// 0.6 of the point size, a line is 1.2 times the point size high. That is enough to lay out and
// truncate text deterministically; a desktop front end measures with its own fonts.
class NSFont {
  public:
    NSFont() : NSFont(systemFontOfSize(systemFontSize())) {}
    NSFont(std::string name, CGFloat size) : _name(std::move(name)), _size(size) {}

    static CGFloat systemFontSize() { return 13.0; }
    static CGFloat smallSystemFontSize() { return 11.0; }
    // The system font; a size of 0 or less gives the system font size.
    static NSFont systemFontOfSize(CGFloat size);
    static NSFont boldSystemFontOfSize(CGFloat size);

    const std::string& fontName() const { return _name; }
    CGFloat pointSize() const { return _size; }

    CGFloat advancePerCharacter() const { return _size * 0.6; }
    CGFloat lineHeight() const { return _size * 1.2; }
    // Width of a text, counting characters (code points).
    CGFloat widthOfString(std::string_view text) const;

    bool operator==(const NSFont&) const = default;

  private:
    std::string _name;
    CGFloat _size = 13.0;
};

}  // namespace kit
