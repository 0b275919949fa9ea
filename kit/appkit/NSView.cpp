/*
 * Keeps the tree of views: owning pointers run down through the subview list, plain pointers run
 * up through the superview, and the window is stored at the root alone. Look-ups of the window and
 * of ancestors therefore climb, while drawing and searches by tag or identifier go down through
 * subviews(), whose answer a subclass can change by overriding addSubviewsTo. Changes to the frame
 * and the tree are reported to ChangeObserver, and a view leaving the tree is reported to its
 * window.
 */
#include "kit/appkit/NSView.h"

#include <algorithm>

#include "kit/appkit/ChangeObserver.h"
#include "kit/appkit/NSGraphicsContext.h"
#include "kit/appkit/NSWindow.h"

namespace kit {

NSView::NSView(NSRect frame) : _frame(frame) {}

NSView::~NSView() {
    ChangeObserver::noteViewWillDeallocate(*this);
    // The window must not keep pointing at a view that goes away (as its first responder).
    if (NSWindow* w = window()) w->viewWillDisappear(this);
    // Subviews go first, while this view still exists for their own look-ups.
    _subviews.clear();
}

void NSView::setFrame(const NSRect& frame) {
    // An equal frame gives no change notice, so laying out again with the same numbers stays
    // quiet.
    if (frame == _frame) return;
    _frame = frame;
    noteChanged();
}

void NSView::noteChanged() { ChangeObserver::noteViewChanged(*this); }

void NSView::noteSubviewsChanged() { ChangeObserver::noteSubviewsChanged(*this); }

void NSView::setFrameOrigin(const NSPoint& origin) {
    NSRect f = _frame;
    f.origin = origin;
    setFrame(f);
}

void NSView::setFrameSize(const NSSize& size) {
    NSRect f = _frame;
    f.size = size;
    setFrame(f);
}

NSRect NSView::bounds() const { return NSRect{NSPoint{}, _frame.size}; }

bool NSView::isHiddenOrHasHiddenAncestor() const {
    for (const NSView* v = this; v != nullptr; v = v->_superview) {
        if (v->_hidden) return true;
    }
    return false;
}

NSView* NSView::addSubview(std::unique_ptr<NSView> view) {
    if (!view) return nullptr;
    if (view->_superview != nullptr) return nullptr;  // already placed elsewhere
    view->_superview = this;
    // Room for a control's few parts at once, rather than growing one by one.
    if (_subviews.empty()) _subviews.reserve(4);
    _subviews.push_back(std::move(view));
    noteSubviewsChanged();
    return _subviews.back().get();
}

std::unique_ptr<NSView> NSView::removeFromSuperview() {
    NSView* parent = _superview;
    if (parent == nullptr) return nullptr;
    auto it = std::find_if(parent->_subviews.begin(), parent->_subviews.end(),
                           [this](const std::unique_ptr<NSView>& v) { return v.get() == this; });
    // A view held through adoptView has a superview but is not in its list; it stays where it is.
    if (it == parent->_subviews.end()) return nullptr;
    // Must come before the superview link is cut, since window() climbs that link to reach the
    // root.
    if (NSWindow* w = window()) w->viewWillDisappear(this);
    // Ownership is moved out before the erase, which would otherwise destroy this view while its
    // method is still running.
    std::unique_ptr<NSView> self = std::move(*it);
    parent->_subviews.erase(it);
    _superview = nullptr;
    parent->noteSubviewsChanged();
    return self;
}

std::vector<NSView*> NSView::subviews() const {
    std::vector<NSView*> views;
    views.reserve(_subviews.size() + 1);  // room for a page or document view as well
    addSubviewsTo(views);
    return views;
}

void NSView::addSubviewsTo(std::vector<NSView*>& list) const {
    for (const auto& v : _subviews) list.push_back(v.get());
}

NSWindow* NSView::window() const {
    const NSView* v = this;
    while (v->_superview != nullptr) v = v->_superview;
    return v->_window;
}

NSView* NSView::viewWithTag(NSInteger tag) const {
    // Plain views carry -1 until given a tag, so a search for -1 ends at the first such view.
    if (this->tag() == tag) return const_cast<NSView*>(this);
    for (NSView* sub : subviews()) {
        if (NSView* found = sub->viewWithTag(tag)) return found;
    }
    return nullptr;
}

NSView* NSView::viewWithIdentifier(const std::string& identifier) const {
    if (_identifier == identifier) return const_cast<NSView*>(this);
    for (NSView* sub : subviews()) {
        if (NSView* found = sub->viewWithIdentifier(identifier)) return found;
    }
    return nullptr;
}

bool NSView::isDescendantOf(const NSView* view) const {
    for (const NSView* v = this; v != nullptr; v = v->_superview) {
        if (v == view) return true;
    }
    return false;
}

void NSView::display() {
    NSGraphicsContext* ctx = NSGraphicsContext::currentContext();
    if (ctx == nullptr || _hidden) return;
    bool wasFlipped = ctx->isFlipped();
    // The flipped state is set for this view's own drawing and put back before the subviews draw,
    // as each of them sets its own.
    ctx->setFlipped(isFlipped());
    drawRect(bounds());
    ctx->setFlipped(wasFlipped);
    _needsDisplay = false;
    for (NSView* sub : subviews()) sub->display();
}

void NSView::drawRect(const NSRect& /*dirtyRect*/) {}

NSSize NSView::intrinsicContentSize() const {
    return NSSize{NSViewNoIntrinsicMetric, NSViewNoIntrinsicMetric};
}

}  // namespace kit
