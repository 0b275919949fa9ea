#pragma once

#include <QWidget>

#include "frontend/ViewMirror.h"

namespace kit {
class NSImageView;
}

namespace frontend {

// An image view: the kit draws its image (the image's own drawing) through the painter context.
class ImageViewWidget : public QWidget, public ViewMirror {
  public:
    ImageViewWidget(Screen& screen, kit::NSImageView& imageView, QWidget* parent);

  protected:
    void syncOwn() override { update(); }
    void paintEvent(QPaintEvent* event) override;
};

}  // namespace frontend
