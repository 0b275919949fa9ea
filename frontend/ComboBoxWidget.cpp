/*
 * Keeps an editable Qt combo box in step with the kit's. Typing, Return, picking and focus are
 * passed to the kit through input, and syncOwn brings the kit's font, items, selection and text
 * back.
 */
#include "frontend/ComboBoxWidget.h"

#include <QKeyEvent>
#include <QLineEdit>

#include "frontend/Fonts.h"
#include "kit/appkit/NSComboBox.h"
#include "kit/appkit/NSWindow.h"

namespace frontend {

namespace {
kit::NSComboBox& box(kit::NSView* v) { return static_cast<kit::NSComboBox&>(*v); }
}  // namespace

ComboBoxWidget::ComboBoxWidget(Screen& screen, kit::NSComboBox& comboBox, QWidget* parent)
    : QComboBox(parent), ViewMirror(screen, &comboBox, this) {
    setEditable(true);
    // The kit decides what the text is: Qt neither completes nor adds typed texts as items.
    setInsertPolicy(QComboBox::NoInsert);
    setCompleter(nullptr);
    lineEdit()->installEventFilter(this);
    connect(lineEdit(), &QLineEdit::textEdited, this, [this](const QString& text) {
        input([this, text] { box(kitView()).typeText(text.toStdString()); });
    });
    // activated fires only for a person's choice, so setCurrentIndex in syncOwn doesn't come back
    // here.
    connect(this, &QComboBox::activated, this, [this](int index) {
        input([this, index] {
            // The index comes from Qt's list, so it is checked against the kit's list as it stands
            // when this runs.
            if (index >= 0 && index < box(kitView()).numberOfItems())
                box(kitView()).pickItemAtIndex(index);
        });
        if (kitView() != nullptr) sync();
    });
}

bool ComboBoxWidget::eventFilter(QObject* watched, QEvent* event) {
    if (watched == lineEdit() && event->type() == QEvent::KeyPress) {
        auto* key = static_cast<QKeyEvent*>(event);
        if (key->key() == Qt::Key_Return || key->key() == Qt::Key_Enter) {
            // Return ends the edit in the kit; the window's default button is not pressed.
            input([this] { box(kitView()).commitEditing(); });
            return true;
        }
    }
    return QComboBox::eventFilter(watched, event);
}

void ComboBoxWidget::focusInEvent(QFocusEvent* event) {
    QComboBox::focusInEvent(event);
    input([this] {
        if (kit::NSWindow* w = kitView()->window()) w->makeFirstResponder(kitView());
    });
}

void ComboBoxWidget::syncOwn() {
    kit::NSComboBox& c = box(kitView());
    setFont(qtFont(c.font()));
    const auto& items = c.objectValues();
    bool same = count() == static_cast<int>(items.size());
    for (int i = 0; same && i < count(); ++i) {
        same =
            itemText(i) == QString::fromStdString(items[static_cast<std::size_t>(i)].stringValue());
    }
    // Rebuilt only on a difference, since clear also drops the current index and the edited text.
    if (!same) {
        clear();
        for (const auto& item : items) addItem(QString::fromStdString(item.stringValue()));
    }
    // The selection goes before the text: setCurrentIndex overwrites the line edit, so a typed
    // text that matches no item would be lost if set first.
    int selected = static_cast<int>(c.indexOfSelectedItem());
    if (currentIndex() != selected) setCurrentIndex(selected);
    QString text = QString::fromStdString(c.stringValue());
    // Setting an equal text would still move the cursor to the end, in the middle of typing.
    if (lineEdit()->text() != text) lineEdit()->setText(text);
    lineEdit()->setPlaceholderText(QString::fromStdString(c.placeholderString()));
    lineEdit()->setReadOnly(!c.isEditable());
}

}  // namespace frontend
