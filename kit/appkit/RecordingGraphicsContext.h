#pragma once

#include <string>
#include <vector>

#include "kit/appkit/NSAttributedString.h"
#include "kit/appkit/NSGraphicsContext.h"

namespace kit {

// A context that keeps what is drawn, in order, for tests and for the image's own contents.
class RecordingGraphicsContext : public NSGraphicsContext {
  public:
    struct Operation {
        enum class Kind { Fill, Composite, Text };
        Kind kind = Kind::Fill;
        // Fill: the rectangle. Composite: the covered rectangle (point and image size).
        // Text: the rectangle given to the drawing.
        NSRect rect;
        // Fill: the colour. Text: the colour of the first run (black by default).
        NSColor color;
        // Composite.
        NSPoint point;
        NSCompositingOperation operation = NSCompositingOperationCopy;
        std::vector<Operation> imageContents;  // what had been drawn into the image
        // Text: the attributed string, its plain text, and the part of its first line that
        // shows in the rectangle's width (see visibleTextOfLine).
        NSAttributedString attributedText;
        std::string text;
        std::string visibleText;
    };

    void fillRect(const NSRect& rect, const NSColor& color) override;
    void compositeImage(const NSImage& image, const NSPoint& point,
                        NSCompositingOperation operation) override;
    void drawText(const NSAttributedString& text, const NSRect& rect) override;

    const std::vector<Operation>& operations() const { return _operations; }
    std::vector<Operation> fills() const;
    std::vector<Operation> composites() const;
    std::vector<Operation> texts() const;
    void clear() { _operations.clear(); }

  private:
    std::vector<Operation> _operations;
};

}  // namespace kit
