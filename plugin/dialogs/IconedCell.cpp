#include "plugin/dialogs/IconedCell.h"

#include <algorithm>
#include <optional>
#include <string>

#include "kit/appkit/NSColor.h"
#include "kit/appkit/NSFont.h"
#include "kit/appkit/NSGraphicsContext.h"
#include "kit/appkit/NSParagraphStyle.h"
#include "kit/appkit/NSView.h"

namespace ComNORVESTAX4MORAV1ProductionPress_Plugin {

IconedCell::IconedCell(IconProperty* iconProperty) : kit::NSCell(), _iconProperty(iconProperty) {}

IconedCell::~IconedCell() = default;

std::unique_ptr<kit::NSImage> IconedCell::makeSwatchImage() const {
    return kit::NSImage::imageWithSize(kit::NSMakeSize(kSwatchSize, kSwatchSize));
}

kit::NSTextAttributes IconedCell::textAttributesWithFrame(const kit::NSRect& cellFrame,
                                                          const kit::NSView* controlView) const {
    kit::NSParagraphStyle paragraph = kit::NSParagraphStyle::defaultParagraphStyle();
    paragraph.setLineBreakMode(kit::NSLineBreakByTruncatingTail);

    // A selected row of the focused table is drawn on the strong highlight and takes white
    // text; a selected row of a table that is not the key view keeps black text on its pale
    // highlight.
    const bool onStrongHighlight =
        isHighlighted() && !(highlightColorWithFrame(cellFrame, controlView) ==
                             kit::NSColor::secondarySelectedControlColor());

    kit::NSTextAttributes attributes;
    attributes.font = kit::NSFont::systemFontOfSize(kit::NSFont::systemFontSize());
    attributes.paragraphStyle = paragraph;
    attributes.foregroundColor =
        onStrongHighlight ? kit::NSColor::whiteColor() : kit::NSColor::blackColor();
    return attributes;
}

void IconedCell::drawInteriorWithFrame(const kit::NSRect& cellFrame, kit::NSView* controlView) {
    const kit::CGFloat x = cellFrame.origin.x;
    const kit::CGFloat y = cellFrame.origin.y;
    const std::string text = stringValue();

    // The swatch is made anew from the current text on every draw, so it follows the text
    // whatever changed it.
    kit::CGFloat textLeft = x + kTextInset;
    if (std::unique_ptr<kit::NSImage> swatch = makeSwatchImage()) {
        std::optional<kit::NSColor> color;
        if (_iconProperty != nullptr) color = _iconProperty->iconColorWithString(text);
        if (color) {
            swatch->lockFocus();
            color->set();
            kit::NSRectFill(kit::NSMakeRect(0, 0, kSwatchSize, kSwatchSize));
            swatch->unlockFocus();

            // The image is placed by its bottom-left corner: in a flipped view (a table) that
            // is the bottom of the square, y + 16, so the swatch sits at the top of the cell.
            swatch->setSize(kit::NSMakeSize(kSwatchSize, kSwatchSize));
            const bool flipped = controlView != nullptr && controlView->isFlipped();
            swatch->compositeToPoint(
                kit::NSMakePoint(x + kSwatchInset, flipped ? y + kSwatchSize : y),
                kit::NSCompositingOperationSourceOver);
        }
    } else {
        // Without a swatch the text takes its room.
        textLeft = x + kSwatchInset;
    }

    if (text.empty()) return;

    const kit::CGFloat width = std::max<kit::CGFloat>(0, kit::NSMaxX(cellFrame) - textLeft);
    kit::drawInRect(text, kit::NSMakeRect(textLeft, y, width, cellFrame.size.height),
                    textAttributesWithFrame(cellFrame, controlView));
}

}  // namespace ComNORVESTAX4MORAV1ProductionPress_Plugin
