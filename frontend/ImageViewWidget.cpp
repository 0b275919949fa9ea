/*
 * Answers a paint event by having the kit view draw itself into this widget, and paints nothing
 * when there is no kit view.
 */
#include "frontend/ImageViewWidget.h"

#include <QPainter>

#include "frontend/PainterContext.h"
#include "kit/appkit/NSImageView.h"

namespace frontend {

ImageViewWidget::ImageViewWidget(Screen& screen, kit::NSImageView& imageView, QWidget* parent)
    : QWidget(parent), ViewMirror(screen, &imageView, this) {}

void ImageViewWidget::paintEvent(QPaintEvent* /*event*/) {
    if (kitView() == nullptr) return;
    QPainter painter(this);
    PainterContext::paintView(*kitView(), painter);
}

}  // namespace frontend
