/*
 * Shows the kit's push buttons, check boxes and radio buttons as Qt widgets and sends clicks back.
 * makeButtonWidget picks the class from the button's type, and each constructor wires the click to
 * the kit's performClick. syncOwn copies title, font and state into the widget, so state flows one
 * way, from kit to Qt, and only the click goes the other way.
 */
#include "frontend/ButtonWidget.h"

#include <QPainter>

#include "frontend/Fonts.h"
#include "frontend/PainterContext.h"
#include "kit/appkit/NSButton.h"
#include "kit/appkit/NSImage.h"
#include "kit/appkit/NSPopUpButton.h"

namespace frontend {

namespace {
enum class Kind { Push, CheckBox, Radio };

// Types without a case of their own, the ones staysPressed tests for among them, count as push
// buttons.
Kind kindOf(const kit::NSButton& b) {
    switch (b.buttonType()) {
        case kit::NSButtonTypeSwitch: return Kind::CheckBox;
        case kit::NSButtonTypeRadio: return Kind::Radio;
        default: return Kind::Push;
    }
}

bool staysPressed(const kit::NSButton& b) {
    return b.buttonType() == kit::NSButtonTypePushOnPushOff ||
           b.buttonType() == kit::NSButtonTypeToggle || b.buttonType() == kit::NSButtonTypeOnOff;
}

bool isPlainButton(const kit::NSView& view, Kind kind) {
    auto* b = dynamic_cast<const kit::NSButton*>(&view);
    return b != nullptr && dynamic_cast<const kit::NSPopUpButton*>(&view) == nullptr &&
           kindOf(*b) == kind;
}

// The cast isn't checked: v must be non-null and an NSButton.
kit::NSButton& button(kit::NSView* v) { return static_cast<kit::NSButton&>(*v); }

// What every kind of button does with the kit's state.
template <class QtButton>
void syncButton(QtButton& w, kit::NSButton& b, bool checkable) {
    QString title = QString::fromStdString(b.title());
    if (w.text() != title) w.setText(title);
    if (w.accessibleName() != title) w.setAccessibleName(title);
    w.setFont(qtFont(b.font()));
    // Qt ignores setChecked on a button that isn't checkable, so setCheckable comes first. A mixed
    // state counts as checked here. setChecked doesn't emit clicked, so a sync never comes back as
    // a click.
    w.setCheckable(checkable);
    if (checkable) w.setChecked(b.state() != kit::NSControlStateValueOff);
}

template <class QtButton>
void connectClick(QtButton* w, ViewMirror* mirror) {
    QObject::connect(w, &QAbstractButton::clicked, w, [w, mirror] {
        (void)w;
        // Tested here and again inside the action, as the view may be gone by the time that runs.
        if (mirror->kitView() == nullptr) return;
        mirror->frontScreen().perform([mirror] {
            if (mirror->kitView() != nullptr) button(mirror->kitView()).performClick();
        });
    });
}
}  // namespace

PushButtonWidget::PushButtonWidget(Screen& screen, kit::NSButton& b, QWidget* parent)
    : QPushButton(parent), ViewMirror(screen, &b, this) {
    // In a dialog Qt makes push buttons auto-default, so the one with focus would answer Return;
    // here only the key equivalent read in syncOwn makes a button the default.
    setAutoDefault(false);
    connectClick(this, this);
}

bool PushButtonWidget::fits(const kit::NSView& view) const {
    return isPlainButton(view, Kind::Push);
}

void PushButtonWidget::syncOwn() {
    kit::NSButton& b = button(kitView());
    syncButton(*this, b, staysPressed(b));
    setDefault(b.keyEquivalent() == "\r");
}

void PushButtonWidget::paintEvent(QPaintEvent* event) {
    QPushButton::paintEvent(event);
    // An image of the button's (drawn by the kit) shows in its middle.
    kit::NSButton* b = kitView() != nullptr ? &button(kitView()) : nullptr;
    if (b == nullptr || !b->image()) return;
    QPainter painter(this);
    PainterContext context(painter, height());
    kit::NSSize size = b->image()->size();
    // Half the spare room goes on each side: a 16-wide image in a button 100 wide starts at x 42;
    // a larger image gets a negative origin.
    context.compositeImage(
        *b->image(), kit::NSMakePoint((width() - size.width) / 2, (height() - size.height) / 2),
        kit::NSCompositingOperationSourceOver);
}

CheckBoxWidget::CheckBoxWidget(Screen& screen, kit::NSButton& b, QWidget* parent)
    : QCheckBox(parent), ViewMirror(screen, &b, this) {
    setTristate(true);
    connectClick(this, this);
}

bool CheckBoxWidget::fits(const kit::NSView& view) const {
    return isPlainButton(view, Kind::CheckBox);
}

void CheckBoxWidget::syncOwn() {
    kit::NSButton& b = button(kitView());
    syncButton(*this, b, true);
    // syncButton has already set plain checked for a mixed state, so this must come after it to
    // show partially checked.
    setCheckState(b.state() == kit::NSControlStateValueOff     ? Qt::Unchecked
                  : b.state() == kit::NSControlStateValueMixed ? Qt::PartiallyChecked
                                                               : Qt::Checked);
}

RadioButtonWidget::RadioButtonWidget(Screen& screen, kit::NSButton& b, QWidget* parent)
    : QRadioButton(parent), ViewMirror(screen, &b, this) {
    // The kit keeps one radio button of a group on; Qt must not do it on its own.
    setAutoExclusive(false);
    connectClick(this, this);
}

bool RadioButtonWidget::fits(const kit::NSView& view) const {
    return isPlainButton(view, Kind::Radio);
}

void RadioButtonWidget::syncOwn() { syncButton(*this, button(kitView()), true); }

ViewMirror* makeButtonWidget(Screen& screen, kit::NSButton& b, QWidget* parent) {
    switch (kindOf(b)) {
        case Kind::CheckBox: return new CheckBoxWidget(screen, b, parent);
        case Kind::Radio: return new RadioButtonWidget(screen, b, parent);
        case Kind::Push: break;
    }
    return new PushButtonWidget(screen, b, parent);
}

}  // namespace frontend
