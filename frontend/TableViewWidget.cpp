#include "frontend/TableViewWidget.h"

#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>

#include "frontend/PainterContext.h"
#include "kit/appkit/NSTableView.h"
#include "kit/appkit/NSWindow.h"

namespace frontend {

TableViewWidget::TableViewWidget(Screen& screen, kit::NSTableView& t, QWidget* parent)
    : QWidget(parent), ViewMirror(screen, &t, this) {
    setFocusPolicy(Qt::StrongFocus);
    setAutoFillBackground(true);
    setBackgroundRole(QPalette::Base);
}

kit::NSTableView& TableViewWidget::table() const {
    return static_cast<kit::NSTableView&>(*kitView());
}

int TableViewWidget::rowAt(const QPoint& point) const {
    if (kitView() == nullptr) return -1;
    double step = table().rowHeight() + table().intercellSpacing().height;
    if (step <= 0 || point.y() < 0) return -1;
    int row = static_cast<int>(point.y() / step);
    return row < table().numberOfRows() ? row : -1;
}

QRect TableViewWidget::rowRect(int row) const {
    if (kitView() == nullptr) return QRect();
    kit::NSRect r = table().rectOfRow(row);
    return QRect(static_cast<int>(r.origin.x), static_cast<int>(r.origin.y),
                 static_cast<int>(r.size.width), static_cast<int>(r.size.height));
}

void TableViewWidget::paintEvent(QPaintEvent* event) {
    if (kitView() == nullptr) return;
    QPainter painter(this);
    PainterContext context(painter, height());
    context.setFlipped(true);
    // The rows Qt shows: the kit's own drawing of each.
    QRect shown = event->rect();
    kit::NSRect clip = kit::NSMakeRect(shown.x(), shown.y(), shown.width(), shown.height());
    kit::NSTableView& t = table();
    t.highlightSelectionInClipRect(clip);
    auto [first, count] = t.rowsInRect(clip);
    for (kit::NSInteger row = first; row < first + count; ++row) t.drawRow(row, clip);
    if (!isEnabled()) painter.fillRect(rect(), QColor(255, 255, 255, 110));
}

void TableViewWidget::mousePressEvent(QMouseEvent* event) {
    setFocus(Qt::MouseFocusReason);
    int row = rowAt(event->position().toPoint());
    if (row < 0 || event->button() != Qt::LeftButton) return;
    input([this, row] { table().clickRow(row); });
}

void TableViewWidget::mouseDoubleClickEvent(QMouseEvent* event) {
    int row = rowAt(event->position().toPoint());
    if (row < 0 || event->button() != Qt::LeftButton) return;
    input([this, row] { table().doubleClickRow(row); });
}

void TableViewWidget::keyPressEvent(QKeyEvent* event) {
    if (kitView() == nullptr || (event->key() != Qt::Key_Up && event->key() != Qt::Key_Down)) {
        QWidget::keyPressEvent(event);
        return;
    }
    kit::NSInteger rows = table().numberOfRows();
    kit::NSInteger selected = table().selectedRow();
    kit::NSInteger row = event->key() == Qt::Key_Up ? (selected < 0 ? rows - 1 : selected - 1)
                                                    : (selected < 0 ? 0 : selected + 1);
    if (row >= 0 && row < rows) {
        input([this, row] {
            table().clickRow(row);
            table().scrollRowToVisible(row);
        });
    }
    event->accept();
}

void TableViewWidget::focusInEvent(QFocusEvent* event) {
    QWidget::focusInEvent(event);
    input([this] {
        if (kit::NSWindow* w = kitView()->window();
            w != nullptr && w->firstResponder() != kitView())
            w->makeFirstResponder(kitView());
    });
}

}  // namespace frontend
