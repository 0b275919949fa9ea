#pragma once

#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "kit/appkit/AppKitTypes.h"
#include "kit/appkit/NSGeometry.h"
#include "kit/appkit/NibAwaking.h"
#include "kit/foundation/NSObject.h"

namespace kit {

class NSWindow;

inline constexpr CGFloat NSViewNoIntrinsicMetric = -1;

// A view in a tree of views. A view owns its subviews; its frame is in its superview's
// coordinates (bottom-left origin unless the superview is flipped). Every visible state is
// kept on the object so a test, or a front end, can read it.
class NSView : public NSObject, public NibAwaking {
  public:
    explicit NSView(NSRect frame = NSZeroRect);
    ~NSView() override;

    // Geometry.
    const NSRect& frame() const { return _frame; }
    virtual void setFrame(const NSRect& frame);
    void setFrameOrigin(const NSPoint& origin);
    void setFrameSize(const NSSize& size);
    // The view's own rectangle: origin 0, 0 and the frame's size.
    NSRect bounds() const;
    // Table views are flipped; plain views are not.
    virtual bool isFlipped() const { return false; }

    // Tag: -1 for a plain view; controls keep their own (0 unless set).
    virtual NSInteger tag() const { return _tag; }
    virtual void setTag(NSInteger tag) { _tag = tag; }
    // A name the nib or code gives the view, for finding it (the scripted user's steps).
    const std::string& identifier() const { return _identifier; }
    void setIdentifier(std::string_view identifier) { _identifier.assign(identifier); }

    virtual void setHidden(bool hidden) {
        _hidden = hidden;
        noteChanged();
    }
    bool isHidden() const { return _hidden; }
    // Hidden itself or below a hidden view.
    bool isHiddenOrHasHiddenAncestor() const;

    virtual void setToolTip(const std::string& toolTip) {
        _toolTip = toolTip;
        noteChanged();
    }
    const std::string& toolTip() const { return _toolTip; }

    // The room the view's content needs: its text with the control's own margins (the
    // platform's intrinsic content size), as `NSStringDrawing` measures it. A dimension without
    // such a need is NSViewNoIntrinsicMetric; plain views have none.
    virtual NSSize intrinsicContentSize() const;

    // The tree. addSubview takes ownership and answers the view; removeFromSuperview hands
    // ownership back (nullptr when the view has no superview or is held otherwise, such as a
    // tab view item's view).
    NSView* addSubview(std::unique_ptr<NSView> view);
    std::unique_ptr<NSView> removeFromSuperview();
    // The views shown inside this one, in order (a tab view answers its selected item's view,
    // a scroll view its document view).
    std::vector<NSView*> subviews() const;
    // The same views added to the end of a list: a walk over a whole tree reuses one list
    // rather than making one at every view.
    virtual void addSubviewsTo(std::vector<NSView*>& list) const;
    NSView* superview() const { return _superview; }
    // The window whose content view holds this view, or nullptr.
    NSWindow* window() const;
    // This view or the first descendant (depth first, in subview order) with the tag.
    NSView* viewWithTag(NSInteger tag) const;
    // Same, by identifier.
    NSView* viewWithIdentifier(const std::string& identifier) const;
    bool isDescendantOf(const NSView* view) const;
    // The nearest ancestor of the class, or nullptr.
    template <class T>
    T* enclosingViewOfType() const {
        for (NSView* v = _superview; v != nullptr; v = v->_superview) {
            if (auto* t = dynamic_cast<T*>(v)) return t;
        }
        return nullptr;
    }

    // Drawing. display draws this view and its visible subviews into the current graphics
    // context, each in its own coordinates; nothing when the view is hidden or there is no
    // context.
    void display();
    // Asking for display is a change notice too.
    void setNeedsDisplay(bool flag) {
        _needsDisplay = flag;
        if (flag) noteChanged();
    }
    bool needsDisplay() const { return _needsDisplay; }
    virtual void drawRect(const NSRect& dirtyRect);

    // Tells the registered change observers (a front end) that something this view shows
    // changed; every setter of visible state calls it. Views of other libraries that keep
    // visible state of their own call it too.
    void noteChanged();
    void noteSubviewsChanged();

    // First responder: whether the view takes key focus (text fields and tables do).
    virtual bool acceptsFirstResponder() const { return false; }
    // Told by the window when it becomes or stops being the first responder; false refuses.
    virtual bool becomeFirstResponder() { return true; }
    virtual bool resignFirstResponder() { return true; }

  protected:
    // For views that hold another view outside the subview list (tab view items, a scroll
    // view's document view): make `view` report this view as its superview.
    void adoptView(NSView& view) { view._superview = this; }
    static void releaseView(NSView& view) { view._superview = nullptr; }
    // The window a content view belongs to (set by NSWindow).
    friend class NSWindow;

  private:
    NSRect _frame;
    NSInteger _tag = -1;
    std::string _identifier;
    bool _hidden = false;
    bool _needsDisplay = false;
    std::string _toolTip;
    std::vector<std::unique_ptr<NSView>> _subviews;
    NSView* _superview = nullptr;
    NSWindow* _window = nullptr;  // set on the content view only
};

}  // namespace kit
