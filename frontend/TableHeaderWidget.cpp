/*
 * Draws a table's column titles: for each shown column the Qt style paints the section, then the
 * kit draws the header cell over it. Both use the column's rectangle moved by the shift, which
 * keeps titles and columns aligned.
 */
#include "frontend/TableHeaderWidget.h"

#include <QPainter>
#include <QStyleOptionHeader>

#include "frontend/PainterContext.h"
#include "kit/appkit/NSTableColumn.h"
#include "kit/appkit/NSTableView.h"
#include "kit/appkit/NSTextFieldCell.h"

namespace frontend {

TableHeaderWidget::TableHeaderWidget(QWidget* parent) : QWidget(parent) {}

void TableHeaderWidget::paintEvent(QPaintEvent* /*event*/) {
    if (_table == nullptr) return;
    QPainter painter(this);
    int shift = _shift;
    std::vector<kit::NSTableColumn*> columns = _table->tableColumns();
    PainterContext context(painter, height());
    context.setFlipped(true);
    for (std::size_t i = 0; i < columns.size(); ++i) {
        if (columns[i]->isHidden()) continue;
        kit::NSRect c = _table->rectOfColumn(static_cast<kit::NSInteger>(i));
        QStyleOptionHeader option;
        option.initFrom(this);
        option.rect = QRect(static_cast<int>(c.origin.x) + shift, 0, static_cast<int>(c.size.width),
                            height());
        option.section = static_cast<int>(i);
        style()->drawControl(QStyle::CE_HeaderSection, &option, &painter, this);
        // The title is inset by 4 at each side: a column at 100, 80 wide, with a shift of -30 has
        // its section at 70 and its title at 74, 72 wide.
        kit::NSRect cell =
            kit::NSMakeRect(c.origin.x + shift + 4, 2, c.size.width - 8, height() - 4);
        columns[i]->headerCell()->drawInteriorWithFrame(cell, _table);
    }
}

}  // namespace frontend
