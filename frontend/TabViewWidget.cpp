/*
 * Maps a tab view's items onto a tab bar and their page widgets. Input on the bar goes through
 * clicked() to the kit, and the sync that follows reads back the page the kit chose, so the bar
 * does not decide by itself. syncOwn() writes the bar and the pages' visibility, and runs again
 * once the child widgets are placed.
 */
#include "frontend/TabViewWidget.h"

#include "kit/appkit/NSTabView.h"

namespace frontend {

namespace {
kit::NSTabView& tabs(kit::NSView* v) { return static_cast<kit::NSTabView&>(*v); }

// For other types the bar stays hidden. The left, right and bottom types also get it along the
// top, since syncOwn() places it at y 0.
bool drawsTabs(const kit::NSTabView& t) {
    return t.tabViewType() == kit::NSTopTabsBezelBorder ||
           t.tabViewType() == kit::NSLeftTabsBezelBorder ||
           t.tabViewType() == kit::NSBottomTabsBezelBorder ||
           t.tabViewType() == kit::NSRightTabsBezelBorder;
}
}  // namespace

TabViewWidget::TabViewWidget(Screen& screen, kit::NSTabView& t, QWidget* parent)
    : QWidget(parent), ViewMirror(screen, &t, this), _bar(new QTabBar(this)) {
    _bar->setDrawBase(false);
    _bar->setExpanding(false);
    connect(_bar, &QTabBar::tabBarClicked, this, [this](int index) { clicked(index); });
    // Arrow keys change the current tab without a tabBarClicked, so this signal carries them.
    connect(_bar, &QTabBar::currentChanged, this, [this](int index) {
        if (!syncing()) clicked(index);
    });
}

void TabViewWidget::clicked(int index) {
    input([this, index] {
        if (index >= 0 && index < tabs(kitView()).numberOfTabViewItems())
            tabs(kitView()).clickTabViewItemAtIndex(index);
    });
    // A refused click leaves the kit's page: show it again.
    if (kitView() != nullptr) sync();
}

// Lists the pages that are not selected too, so that they get widgets. The qualified subviews()
// call takes NSView's own list even if the tab view overrides it.
std::vector<kit::NSView*> TabViewWidget::childViews() const {
    std::vector<kit::NSView*> views;
    if (kitView() == nullptr) return views;
    for (kit::NSTabViewItem* item : tabs(kitView()).tabViewItems()) {
        if (item->view() != nullptr) views.push_back(item->view());
    }
    // Subviews of the tab view itself, besides its pages.
    for (kit::NSView* v : kitView()->kit::NSView::subviews()) views.push_back(v);
    return views;
}

// The base call may create page widgets and raises the children, so the pages' visibility and the
// bar's place on top are set again afterwards.
void TabViewWidget::syncChildren() {
    ViewMirror::syncChildren();
    syncOwn();
}

// syncChildren() calls this outside sync(), where syncing() is false, so the bar's signals are
// blocked here as well; otherwise setCurrentIndex could come back as a click.
void TabViewWidget::syncOwn() {
    kit::NSTabView& t = tabs(kitView());
    std::vector<kit::NSTabViewItem*> items = t.tabViewItems();
    QSignalBlocker quiet(_bar);
    while (_bar->count() > static_cast<int>(items.size())) _bar->removeTab(_bar->count() - 1);
    for (std::size_t i = 0; i < items.size(); ++i) {
        QString label = QString::fromStdString(items[i]->label());
        if (static_cast<int>(i) >= _bar->count()) {
            _bar->addTab(label);
        } else if (_bar->tabText(static_cast<int>(i)) != label) {
            _bar->setTabText(static_cast<int>(i), label);
        }
    }
    _bar->setCurrentIndex(static_cast<int>(t.indexOfSelectedTabViewItem()));
    _bar->setVisible(drawsTabs(t) && !items.empty());
    QSize hint = _bar->sizeHint();
    _bar->setGeometry((width() - hint.width()) / 2, 0, std::min(hint.width(), width()),
                      hint.height());
    _bar->raise();
    // The selected page shows, the others wait.
    kit::NSTabViewItem* selected = t.selectedTabViewItem();
    for (kit::NSTabViewItem* item : items) {
        if (QWidget* page = frontScreen().widgetOf(item->view())) {
            page->setVisible(item == selected && !item->view()->isHidden());
        }
    }
}

}  // namespace frontend
