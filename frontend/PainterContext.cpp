/*
 * Carries out the kit's drawing calls on a QPainter. paintView makes a context for one view, sets
 * its flippedness and calls the view's drawRect; fills, images and text then arrive here, and toQt
 * turns their rectangles into widget coordinates. An image without a bitmap is a list of recorded
 * operations, which replay draws one by one, calling itself for images within images.
 */
#include "frontend/PainterContext.h"

#include <QFontMetricsF>
#include <QImage>

#include "frontend/Colors.h"
#include "frontend/Fonts.h"
#include "frontend/Geometry.h"
#include "kit/appkit/NSAttributedString.h"
#include "kit/appkit/NSImage.h"
#include "kit/appkit/NSView.h"

namespace frontend {

PainterContext::PainterContext(QPainter& painter, double viewHeight)
    : _painter(painter), _height(viewHeight) {
    // The destructor pops what is pushed here, so contexts must end in the reverse order of their
    // making.
    kit::NSGraphicsContext::pushContext(this);
}

PainterContext::~PainterContext() { kit::NSGraphicsContext::popContext(); }

QRectF PainterContext::toQt(const kit::NSRect& rect) const {
    return qtDrawingRect(rect, _height, isFlipped());
}

void PainterContext::fillRect(const kit::NSRect& rect, const kit::NSColor& color) {
    _painter.fillRect(toQt(rect), qtColor(color));
}

void PainterContext::compositeImage(const kit::NSImage& image, const kit::NSPoint& point,
                                    kit::NSCompositingOperation /*operation*/) {
    kit::NSSize size = image.size();
    // Unflipped, the image covers the rectangle above the point; flipped, the one below it on
    // screen (which is above it in the view's numbers).
    kit::NSRect covered =
        isFlipped() ? kit::NSMakeRect(point.x, point.y - size.height, size.width, size.height)
                    : kit::NSMakeRect(point.x, point.y, size.width, size.height);
    // In a view 100 high, an image 20 high at y 10 unflipped covers 10 to 30 and lands at 70 to 90
    // from the top. Flipped, at y 30, it lands at 10 to 30.
    QRectF target = toQt(covered);
    if (const auto& bitmap = image.bitmap()) {
        // An image read from a file shows its pixels at the image's size.
        QImage pixels(bitmap->rgba.data(), bitmap->width, bitmap->height,
                      static_cast<qsizetype>(bitmap->width) * 4, QImage::Format_RGBA8888);
        // The QImage borrows the bitmap's bytes without a copy, so it must not be kept past this
        // call. The pixels are scaled to the target.
        _painter.drawImage(target, pixels);
        return;
    }
    replay(image.contents(), target, size.height);
}

void PainterContext::replay(const std::vector<kit::RecordingGraphicsContext::Operation>& ops,
                            const QRectF& target, double imageHeight) {
    using Kind = kit::RecordingGraphicsContext::Operation::Kind;
    _painter.save();
    // Intersecting keeps a nested image inside every image around it; a plain clip would replace
    // the outer one.
    _painter.setClipRect(target, Qt::IntersectClip);
    // With an image 40 high, an operation at y 5 and 10 high starts 25 below the target's top.
    for (const auto& op : ops) {
        // An image's own drawing is in its unflipped coordinates.
        QRectF r = qtDrawingRect(op.rect, imageHeight, false).translated(target.topLeft());
        switch (op.kind) {
            case Kind::Fill: _painter.fillRect(r, qtColor(op.color)); break;
            case Kind::Text: drawTextIn(op.attributedText, r); break;
            case Kind::Composite: {
                double h = op.rect.size.height;
                // The nested image's operations are turned over within its own height, not that of
                // the image around it.
                replay(op.imageContents, r, h);
                break;
            }
        }
    }
    _painter.restore();
}

void PainterContext::drawText(const kit::NSAttributedString& text, const kit::NSRect& rect) {
    drawTextIn(text, toQt(rect));
}

void PainterContext::drawTextIn(const kit::NSAttributedString& text, const QRectF& rect) {
    // The first run decides the paragraph style and default look below, so there must be one.
    if (text.runs().empty()) return;
    _painter.save();
    _painter.setClipRect(rect, Qt::IntersectClip);
    const kit::NSTextAttributes& first = text.runs().front().attributes();
    kit::NSTextAlignment alignment =
        first.paragraphStyle ? first.paragraphStyle->alignment() : kit::NSTextAlignmentNatural;
    kit::NSLineBreakMode lineBreak = first.paragraphStyle ? first.paragraphStyle->lineBreakMode()
                                                          : kit::NSLineBreakByWordWrapping;
    QFont font = qtFont(first.font ? *first.font : kit::NSFont());
    QFontMetricsF metrics(font);
    // With a line spacing of 15 the limit is 27: a rectangle 26 high gets one line, and one 27
    // high wraps if the style is word wrapping. Any other line break mode means one line at every
    // height.
    bool oneLine =
        rect.height() < metrics.lineSpacing() * 1.8 || lineBreak != kit::NSLineBreakByWordWrapping;
    // Text of several runs that wraps also comes this way and is drawn wholly in the first run's
    // font and colours.
    if (text.runs().size() == 1 || !oneLine) {
        // One look for all of it: wrapped or cut as the paragraph style says.
        QString s = QString::fromStdString(text.string());
        _painter.setFont(font);
        _painter.setPen(first.foregroundColor ? qtColor(*first.foregroundColor)
                                              : QColor(Qt::black));
        if (first.backgroundColor) _painter.fillRect(rect, qtColor(*first.backgroundColor));
        // Natural alignment, like any other not named here, ends up at the left.
        int flags = alignment == kit::NSTextAlignmentRight    ? Qt::AlignRight
                    : alignment == kit::NSTextAlignmentCenter ? Qt::AlignHCenter
                                                              : Qt::AlignLeft;
        // Only the three truncating modes put in an ellipsis; other text too wide for the line is
        // cut by the clip set above.
        if (oneLine) {
            flags |= Qt::AlignVCenter | Qt::TextSingleLine;
            if (lineBreak == kit::NSLineBreakByTruncatingTail)
                s = metrics.elidedText(s, Qt::ElideRight, rect.width());
            else if (lineBreak == kit::NSLineBreakByTruncatingMiddle)
                s = metrics.elidedText(s, Qt::ElideMiddle, rect.width());
            else if (lineBreak == kit::NSLineBreakByTruncatingHead)
                s = metrics.elidedText(s, Qt::ElideLeft, rect.width());
        } else {
            flags |= Qt::AlignTop | Qt::TextWordWrap;
        }
        _painter.drawText(rect, flags, s);
    } else {
        // Runs of different looks side by side on one line.
        double x = rect.left();
        for (const auto& run : text.runs()) {
            QFont f = qtFont(run.attributes().font ? *run.attributes().font : kit::NSFont());
            QFontMetricsF m(f);
            QString s = QString::fromUtf8(run.text.data(), static_cast<qsizetype>(run.text.size()));
            double w = m.horizontalAdvance(s);
            QRectF r(x, rect.top(), w, rect.height());
            // The background is as wide as the run's measured text, so neighbouring runs'
            // backgrounds meet without a gap.
            if (run.attributes().backgroundColor)
                _painter.fillRect(r, qtColor(*run.attributes().backgroundColor));
            _painter.setFont(f);
            _painter.setPen(run.attributes().foregroundColor
                                ? qtColor(*run.attributes().foregroundColor)
                                : QColor(Qt::black));
            _painter.drawText(r, Qt::AlignLeft | Qt::AlignVCenter | Qt::TextSingleLine, s);
            // Runs that go past the right edge are cut by the clip.
            x += w;
        }
    }
    _painter.restore();
}

void PainterContext::paintView(kit::NSView& view, QPainter& painter) {
    PainterContext context(painter, view.frame().size.height);
    // toQt reads the flippedness at each call, so it must be set before drawRect. The context is a
    // local object, so it is popped even when drawRect throws.
    context.setFlipped(view.isFlipped());
    view.drawRect(view.bounds());
}

}  // namespace frontend
