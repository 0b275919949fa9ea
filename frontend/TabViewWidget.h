#pragma once

#include <QTabBar>
#include <QWidget>

#include "frontend/ViewMirror.h"

namespace kit {
class NSTabView;
}

namespace frontend {

// A tab view: every page has its widget, where the kit puts the page, and only the selected
// one shows (a stacked widget's way). A tab view that draws tabs has a tab bar across its top,
// centred as the kit's tabs are; a click on a tab, or the arrow keys on the focused bar, goes
// to the kit's clickTabViewItemAtIndex.
class TabViewWidget : public QWidget, public ViewMirror {
  public:
    TabViewWidget(Screen& screen, kit::NSTabView& tabView, QWidget* parent);

    std::vector<kit::NSView*> childViews() const override;
    void syncChildren() override;
    QTabBar* tabBar() const { return _bar; }

  protected:
    void syncOwn() override;

  private:
    void clicked(int index);

    QTabBar* _bar;
};

}  // namespace frontend
