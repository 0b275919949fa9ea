#pragma once

#include <memory>

#include "kit/appkit/NSControl.h"
#include "kit/appkit/NSImage.h"

namespace kit {

// A view showing an image (shared: the same image may show in several places).
class NSImageView : public NSControl {
  public:
    explicit NSImageView(NSRect frame = NSZeroRect);

    std::shared_ptr<NSImage> image() const { return _image; }
    void setImage(std::shared_ptr<NSImage> image) {
        _image = std::move(image);
        noteChanged();
    }

    // Composites the image at the view's bottom-left corner.
    void drawRect(const NSRect& dirtyRect) override;

  private:
    std::shared_ptr<NSImage> _image;
};

}  // namespace kit
