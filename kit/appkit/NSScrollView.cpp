/*
 * Owns one document view and keeps the offset where its visible part starts. A new document starts
 * again at offset zero, and scrollToPoint limits later moves to the document's extent.
 */
#include "kit/appkit/NSScrollView.h"

#include <algorithm>

namespace kit {

NSScrollView::NSScrollView(NSRect frame) : NSView(frame) {}

NSScrollView::~NSScrollView() { _documentView.reset(); }

NSView* NSScrollView::setDocumentView(std::unique_ptr<NSView> view) {
    _documentView = std::move(view);
    _scroll = NSPoint{};
    if (_documentView) adoptView(*_documentView);
    noteSubviewsChanged();
    return _documentView.get();
}

NSRect NSScrollView::documentVisibleRect() const { return NSRect{_scroll, contentSize()}; }

void NSScrollView::scrollToPoint(const NSPoint& point) {
    NSSize doc = _documentView ? _documentView->frame().size : NSSize{};
    NSSize content = contentSize();
    // A document 300 wide in a 100-wide area scrolls from 0 to 200, so 250 becomes 200. The inner
    // max keeps the upper bound from going below 0 when the document is smaller than the area.
    NSPoint scroll{std::clamp(point.x, 0.0, std::max(0.0, doc.width - content.width)),
                   std::clamp(point.y, 0.0, std::max(0.0, doc.height - content.height))};
    if (scroll == _scroll) return;
    _scroll = scroll;
    noteChanged();
}

void NSScrollView::addSubviewsTo(std::vector<NSView*>& list) const {
    // The document view comes before whatever the base class adds.
    if (_documentView) list.push_back(_documentView.get());
    NSView::addSubviewsTo(list);
}

}  // namespace kit
