#pragma once

#include <QString>
#include <QWidget>

#include "frontend/ViewMirror.h"

namespace frontend {

// A plain view: what it draws itself (through the kit) and its subviews. With a placeholder
// name it stands for a view of a class the front end does not know: a dashed frame labelled
// with the class's name, its subviews still inside.
class ContainerWidget : public QWidget, public ViewMirror {
  public:
    ContainerWidget(Screen& screen, kit::NSView& view, QWidget* parent,
                    QString placeholder = QString());

    const QString& placeholder() const { return _placeholder; }

  protected:
    void paintEvent(QPaintEvent* event) override;

  private:
    QString _placeholder;
};

}  // namespace frontend
