#pragma once

#include <QWidget>

namespace kit {
class NSTableView;
}

namespace frontend {

// The column titles above a table's rows: each shown column's header cell, drawn by the kit
// in its column's place.
class TableHeaderWidget : public QWidget {
  public:
    static constexpr int kHeight = 20;

    explicit TableHeaderWidget(QWidget* parent);
    void setTable(kit::NSTableView* table) {
        _table = table;
        update();
    }
    // The header moves sideways with the rows.
    void setShift(int shift) {
        _shift = shift;
        update();
    }

  protected:
    void paintEvent(QPaintEvent* event) override;

  private:
    kit::NSTableView* _table = nullptr;
    int _shift = 0;
};

}  // namespace frontend
