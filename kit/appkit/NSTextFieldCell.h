#pragma once

#include <optional>

#include "kit/appkit/NSCell.h"

namespace kit {

// A text cell with a text colour and an optional background (the table's default data cell and
// the columns' header cells).
class NSTextFieldCell : public NSCell {
  public:
    NSTextFieldCell();
    explicit NSTextFieldCell(const std::string& text);

    const NSColor& textColor() const { return _textColor; }
    void setTextColor(const NSColor& c) { _textColor = c; }
    const std::optional<NSColor>& backgroundColor() const { return _backgroundColor; }
    void setBackgroundColor(const NSColor& c) { _backgroundColor = c; }
    bool drawsBackground() const { return _drawsBackground; }
    void setDrawsBackground(bool d) { _drawsBackground = d; }

    // Fills the background when it draws one and is not highlighted, then draws the text in
    // the text colour (white when highlighted in the key table).
    void drawInteriorWithFrame(const NSRect& cellFrame, NSView* controlView) override;

  private:
    NSColor _textColor = NSColor::blackColor();
    std::optional<NSColor> _backgroundColor;
    bool _drawsBackground = false;
};

}  // namespace kit
