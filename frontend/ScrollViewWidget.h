#pragma once

#include <QScrollArea>

#include "frontend/ViewMirror.h"

namespace kit {
class NSScrollView;
}

namespace frontend {

class TableHeaderWidget;

// A scroll view: a scroll area around its document view's widget. The scroll position is the
// kit's: moving a scroll bar goes to scrollToPoint, and a position the kit sets is shown. A
// table as the document gets its column titles above the rows.
class ScrollViewWidget : public QScrollArea, public ViewMirror {
  public:
    ScrollViewWidget(Screen& screen, kit::NSScrollView& scrollView, QWidget* parent);

    void syncChildren() override;
    QWidget* childParent() override { return viewport(); }

  protected:
    void syncOwn() override;
    void resizeEvent(QResizeEvent* event) override;
    bool focusNextPrevChild(bool next) override;

  private:
    void scrolled();

    TableHeaderWidget* _header = nullptr;
};

}  // namespace frontend
