#include "frontend/ScrollViewWidget.h"

#include <QScrollBar>
#include <cmath>

#include "frontend/TableHeaderWidget.h"
#include "kit/appkit/NSScrollView.h"
#include "kit/appkit/NSTableView.h"

namespace frontend {

namespace {
// Needs a non-null view. The cast holds because the constructor accepts nothing but an
// NSScrollView.
kit::NSScrollView& scrollView(kit::NSView* v) { return static_cast<kit::NSScrollView&>(*v); }
}  // namespace

ScrollViewWidget::ScrollViewWidget(Screen& screen, kit::NSScrollView& s, QWidget* parent)
    : QScrollArea(parent), ViewMirror(screen, &s, this) {
    // If resizable, Qt would stretch the document's widget to the viewport, but its size is the
    // kit's to decide.
    setWidgetResizable(false);
    setFocusPolicy(Qt::NoFocus);
    connect(verticalScrollBar(), &QScrollBar::valueChanged, this, [this] { scrolled(); });
    connect(horizontalScrollBar(), &QScrollBar::valueChanged, this, [this] { scrolled(); });
}

void ScrollViewWidget::syncChildren() {
    if (kitView() == nullptr) return;
    kit::NSView* document = scrollView(kitView()).documentView();
    QWidget* shown = QScrollArea::widget();
    QWidget* wanted = document != nullptr ? frontScreen().viewWidget(*document, nullptr) : nullptr;
    if (shown != wanted) {
        // takeWidget gives the old widget back undeleted, where setWidget alone would delete it
        // while its kit view may live on.
        if (shown != nullptr) {
            takeWidget();
            shown->hide();
        }
        if (wanted != nullptr) {
            setWidget(wanted);
            wanted->show();
        }
    }
    auto* table = dynamic_cast<kit::NSTableView*>(document);
    // Made for the first table and then kept. For another kind of document it is given no table
    // and hidden.
    if (table != nullptr && _header == nullptr) _header = new TableHeaderWidget(this);
    if (_header != nullptr) {
        _header->setTable(table);
        _header->setVisible(table != nullptr);
    }
    int top = table != nullptr ? TableHeaderWidget::kHeight : 0;
    setViewportMargins(0, top, 0, 0);
    // Called by hand with no event, to place the header after the margin change; resizeEvent
    // passes only real events to Qt.
    resizeEvent(nullptr);
    syncOwn();
}

void ScrollViewWidget::resizeEvent(QResizeEvent* event) {
    if (event != nullptr) QScrollArea::resizeEvent(event);
    // The document's room follows the area's.
    if (kitView() != nullptr) {
        if (ViewMirror* document =
                frontScreen().mirrorOf(static_cast<kit::NSScrollView&>(*kitView()).documentView()))
            document->sync();
    }
    if (_header != nullptr) {
        QRect v = viewport()->geometry();
        _header->setGeometry(v.left(), v.top() - TableHeaderWidget::kHeight, v.width(),
                             TableHeaderWidget::kHeight);
    }
}

void ScrollViewWidget::syncOwn() {
    kit::NSScrollView& s = scrollView(kitView());
    // A document higher than the area shows (a table's last rows under its border and
    // titles) gets its scroll bar even where the kit's room would have held it.
    QWidget* shown = QScrollArea::widget();
    bool taller = shown != nullptr && shown->height() > viewport()->height();
    setVerticalScrollBarPolicy(s.hasVerticalScroller() || taller ? Qt::ScrollBarAsNeeded
                                                                 : Qt::ScrollBarAlwaysOff);
    setHorizontalScrollBarPolicy(s.hasHorizontalScroller() ? Qt::ScrollBarAsNeeded
                                                           : Qt::ScrollBarAlwaysOff);
    kit::NSView* document = s.documentView();
    if (document == nullptr) return;
    kit::NSPoint origin = s.documentVisibleRect().origin;
    double docHeight = document->frame().size.height;
    double contentHeight = s.contentSize().height;
    int wantedY = static_cast<int>(
        std::lround(document->isFlipped() ? origin.y : docHeight - contentHeight - origin.y));
    int wantedX = static_cast<int>(std::lround(origin.x));
    // The area shows a little less than the kit's content (its border, the titles): a
    // position past the kit's last one stays where the person put it.
    auto follow = [](QScrollBar* bar, int wanted, double kitMax) {
        int clamped =
            std::min<int>(bar->value(), static_cast<int>(std::lround(std::max(0.0, kitMax))));
        if (clamped != wanted) bar->setValue(wanted);
    };
    double maxY = docHeight - contentHeight;
    follow(verticalScrollBar(), wantedY, maxY);
    follow(horizontalScrollBar(), wantedX, document->frame().size.width - s.contentSize().width);
    if (_header != nullptr) _header->update();
}

bool ScrollViewWidget::focusNextPrevChild(bool next) {
    // Qt's area scrolls a child that takes focus into view with a margin, which moves a table
    // sideways and cuts its first letters; what shows of a table is the kit's and its rows'. So
    // the area's own step is passed over on purpose.
    // NOLINTNEXTLINE(bugprone-parent-virtual-call)
    return QWidget::focusNextPrevChild(next);
}

void ScrollViewWidget::scrolled() {
    input([this] {
        kit::NSScrollView& s = scrollView(kitView());
        kit::NSView* document = s.documentView();
        if (document == nullptr) return;
        double y = verticalScrollBar()->value();
        if (!document->isFlipped()) {
            // The reverse of syncOwn's conversion: for 500 and 200 as there, bar value 0 becomes y
            // 300.
            y = document->frame().size.height - s.contentSize().height - y;
        }
        s.scrollToPoint(kit::NSMakePoint(horizontalScrollBar()->value(), y));
    });
    // Negative because the titles move against the bar: at 30, a column at 120 is drawn at 90.
    if (_header != nullptr) _header->setShift(-horizontalScrollBar()->value());
}

}  // namespace frontend
