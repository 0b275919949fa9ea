/*
 * Lets the kit paint a table inside a Qt widget and turns presses, double clicks and navigation
 * keys into the kit's row calls. The selection is read from the kit each time, not stored here.
 * Points become rows through the row pitch, while showing a row uses the kit's own rectangle for
 * it.
 */
#include "frontend/TableViewWidget.h"

#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>
#include <QScrollArea>
#include <QScrollBar>
#include <algorithm>

#include "frontend/PainterContext.h"
#include "frontend/WindowWidget.h"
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

// The pitch is row height plus spacing, so the gap below a row counts as that row: with 17 + 2, y
// 18 is row 0 and y 40 is row 2, or -1 if the table has only two rows.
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
    // The highlight goes first so that the cells lie over it.
    t.highlightSelectionInClipRect(clip);
    auto [first, count] = t.rowsInRect(clip);
    for (kit::NSInteger row = first; row < first + count; ++row) t.drawRow(row, clip);
    if (!isEnabled()) painter.fillRect(rect(), QColor(255, 255, 255, 110));
}

void TableViewWidget::mousePressEvent(QMouseEvent* event) {
    // Focus needs no row: a press below the last row still focuses the table but clicks nothing.
    setFocus(Qt::MouseFocusReason);
    int row = rowAt(event->position().toPoint());
    if (row < 0 || event->button() != Qt::LeftButton) return;
    input([this, row] { table().clickRow(row); });
}

void TableViewWidget::mouseDoubleClickEvent(QMouseEvent* event) {
    int row = rowAt(event->position().toPoint());
    if (row < 0 || event->button() != Qt::LeftButton) return;
    // Read before the action runs, because the action may take the view away.
    bool ownAction = static_cast<bool>(table().doubleAction());
    input([this, row] { table().doubleClickRow(row); });
    // A table with no double-click action of its own answers as its dialog's default button.
    if (!ownAction && kitView() != nullptr) {
        if (auto* window = dynamic_cast<WindowWidget*>(this->window())) window->pressDefault();
    }
}

// QScrollArea puts its widget inside its viewport, so the area is two parents up.
QScrollArea* TableViewWidget::area() const {
    QWidget* viewport = parentWidget();
    return viewport != nullptr ? qobject_cast<QScrollArea*>(viewport->parentWidget()) : nullptr;
}

void TableViewWidget::showRow(int row) {
    QScrollArea* scrollArea = area();
    if (scrollArea == nullptr) return;
    QRect r = rowRect(row);
    // Kept in view up and down only: the table never moves sideways for it.
    int x = scrollArea->horizontalScrollBar()->value();
    // Half a row of margin around the centre takes in the whole row: 17 high at y 38, the centre
    // is 46 and the margin 9, which covers 37 to 55.
    scrollArea->ensureVisible(x, r.center().y(), 0, r.height() / 2 + 1);
}

void TableViewWidget::keyPressEvent(QKeyEvent* event) {
    if (kitView() == nullptr || (event->modifiers() & ~Qt::KeypadModifier) != Qt::NoModifier) {
        QWidget::keyPressEvent(event);
        return;
    }
    kit::NSInteger rows = table().numberOfRows();
    kit::NSInteger selected = table().selectedRow();
    double pitch = table().rowHeight() + table().intercellSpacing().height;
    QScrollArea* scrollArea = area();
    kit::NSInteger page = 1;
    if (pitch > 0 && scrollArea != nullptr) {
        // One row less than fits, so that a row of the old page stays in sight: 200 high with a
        // pitch of 19 fits 10, so a page is 9. It is at least 1, or the page keys would not move.
        page = std::max<kit::NSInteger>(
            1, static_cast<kit::NSInteger>(scrollArea->viewport()->height() / pitch) - 1);
    }
    kit::NSInteger row = -1;
    switch (event->key()) {
        case Qt::Key_Up: row = selected < 0 ? rows - 1 : selected - 1; break;
        case Qt::Key_Down: row = selected < 0 ? 0 : selected + 1; break;
        case Qt::Key_Home: row = 0; break;
        case Qt::Key_End: row = rows - 1; break;
        case Qt::Key_PageUp:
            row = selected < 0 ? 0 : std::max<kit::NSInteger>(0, selected - page);
            break;
        case Qt::Key_PageDown:
            row = selected < 0 ? std::min(rows - 1, page)
                               : std::min<kit::NSInteger>(rows - 1, selected + page);
            break;
        default: QWidget::keyPressEvent(event); return;
    }
    // Drops what falls off the ends, such as Up on row 0 (-1) or, in an empty table, End (-1) and
    // Down (0). The key is still accepted, so it does not go on to the parent.
    if (row >= 0 && row < rows) {
        if (row != selected) {
            input([this, row] {
                table().clickRow(row);
                table().scrollRowToVisible(row);
            });
        }
        // The row comes into view even when it was selected already (scrolled away by the
        // wheel).
        showRow(static_cast<int>(row));
    }
    event->accept();
}

void TableViewWidget::focusInEvent(QFocusEvent* event) {
    QWidget::focusInEvent(event);
    input([this] {
        // When the kit already has this view as first responder, nothing is sent back to it.
        if (kit::NSWindow* w = kitView()->window();
            w != nullptr && w->firstResponder() != kitView())
            w->makeFirstResponder(kitView());
    });
}

}  // namespace frontend
