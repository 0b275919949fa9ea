/*
 * Each factory stores a kind and, where needed, a text; matches() and description() then switch on
 * that kind to compare exact strings or word the expectation.
 */
#include "kit/scripting/WindowMatcher.h"

#include "kit/appkit/NSAlertPanel.h"
#include "kit/appkit/NSWindow.h"

namespace kit {

WindowMatcher WindowMatcher::titled(std::string title) {
    WindowMatcher s;
    s._kind = Kind::Title;
    s._text = std::move(title);
    return s;
}

WindowMatcher WindowMatcher::named(std::string identifier) {
    WindowMatcher s;
    s._kind = Kind::Name;
    s._text = std::move(identifier);
    return s;
}

WindowMatcher WindowMatcher::alert(std::optional<std::string> title) {
    WindowMatcher s;
    s._kind = Kind::Alert;
    s._text = std::move(title);
    return s;
}

WindowMatcher WindowMatcher::any() { return WindowMatcher(); }

bool WindowMatcher::matches(const NSWindow& window) const {
    switch (_kind) {
        // Dereferencing is sound here because titled() and named() always fill _text; only alert()
        // and any() can leave it unset.
        case Kind::Title: return window.title() == *_text;
        case Kind::Name: return window.identifier() == *_text;
        case Kind::Alert:
            // No title accepts any alert panel, whereas an empty string accepts only an alert
            // whose title is empty.
            return window.identifier() == NSAlertPanelIdentifier &&
                   (!_text || window.title() == *_text);
        case Kind::Any: return true;
    }
    return false;
}

std::string WindowMatcher::description() const {
    switch (_kind) {
        case Kind::Title: return "the window titled \"" + *_text + "\"";
        case Kind::Name: return "the window named \"" + *_text + "\"";
        case Kind::Alert:
            // The unset title is tested first, as in matches().
            return _text ? "an alert titled \"" + *_text + "\"" : std::string("an alert");
        case Kind::Any: return "any window";
    }
    return "";
}

}  // namespace kit
