/*
 * Keeps an editable kit text field and a QLineEdit in step. What a person does (typing, Return,
 * focus moves) goes to the kit inside input(), and syncOwn carries the kit's text, font and
 * colours back to the widget. Both directions meet in the text, so each is kept from setting off
 * the other.
 */
#include "frontend/LineEditWidget.h"

#include <QKeyEvent>

#include "frontend/Colors.h"
#include "frontend/Fonts.h"
#include "kit/appkit/NSComboBox.h"
#include "kit/appkit/NSTextField.h"
#include "kit/appkit/NSWindow.h"

namespace frontend {

namespace {
kit::NSTextField& field(kit::NSView* v) { return static_cast<kit::NSTextField&>(*v); }
}  // namespace

LineEditWidget::LineEditWidget(Screen& screen, kit::NSTextField& f, QWidget* parent)
    : QLineEdit(parent), ViewMirror(screen, &f, this) {
    // textEdited is sent for a person's edits only, not for setText, so the text syncOwn sets is
    // not typed into the kit again.
    connect(this, &QLineEdit::textEdited, this, [this](const QString& text) {
        input([this, text] { field(kitView()).typeText(text.toStdString()); });
    });
}

bool LineEditWidget::fits(const kit::NSView& view) const {
    auto* f = dynamic_cast<const kit::NSTextField*>(&view);
    return f != nullptr && f->isEditable() &&
           dynamic_cast<const kit::NSComboBox*>(&view) == nullptr;
}

void LineEditWidget::keyPressEvent(QKeyEvent* event) {
    if (event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter) {
        // Return ends the edit in the kit and is used up: the default button is not pressed.
        input([this] { field(kitView()).commitEditing(); });
        event->accept();
        return;
    }
    QLineEdit::keyPressEvent(event);
}

void LineEditWidget::focusInEvent(QFocusEvent* event) {
    QLineEdit::focusInEvent(event);
    input([this] {
        // The check keeps a field that is already first responder from being made so a second
        // time.
        if (kit::NSWindow* w = kitView()->window();
            w != nullptr && w->firstResponder() != kitView())
            w->makeFirstResponder(kitView());
    });
}

void LineEditWidget::focusOutEvent(QFocusEvent* event) {
    QLineEdit::focusOutEvent(event);
    // Focus lost in other ways, such as a click elsewhere or a switch of windows, leaves the kit's
    // first responder as it is.
    if (event->reason() != Qt::TabFocusReason && event->reason() != Qt::BacktabFocusReason) return;
    input([this] {
        // If the kit has already given another view the keyboard, clearing the first responder
        // here would take it away from that view.
        if (kit::NSWindow* w = kitView()->window();
            w != nullptr && w->firstResponder() == kitView())
            w->makeFirstResponder(nullptr);
    });
}

void LineEditWidget::syncOwn() {
    kit::NSTextField& f = field(kitView());
    setFont(qtFont(f.font()));
    QString text = QString::fromStdString(f.stringValue());
    // setText moves the cursor to the end and drops the undo history, so equal text must be left
    // alone while a person types in the middle.
    if (this->text() != text) setText(text);
    setPlaceholderText(QString::fromStdString(f.placeholderString()));
    setFrame(f.isBezeled());
    Qt::Alignment a = f.alignment() == kit::NSTextAlignmentRight    ? Qt::AlignRight
                      : f.alignment() == kit::NSTextAlignmentCenter ? Qt::AlignHCenter
                                                                    : Qt::AlignLeft;
    setAlignment(a | Qt::AlignVCenter);
    // The field's own colours are those of a field that takes input; a disabled one keeps the
    // style's greyed text and background, as every other disabled control is drawn.
    QPalette p = palette();
    for (QPalette::ColorGroup group : {QPalette::Active, QPalette::Inactive}) {
        p.setColor(group, QPalette::Text, qtColor(f.textColor()));
        // Without a background of its own the field keeps the base colour the palette already has.
        if (f.drawsBackground() && f.backgroundColor())
            p.setColor(group, QPalette::Base, qtColor(*f.backgroundColor()));
    }
    setPalette(p);
}

}  // namespace frontend
