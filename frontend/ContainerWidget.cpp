/*
 * Lets the kit draw the view through a PainterContext first, then lays a dashed frame and the
 * bracketed name over it when there is a placeholder.
 */
#include "frontend/ContainerWidget.h"

#include <QPainter>

#include "frontend/PainterContext.h"
#include "kit/appkit/NSView.h"

namespace frontend {

ContainerWidget::ContainerWidget(Screen& screen, kit::NSView& view, QWidget* parent,
                                 QString placeholder)
    : QWidget(parent), ViewMirror(screen, &view, this), _placeholder(std::move(placeholder)) {
    if (!_placeholder.isEmpty()) setAccessibleName(_placeholder);
}

void ContainerWidget::paintEvent(QPaintEvent* /*event*/) {
    QPainter painter(this);
    if (kitView() != nullptr) PainterContext::paintView(*kitView(), painter);
    if (_placeholder.isEmpty()) return;
    painter.setPen(QPen(palette().color(QPalette::Mid), 1, Qt::DashLine));
    // A one-pixel pen draws the right and bottom edges just outside the given size, so a 100 by 20
    // widget needs a 99 by 19 rectangle to show all four sides.
    painter.drawRect(rect().adjusted(0, 0, -1, -1));
    painter.setPen(palette().color(QPalette::Text));
    painter.drawText(rect().adjusted(4, 2, -4, -2), Qt::AlignLeft | Qt::AlignTop,
                     QStringLiteral("[%1]").arg(_placeholder));
}

}  // namespace frontend
