#pragma once

#include <QPainter>

#include "kit/appkit/NSGraphicsContext.h"
#include "kit/appkit/RecordingGraphicsContext.h"

namespace kit {
class NSView;
}

namespace frontend {

// The kit's graphics context on a QPainter: what a view draws in its own coordinates (flipped
// or not) lands in the widget that shows it. While it exists it is the kit's current context.
class PainterContext : public kit::NSGraphicsContext {
  public:
    // `viewHeight` is the height of the view being drawn, for unflipped coordinates.
    PainterContext(QPainter& painter, double viewHeight);
    ~PainterContext() override;
    PainterContext(const PainterContext&) = delete;
    PainterContext& operator=(const PainterContext&) = delete;

    void fillRect(const kit::NSRect& rect, const kit::NSColor& color) override;
    void compositeImage(const kit::NSImage& image, const kit::NSPoint& point,
                        kit::NSCompositingOperation operation) override;
    void drawText(const kit::NSAttributedString& text, const kit::NSRect& rect) override;

    // Draws a view and what shows inside it, as the kit's display does, into the painter.
    static void paintView(kit::NSView& view, QPainter& painter);

  private:
    QRectF toQt(const kit::NSRect& rect) const;
    void replay(const std::vector<kit::RecordingGraphicsContext::Operation>& operations,
                const QRectF& target, double imageHeight);
    void drawTextIn(const kit::NSAttributedString& text, const QRectF& rect);

    QPainter& _painter;
    double _height;
};

}  // namespace frontend
