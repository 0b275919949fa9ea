/*
 * Shows a kit box as a Qt widget: syncOwn passes on the title and asks for a repaint, and
 * paintEvent reads the box afresh and paints the kit's drawing, then the frame, then the title
 * over it.
 */
#include "frontend/BoxWidget.h"

#include <QPainter>

#include "frontend/PainterContext.h"
#include "kit/appkit/NSBox.h"

namespace frontend {

BoxWidget::BoxWidget(Screen& screen, kit::NSBox& box, QWidget* parent)
    : QWidget(parent), ViewMirror(screen, &box, this) {}

void BoxWidget::syncOwn() {
    setAccessibleName(QString::fromStdString(static_cast<kit::NSBox&>(*kitView()).title()));
    update();
}

void BoxWidget::paintEvent(QPaintEvent* /*event*/) {
    if (kitView() == nullptr) return;
    auto& box = static_cast<kit::NSBox&>(*kitView());
    QPainter painter(this);
    PainterContext::paintView(box, painter);
    QFontMetrics metrics(font());
    // The frame's top line runs through the middle of the title: a text height of 16 lowers it by
    // 8.
    int top = box.title().empty() ? 0 : metrics.height() / 2;
    painter.setPen(palette().color(QPalette::Mid));
    painter.drawRoundedRect(QRectF(rect()).adjusted(0.5, top + 0.5, -0.5, -0.5), 3, 3);
    if (box.title().empty()) return;
    QString title = QString::fromStdString(box.title());
    QRect titleRect(8, 0, metrics.horizontalAdvance(title) + 8, metrics.height());
    // This patch interrupts the frame line behind the title.
    painter.fillRect(titleRect, palette().color(QPalette::Window));
    painter.setPen(palette().color(QPalette::WindowText));
    painter.drawText(titleRect, Qt::AlignCenter, title);
}

}  // namespace frontend
