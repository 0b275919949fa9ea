/*
 * Works out which text names a control for assistive technology. accessibleNameOf tries the view's
 * own title or text first, then asks labelNear for a label beside it, and last falls back on the
 * tool tip. labelNear walks outward one superview at a time and stops at the first that holds a
 * suitable label, so a label in an inner group beats any in an outer one. namingLabelOf runs the
 * same search but hands back the label itself, its text unchanged.
 */
#include "frontend/AccessibleNames.h"

#include <limits>

#include "kit/appkit/NSBox.h"
#include "kit/appkit/NSButton.h"
#include "kit/appkit/NSPopUpButton.h"
#include "kit/appkit/NSTextField.h"
#include "kit/appkit/NSView.h"

namespace frontend {

namespace {
bool isLabel(const kit::NSView& v) {
    auto* t = dynamic_cast<const kit::NSTextField*>(&v);
    return t != nullptr && !t->isEditable() && !v.isHidden() && !t->stringValue().empty();
}

// Trailing spaces and ASCII colons go first, in any mix, so "Name : " becomes "Name"; then at most
// one full-width colon, three bytes in UTF-8, is cut.
std::string withoutColon(std::string s) {
    while (!s.empty() && (s.back() == ' ' || s.back() == ':')) s.pop_back();
    // A full-width colon ends Japanese labels.
    const std::string wide = "\xef\xbc\x9a";
    if (s.size() >= wide.size() && s.compare(s.size() - wide.size(), wide.size(), wide) == 0)
        s.erase(s.size() - wide.size());
    return s;
}

// A rectangle of `of` in the coordinates of `ancestor` (frames nest by origin; flipped views
// count y downwards, which only matters for nearness, so the unflipped sum will do).
kit::NSRect inAncestor(const kit::NSView& of, const kit::NSView* ancestor) {
    kit::NSRect r = of.frame();
    for (const kit::NSView* v = of.superview(); v != nullptr && v != ancestor; v = v->superview()) {
        r.origin.x += v->frame().origin.x;
        r.origin.y += v->frame().origin.y;
    }
    return r;
}

const kit::NSTextField* labelNear(const kit::NSView& control) {
    for (const kit::NSView* scope = control.superview(); scope != nullptr;
         scope = scope->superview()) {
        kit::NSRect c = inAncestor(control, scope);
        const kit::NSTextField* best = nullptr;
        double bestDistance = std::numeric_limits<double>::max();
        bool bestLeft = false;
        for (kit::NSView* v : scope->subviews()) {
            // Views that contain the control are passed over too; a text nested deeper than
            // scope's direct subviews isn't looked at.
            if (v == &control || control.isDescendantOf(v) || !isLabel(*v)) continue;
            kit::NSRect l = inAncestor(*v, scope);
            double cMid = c.origin.y + c.size.height / 2;
            bool sameLine = l.origin.y <= cMid && cMid <= l.origin.y + l.size.height;
            // The 4 allows a small overlap: a label from x 20, 70 wide, ends at 90, so a control
            // at 100 takes it at distance 10, and one at 86 still takes it at distance -4.
            bool left = sameLine && l.origin.x + l.size.width <= c.origin.x + 4;
            bool above = l.origin.y >= c.origin.y + c.size.height - 2 &&
                         l.origin.x < c.origin.x + c.size.width &&
                         c.origin.x < l.origin.x + l.size.width;
            if (!left && !above) continue;
            double distance = left ? c.origin.x - (l.origin.x + l.size.width)
                                   : l.origin.y - (c.origin.y + c.size.height);
            // A label on the same line beats one above.
            if ((left && !bestLeft) || ((left == bestLeft) && distance < bestDistance)) {
                best = static_cast<const kit::NSTextField*>(v);
                bestDistance = distance;
                bestLeft = left;
            }
        }
        if (best != nullptr) return best;
    }
    return nullptr;
}
}  // namespace

std::string accessibleNameOf(const kit::NSView& view) {
    // A pop-up button is an NSButton as well, so it has to be ruled out here to be named by the
    // label beside it instead of its title.
    if (auto* b = dynamic_cast<const kit::NSButton*>(&view);
        b != nullptr && dynamic_cast<const kit::NSPopUpButton*>(&view) == nullptr &&
        !b->title().empty()) {
        return b->title();
    }
    if (auto* box = dynamic_cast<const kit::NSBox*>(&view);
        box != nullptr && !box->title().empty()) {
        return box->title();
    }
    if (isLabel(view)) return static_cast<const kit::NSTextField&>(view).stringValue();
    if (const kit::NSTextField* near = labelNear(view)) return withoutColon(near->stringValue());
    if (!view.toolTip().empty()) return view.toolTip();
    return std::string();
}

const kit::NSView* namingLabelOf(const kit::NSView& view) {
    if (auto* b = dynamic_cast<const kit::NSButton*>(&view);
        b != nullptr && dynamic_cast<const kit::NSPopUpButton*>(&view) == nullptr &&
        !b->title().empty()) {
        return nullptr;
    }
    if (isLabel(view)) return nullptr;
    return labelNear(view);
}

}  // namespace frontend
