/*
 * Mirrors a kit pop-up button in a QComboBox: a person's pick goes to the kit, and syncOwn brings
 * titles, enabled states and the selection back, in that order.
 */
#include "frontend/PopUpWidget.h"

#include <QStandardItemModel>

#include "frontend/Fonts.h"
#include "kit/appkit/NSPopUpButton.h"

namespace frontend {

PopUpWidget::PopUpWidget(Screen& screen, kit::NSPopUpButton& popUp, QWidget* parent)
    : QComboBox(parent), ViewMirror(screen, &popUp, this) {
    // activated is a person's choice only; a program's selection comes back through sync.
    connect(this, &QComboBox::activated, this, [this](int index) {
        input([this, index] {
            auto* p = static_cast<kit::NSPopUpButton*>(kitView());
            // The kit's list may have changed since the last sync, so the index is checked against
            // its present items.
            if (index >= 0 && index < p->numberOfItems()) p->pickItemAtIndex(index);
        });
        // A refused pick leaves the kit's selection: show it again.
        if (kitView() != nullptr) sync();
    });
}

void PopUpWidget::syncOwn() {
    auto& p = static_cast<kit::NSPopUpButton&>(*kitView());
    setFont(qtFont(p.font()));
    const auto& items = p.items();
    // Compares count and titles first, so that an unchanged list is not torn down: "A, B" against
    // "A, C" differs at index 1 and is rebuilt.
    bool same = count() == static_cast<int>(items.size());
    for (int i = 0; same && i < count(); ++i) {
        same = itemText(i) == QString::fromStdString(items[static_cast<std::size_t>(i)].title);
    }
    if (!same) {
        clear();
        for (const auto& item : items) addItem(QString::fromStdString(item.title));
    }
    // By now both lists have the same length, so one index serves both.
    if (auto* model = qobject_cast<QStandardItemModel*>(this->model())) {
        for (int i = 0; i < count(); ++i) {
            QStandardItem* item = model->item(i);
            bool enabled = items[static_cast<std::size_t>(i)].enabled;
            Qt::ItemFlags flags = item->flags();
            flags.setFlag(Qt::ItemIsEnabled, enabled);
            flags.setFlag(Qt::ItemIsSelectable, enabled);
            if (item->flags() != flags) item->setFlags(flags);
        }
    }
    // This comes last because clear() and addItem() can move the current index themselves.
    int selected = static_cast<int>(p.indexOfSelectedItem());
    if (currentIndex() != selected) setCurrentIndex(selected);
}

}  // namespace frontend
