/*
 * Finds the view a script step means by walking the window's view tree from its content view. The
 * factories record a kind and the one value it needs, and find reads only the field that belongs
 * to that kind. The same kind words the description used in step messages.
 */
#include "kit/scripting/ControlMatcher.h"

#include "kit/appkit/NSButton.h"
#include "kit/appkit/NSPopUpButton.h"
#include "kit/appkit/NSWindow.h"

namespace kit {

ControlMatcher ControlMatcher::tag(NSInteger tag) {
    ControlMatcher s;
    s._kind = Kind::Tag;
    s._tag = tag;
    return s;
}

ControlMatcher ControlMatcher::title(std::string title) {
    ControlMatcher s;
    s._kind = Kind::Title;
    s._text = std::move(title);
    return s;
}

ControlMatcher ControlMatcher::identifier(std::string identifier) {
    ControlMatcher s;
    s._kind = Kind::Identifier;
    s._text = std::move(identifier);
    return s;
}

namespace {

// Goes depth first, each view before its subviews, so a container wins over a match inside it. A
// hidden view ends its whole branch, even where its subviews are not hidden themselves.
NSView* findShown(NSView* view, const std::function<bool(NSView&)>& match) {
    if (view == nullptr || view->isHidden()) return nullptr;
    if (match(*view)) return view;
    for (NSView* sub : view->subviews()) {
        if (NSView* found = findShown(sub, match)) return found;
    }
    return nullptr;
}

}  // namespace

NSView* ControlMatcher::find(const NSWindow& window) const {
    return find(window, [](const NSView&) { return true; });
}

NSView* ControlMatcher::find(const NSWindow& window,
                             const std::function<bool(const NSView&)>& accept) const {
    return findShown(window.contentView(), [this, &accept](NSView& v) {
        // Runs first, so a view of the wrong type is passed over and the search goes on to a later
        // one with the same tag or text.
        if (!accept(v)) return false;
        switch (_kind) {
            case Kind::Tag:
                // Plain views carry tag -1 too; only controls are meant.
                return dynamic_cast<NSControl*>(&v) != nullptr && v.tag() == _tag;
            case Kind::Title: {
                // Pop-up buttons can pass the cast to NSButton, so they are ruled out by name. The
                // title must be equal in full.
                auto* b = dynamic_cast<NSButton*>(&v);
                return b != nullptr && dynamic_cast<NSPopUpButton*>(&v) == nullptr &&
                       b->title() == _text;
            }
            case Kind::Identifier: return v.identifier() == _text;
        }
        return false;
    });
}

std::string ControlMatcher::description() const {
    switch (_kind) {
        case Kind::Tag: return "tag " + std::to_string(_tag);
        case Kind::Title: return "title \"" + _text + "\"";
        case Kind::Identifier: return "identifier \"" + _text + "\"";
    }
    return "";
}

}  // namespace kit
