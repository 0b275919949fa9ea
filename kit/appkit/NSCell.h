#pragma once

#include <string>

#include "kit/appkit/NSColor.h"
#include "kit/appkit/NSFont.h"
#include "kit/appkit/NSGeometry.h"
#include "kit/appkit/NSParagraphStyle.h"
#include "kit/appkit/ObjectValue.h"
#include "kit/foundation/NSObject.h"

namespace kit {

class NSView;

enum NSCellType : NSInteger { NSNullCellType = 0, NSTextCellType = 1, NSImageCellType = 2 };

// A cell: draws one value in a frame of a view (a table's data cells are cells; controls keep
// their state themselves). The table sets the value and the highlight before each draw.
class NSCell : public NSObject {
  public:
    // The platform's `init`: a text cell with empty text.
    NSCell();
    // initTextCell.
    explicit NSCell(const std::string& text);
    ~NSCell() override;

    NSCellType type() const { return _type; }
    void setType(NSCellType type) { _type = type; }

    const ObjectValue& objectValue() const { return _value; }
    virtual void setObjectValue(const ObjectValue& value) { _value = value; }
    std::string stringValue() const { return _value.stringValue(); }
    void setStringValue(const std::string& s) { setObjectValue(ObjectValue(s)); }
    NSAttributedString attributedStringValue() const { return _value.attributedStringValue(); }
    double doubleValue() const { return _value.doubleValue(); }
    NSInteger integerValue() const { return _value.integerValue(); }

    bool isHighlighted() const { return _highlighted; }
    void setHighlighted(bool h) { _highlighted = h; }
    bool isEnabled() const { return _enabled; }
    void setEnabled(bool e) { _enabled = e; }
    bool isEditable() const { return _editable; }
    void setEditable(bool e) { _editable = e; }

    const NSFont& font() const { return _font; }
    void setFont(const NSFont& font) { _font = font; }
    NSLineBreakMode lineBreakMode() const { return _lineBreakMode; }
    void setLineBreakMode(NSLineBreakMode mode) { _lineBreakMode = mode; }
    NSTextAlignment alignment() const { return _alignment; }
    void setAlignment(NSTextAlignment a) { _alignment = a; }

    // Draws the whole cell; the basic cell draws just its interior.
    virtual void drawWithFrame(const NSRect& cellFrame, NSView* controlView);
    // Text: the value's text, one line, with the cell's font and line-break mode, black (white
    // when highlighted in the key table). Image: the image at the frame's corner. Nothing for
    // a nil value.
    virtual void drawInteriorWithFrame(const NSRect& cellFrame, NSView* controlView);
    // The colour a highlighted cell is drawn on in the view: in a table, the alternate
    // selected control colour when the table is the key view (first responder of the key
    // window), else the secondary selected control colour; elsewhere the selected control
    // colour.
    virtual NSColor highlightColorWithFrame(const NSRect& cellFrame,
                                            const NSView* controlView) const;

  protected:
    // The attributes the basic cell draws its text with.
    NSTextAttributes textAttributes(const NSRect& cellFrame, const NSView* controlView) const;

  private:
    NSCellType _type = NSTextCellType;
    ObjectValue _value;
    bool _highlighted = false;
    bool _enabled = true;
    bool _editable = false;
    NSFont _font;
    NSLineBreakMode _lineBreakMode = NSLineBreakByTruncatingTail;
    NSTextAlignment _alignment = NSTextAlignmentNatural;
};

}  // namespace kit
