#pragma once

#include <string>
#include <string_view>

#include "kit/appkit/AppKitTypes.h"

namespace kit {

// A font: a name and a point size. Text is measured through `NSStringDrawing`: headlessly a wide
// East Asian character advances a full em and every other one 0.6 em, a line is 1.2 em high;
// a desktop front end installs its own fonts' measure there.
class NSFont {
  public:
    NSFont() : NSFont(systemFontOfSize(systemFontSize())) {}
    NSFont(std::string_view name, CGFloat size);

    static CGFloat systemFontSize() { return 13.0; }
    static CGFloat smallSystemFontSize() { return 11.0; }
    // The system font; a size of 0 or less gives the system font size.
    static NSFont systemFontOfSize(CGFloat size);
    static NSFont boldSystemFontOfSize(CGFloat size);

    const std::string& fontName() const { return *_name; }
    CGFloat pointSize() const { return _size; }

    // The headless advance of a narrow character and the headless line height.
    CGFloat advancePerCharacter() const { return _size * 0.6; }
    CGFloat lineHeight() const { return _size * 1.2; }
    // Width of one line of text, as `NSStringDrawing` measures it.
    CGFloat widthOfString(std::string_view text) const;

    bool operator==(const NSFont&) const = default;

  private:
    NSFont(const std::string* name, CGFloat size) : _name(name), _size(size) {}

    // Names are held once for the program: a font is a name and a size, and every attributed
    // item of a list carries one, so equal names are one string and compare by address.
    const std::string* _name;
    CGFloat _size = 13.0;
};

}  // namespace kit
