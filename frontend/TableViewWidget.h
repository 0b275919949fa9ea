#pragma once

#include <QWidget>

class QScrollArea;

#include "frontend/ViewMirror.h"

namespace kit {
class NSTableView;
}

namespace frontend {

// A table view: the kit draws it (the selection's highlight, then each row's cells, swatch
// cells included) through the painter context, for the rows the scroll area shows. A click
// goes to clickRow (a double click also to doubleClickRow, then, for a table without a
// double-click action, to its window's default button); Up, Down, Home, End, Page Up and Page
// Down select the row they name and keep it in view; taking focus makes the table its
// window's first responder.
class TableViewWidget : public QWidget, public ViewMirror {
  public:
    TableViewWidget(Screen& screen, kit::NSTableView& table, QWidget* parent);

    // The row at a point of the widget, or -1.
    int rowAt(const QPoint& point) const;
    // The rectangle of a row in the widget.
    QRect rowRect(int row) const;

  protected:
    void syncOwn() override { update(); }
    void paintEvent(QPaintEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseDoubleClickEvent(QMouseEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void focusInEvent(QFocusEvent* event) override;

  private:
    kit::NSTableView& table() const;
    QScrollArea* area() const;
    void showRow(int row);
};

}  // namespace frontend
