/*
 * Turns each requested action on a control into mouse and key events on the Qt widget that shows
 * it. The methods for controls start from reachable, which brings the screen up to date and finds
 * the widget; they then aim at a point taken from the widget's own layout or style and send the
 * events. They return false where there is no usable widget or the target does not exist. True
 * says that the input was sent, not that the control took the value. Both pick methods and the
 * pane choice end in chooseFromList.
 */
#include "frontend/host/WidgetEventInput.h"

#include <QAbstractItemView>
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QKeyEvent>
#include <QLineEdit>
#include <QRadioButton>
#include <QScrollArea>
#include <QScrollBar>
#include <QStyleOptionComboBox>
#include <QStyleOptionSlider>

#include "frontend/Screen.h"
#include "frontend/StepperWidget.h"
#include "frontend/TabViewWidget.h"
#include "frontend/TableViewWidget.h"
#include "frontend/host/PrintPanelWindow.h"
#include "frontend/host/SliderWidget.h"
#include "frontend/host/SyntheticInput.h"
#include "host/SliderControl.h"
#include "kit/appkit/AppKit.h"

namespace frontend {

// Characters from 0x20 to 0x7e go out as key clicks; the rest, a newline (0x0a) included, take the
// text-only path below.
void typeKeys(QWidget* widget, const QString& text) {
    for (QChar c : text) {
        if (c.unicode() >= 0x20 && c.unicode() < 0x7f) {
            input::keyClick(widget, c.toLatin1());
            continue;
        }
        // A character an input method commits arrives as a key event with its text only.
        QKeyEvent press(QEvent::KeyPress, 0, Qt::NoModifier, QString(c));
        QKeyEvent release(QEvent::KeyRelease, 0, Qt::NoModifier, QString(c));
        // sendEvent delivers before it returns, so the events can live on the stack and the
        // characters keep their order.
        QApplication::sendEvent(widget, &press);
        QApplication::sendEvent(widget, &release);
    }
}

WidgetEventInput::WidgetEventInput(Screen& screen, PrintPanelWindow& window)
    : _screen(screen), _window(&window) {}

// The null window is what choosePane later reads as having no pane pop-up.
WidgetEventInput::WidgetEventInput(Screen& screen) : _screen(screen), _window(nullptr) {}

// The flush comes first, or a change not yet shown could leave the widget missing, hidden or
// disabled. The widget is looked up again for each action and not kept. isVisible is also false
// when a parent is hidden.
QWidget* WidgetEventInput::reachable(const kit::NSView& view) {
    _screen.flush();
    QWidget* w = _screen.widgetOf(&view);
    if (w == nullptr || !w->isVisible() || !w->isEnabled()) return nullptr;
    return w;
}

bool WidgetEventInput::click(kit::NSButton& button) {
    QWidget* w = reachable(button);
    if (w == nullptr) return false;
    QPoint at = w->rect().center();
    // Check boxes and radio buttons take a click on their mark (or their title).
    QStyleOptionButton option;
    option.initFrom(w);
    if (qobject_cast<QCheckBox*>(w) != nullptr) {
        // The centre of a wide check box can lie past its title, where a click does nothing.
        at = w->style()->subElementRect(QStyle::SE_CheckBoxIndicator, &option, w).center();
    } else if (qobject_cast<QRadioButton*>(w) != nullptr) {
        at = w->style()->subElementRect(QStyle::SE_RadioButtonIndicator, &option, w).center();
    }
    input::mouseClick(w, Qt::LeftButton, Qt::NoModifier, at);
    return true;
}

// The range and the item's enabled flag are checked before the list opens, so a refused item
// leaves no list on the screen.
bool WidgetEventInput::chooseFromList(QComboBox& combo, int index) {
    if (index < 0 || index >= combo.count()) return false;
    auto* model = combo.model();
    if (!(model->flags(model->index(index, combo.modelColumn())) & Qt::ItemIsEnabled)) return false;
    // The list opens; the pointer comes to rest on the item; Return takes it.
    combo.showPopup();
    QAbstractItemView* list = combo.view();
    if (list == nullptr || !list->isVisible()) return false;
    // This only makes the item current in the list; the Return after it is what makes the combo
    // box take it.
    list->setCurrentIndex(model->index(index, combo.modelColumn()));
    input::keyClick(list, Qt::Key_Return);
    // An open popup holds the mouse and keyboard, so one that stayed open after Return is closed
    // here.
    if (list->isVisible()) combo.hidePopup();
    return true;
}

bool WidgetEventInput::pick(kit::NSPopUpButton& popUp, kit::NSInteger index) {
    auto* combo = qobject_cast<QComboBox*>(reachable(popUp));
    // The cast passes a null pointer through, so this one check covers both an unreachable widget
    // and one of another kind.
    if (combo == nullptr) return false;
    // Moving the focus first lets a line edit that had it end its editing before the choice is
    // made.
    combo->setFocus(Qt::MouseFocusReason);
    return chooseFromList(*combo, static_cast<int>(index));
}

bool WidgetEventInput::pick(kit::NSComboBox& comboBox, kit::NSInteger index) {
    auto* combo = qobject_cast<QComboBox*>(reachable(comboBox));
    if (combo == nullptr) return false;
    QStyleOptionComboBox option;
    option.initFrom(combo);
    // initFrom copies only the general widget state, so the flag that tells the style to lay out
    // an editable box is set by hand.
    option.editable = true;
    QRect arrow = combo->style()->subControlRect(QStyle::CC_ComboBox, &option,
                                                 QStyle::SC_ComboBoxArrow, combo);
    // No button is down, so this only brings the pointer over the arrow; chooseFromList opens the
    // list.
    input::mouseMove(combo, arrow.center());
    combo->setFocus(Qt::MouseFocusReason);
    return chooseFromList(*combo, static_cast<int>(index));
}

bool WidgetEventInput::type(kit::NSTextField& field, const std::string& text) {
    QWidget* w = reachable(field);
    if (w == nullptr) return false;
    QLineEdit* edit = qobject_cast<QLineEdit*>(w);
    if (edit == nullptr) {
        // lineEdit() is null for a combo box that is not editable, and the check below then
        // refuses it.
        if (auto* combo = qobject_cast<QComboBox*>(w)) edit = combo->lineEdit();
    }
    if (edit == nullptr || edit->isReadOnly()) return false;
    input::mouseClick(edit, Qt::LeftButton, Qt::NoModifier, edit->rect().center());
    edit->setFocus(Qt::MouseFocusReason);
    // The typed text takes the place of what is there.
    input::keyClick(edit, Qt::Key_A, Qt::ControlModifier);
    // With no characters to type, the selected old text would stay, so Backspace removes it.
    if (text.empty()) {
        input::keyClick(edit, Qt::Key_Backspace);
    } else {
        typeKeys(edit, QString::fromStdString(text));
    }
    // Return ends the editing, so the text is committed and not just left in the field.
    input::keyClick(edit, Qt::Key_Return);
    return true;
}

bool WidgetEventInput::step(kit::NSStepper& stepper, bool up) {
    auto* w = dynamic_cast<StepperWidget*>(reachable(stepper));
    if (w == nullptr) return false;
    QWidget* arrow = up ? w->upButton() : w->downButton();
    input::mouseClick(arrow, Qt::LeftButton, Qt::NoModifier, arrow->rect().center());
    return true;
}

bool WidgetEventInput::clickRow(kit::NSTableView& table, kit::NSInteger row) {
    auto* w = dynamic_cast<TableViewWidget*>(reachable(table));
    if (w == nullptr || row < 0 || row >= table.numberOfRows()) return false;
    QRect r = w->rowRect(static_cast<int>(row));
    // The rows scroll into sight first, as a person scrolls to the row.
    for (QWidget* p = w->parentWidget(); p != nullptr; p = p->parentWidget()) {
        // Only the nearest scroll area around the table is scrolled.
        if (auto* area = qobject_cast<QScrollArea*>(p)) {
            area->ensureVisible(r.center().x(), r.center().y(), 0, r.height());
            _screen.flush();
            break;
        }
    }
    // The click lands 8 pixels in from the row's left edge but stays inside the widget: with left
    // 0 and a width of 6, x is 5.
    input::mouseClick(w, Qt::LeftButton, Qt::NoModifier,
                      QPoint(std::min(r.left() + 8, w->width() - 1), r.center().y()));
    return true;
}

bool WidgetEventInput::clickTab(kit::NSTabView& tabView, kit::NSInteger index) {
    auto* w = dynamic_cast<TabViewWidget*>(reachable(tabView));
    if (w == nullptr || !w->tabBar()->isVisible() || index < 0 || index >= w->tabBar()->count())
        return false;
    // tabRect is in the tab bar's coordinates, so the click goes to the bar and not to the tab
    // view.
    input::mouseClick(w->tabBar(), Qt::LeftButton, Qt::NoModifier,
                      w->tabBar()->tabRect(static_cast<int>(index)).center());
    return true;
}

bool WidgetEventInput::moveSlider(host::SliderControl& slider, double value) {
    auto* w = dynamic_cast<SliderWidget*>(reachable(slider));
    if (w == nullptr) return false;
    // As a whole slider position the target can be compared exactly in the loop at the end.
    int target = w->positionOf(value);
    QStyleOptionSlider option;
    option.initFrom(w);
    // The style places the handle from these slider fields, which initFrom does not fill.
    option.orientation = w->orientation();
    option.minimum = w->minimum();
    option.maximum = w->maximum();
    option.sliderPosition = w->sliderPosition();
    option.sliderValue = w->value();
    QRect handle =
        w->style()->subControlRect(QStyle::CC_Slider, &option, QStyle::SC_SliderHandle, w);
    QRect groove =
        w->style()->subControlRect(QStyle::CC_Slider, &option, QStyle::SC_SliderGroove, w);
    // The handle's left edge can travel the groove less the handle's own width. With a groove 110
    // wide from x 0 and a handle 10 wide, span is 100; in a range of 0 to 100, target 50 gives
    // left 50, and the handle's middle, 4 pixels in, is let go at x 54.
    int span = groove.width() - handle.width();
    // The knob is taken at its middle, dragged until its left edge is at the value, let go.
    int left =
        groove.left() + QStyle::sliderPositionFromValue(w->minimum(), w->maximum(), target, span);
    QPoint to(left + (handle.center().x() - handle.left()), handle.center().y());
    input::mousePress(w, Qt::LeftButton, Qt::NoModifier, handle.center());
    input::mouseMove(w, to);
    input::mouseRelease(w, Qt::LeftButton, Qt::NoModifier, to);
    // Where the drag cannot land on the step (more steps than pixels), the arrow keys finish.
    for (int guard = 0; guard < 10000 && w->kitView() != nullptr; ++guard) {
        // The control's value is read again after each key. The loop ends at the target, when the
        // widget has no kit view any more, or after 10000 keys if the target is never reached.
        int now = w->positionOf(slider.doubleValue());
        if (now == target) break;
        input::keyClick(w, now < target ? Qt::Key_Right : Qt::Key_Left);
    }
    return true;
}

// With a window, show is not called here: the choice in the pane pop-up takes its place.
void WidgetEventInput::choosePane(int index, const std::function<void()>& show) {
    if (_window == nullptr) {
        show();
        return;
    }
    QComboBox* combo = _window->panePopUp();
    combo->setFocus(Qt::MouseFocusReason);
    chooseFromList(*combo, index);
}

}  // namespace frontend
