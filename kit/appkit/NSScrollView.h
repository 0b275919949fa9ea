#pragma once

#include <memory>
#include <vector>

#include "kit/appkit/NSView.h"

namespace kit {

// A scroll view: shows part of its document view (owned) through its content area. The
// visible part starts at the scroll position, in the document view's coordinates.
class NSScrollView : public NSView {
  public:
    explicit NSScrollView(NSRect frame = NSZeroRect);
    ~NSScrollView() override;

    NSView* documentView() const { return _documentView.get(); }
    // Takes ownership; the earlier document view is released. nullptr empties the view.
    NSView* setDocumentView(std::unique_ptr<NSView> view);

    // The content area's size: the frame's size (scrollers take no room here).
    NSSize contentSize() const { return frame().size; }
    // The part of the document view that shows, in its coordinates.
    NSRect documentVisibleRect() const;
    // Moves the visible part so it starts at the point, kept within the document.
    void scrollToPoint(const NSPoint& point);

    bool hasVerticalScroller() const { return _vertical; }
    void setHasVerticalScroller(bool v) {
        _vertical = v;
        noteChanged();
    }
    bool hasHorizontalScroller() const { return _horizontal; }
    void setHasHorizontalScroller(bool h) {
        _horizontal = h;
        noteChanged();
    }

    void addSubviewsTo(std::vector<NSView*>& list) const override;

  private:
    std::unique_ptr<NSView> _documentView;
    NSPoint _scroll;
    bool _vertical = true;
    bool _horizontal = false;
};

}  // namespace kit
