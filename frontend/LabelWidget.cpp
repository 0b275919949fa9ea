/*
 * Shows a text field that can't be edited: syncOwn copies the kit's string into the QLabel, while
 * paintEvent skips QLabel's drawing and has PainterContext draw the kit view.
 */
#include "frontend/LabelWidget.h"

#include <QPainter>

#include "frontend/PainterContext.h"
#include "kit/appkit/NSComboBox.h"
#include "kit/appkit/NSTextField.h"

namespace frontend {

LabelWidget::LabelWidget(Screen& screen, kit::NSTextField& field, QWidget* parent)
    : QLabel(parent), ViewMirror(screen, &field, this) {}

bool LabelWidget::fits(const kit::NSView& view) const {
    auto* f = dynamic_cast<const kit::NSTextField*>(&view);
    // A combo box can also pass the text field cast, so it is ruled out by name.
    return f != nullptr && !f->isEditable() &&
           dynamic_cast<const kit::NSComboBox*>(&view) == nullptr;
}

void LabelWidget::syncOwn() {
    auto& f = static_cast<kit::NSTextField&>(*kitView());
    QString text = QString::fromStdString(f.stringValue());
    if (this->text() != text) setText(text);
    setTextInteractionFlags(f.isSelectable() ? Qt::TextSelectableByMouse : Qt::NoTextInteraction);
    // Colours can change while the string stays equal, so a repaint is always asked for.
    update();
}

void LabelWidget::paintEvent(QPaintEvent* /*event*/) {
    if (kitView() == nullptr) return;
    QPainter painter(this);
    // A disabled label reads as disabled.
    if (!isEnabled()) painter.setOpacity(0.45);
    PainterContext::paintView(*kitView(), painter);
}

}  // namespace frontend
