#pragma once

#include "kit/appkit/NSCell.h"

namespace kit {

// A cell showing an image value, composited source-over at the frame's corner (top-left in a
// flipped view, bottom-left otherwise). A colour value shows as a patch filling the frame.
class NSImageCell : public NSCell {
  public:
    NSImageCell();
    void drawInteriorWithFrame(const NSRect& cellFrame, NSView* controlView) override;
};

}  // namespace kit
