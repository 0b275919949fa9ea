#pragma once

#include <memory>

#include "kit/appkit/AppKitTypes.h"
#include "kit/appkit/NSAttributedString.h"
#include "kit/appkit/NSCell.h"
#include "kit/appkit/NSGeometry.h"
#include "kit/appkit/NSImage.h"
#include "plugin/dialogs/IconProperty.h"

namespace kit {
class NSView;
}

namespace ComNORVESTAX4MORAV1ProductionPress_Plugin {

// A table cell that draws a small square colour swatch followed by its text. The swatch colour
// is not kept in the cell: on every draw the cell asks its icon property for the colour of the
// text it is about to draw, so the swatch always matches the text shown.
class IconedCell : public kit::NSCell {
  public:
    static constexpr kit::CGFloat kSwatchSize = 16;
    // From the cell's left edge to the swatch.
    static constexpr kit::CGFloat kSwatchInset = 3;
    // From the cell's left edge to the text: the swatch, and a gap of 3 after it.
    static constexpr kit::CGFloat kTextInset = kSwatchInset + kSwatchSize + 3;

    // A plain text cell (the basic cell's init) with the icon property, which is not owned.
    explicit IconedCell(IconProperty* iconProperty);
    ~IconedCell() override;

    IconProperty* iconProperty() const { return _iconProperty; }
    void setIconProperty(IconProperty* iconProperty) { _iconProperty = iconProperty; }

    // Draws the swatch of the string value's colour in the square from (x + 3, y) to
    // (x + 19, y + 16) and the string value in the rectangle from x + 22 to the frame's right
    // edge, truncated at the tail. When no swatch image can be made, the text starts at x + 3.
    void drawInteriorWithFrame(const kit::NSRect& cellFrame, kit::NSView* controlView) override;

    // The attributes of the text: the system font, a tail-truncating paragraph style, black
    // text, or white in a highlighted row of the focused table.
    kit::NSTextAttributes textAttributesWithFrame(const kit::NSRect& cellFrame,
                                                  const kit::NSView* controlView) const;

  protected:
    // The swatch image, 16 × 16; nullptr when it cannot be made.
    virtual std::unique_ptr<kit::NSImage> makeSwatchImage() const;

  private:
    IconProperty* _iconProperty = nullptr;  // not owned
};

}  // namespace ComNORVESTAX4MORAV1ProductionPress_Plugin
