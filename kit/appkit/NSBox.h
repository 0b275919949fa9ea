/*
 * Keeps a box's title and optional fill; both setters store the value before calling
 * noteChanged(), and drawing reads only the fill.
 */
#pragma once

#include <optional>
#include <string>

#include "kit/appkit/NSColor.h"
#include "kit/appkit/NSView.h"

namespace kit {

// A box: a titled frame around its subviews, optionally filled.
class NSBox : public NSView {
  public:
    explicit NSBox(NSRect frame = NSZeroRect);

    const std::string& title() const { return _title; }
    void setTitle(const std::string& t) {
        _title = t;
        noteChanged();
    }
    const std::optional<NSColor>& fillColor() const { return _fillColor; }
    void setFillColor(const NSColor& c) {
        _fillColor = c;
        noteChanged();
    }

    void drawRect(const NSRect& dirtyRect) override;

  private:
    std::string _title;
    // Empty until setFillColor is called; a colour once set can be replaced but not removed.
    std::optional<NSColor> _fillColor;
};

}  // namespace kit
