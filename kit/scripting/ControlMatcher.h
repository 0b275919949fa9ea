#pragma once

#include <functional>
#include <string>

#include "kit/appkit/AppKitTypes.h"

namespace kit {

class NSWindow;
class NSView;

// Which control of the window a step acts on: by tag, by title (buttons), or by identifier.
// Only controls a person can see are found (hidden views and unselected tab pages are not).
class ControlMatcher {
  public:
    static ControlMatcher tag(NSInteger tag);
    static ControlMatcher title(std::string title);
    static ControlMatcher identifier(std::string identifier);

    // The first shown view of the window matching the specifier, or nullptr; with `accept`, the
    // first that also passes it (a step that clicks a button looks for buttons only).
    NSView* find(const NSWindow& window) const;
    NSView* find(const NSWindow& window, const std::function<bool(const NSView&)>& accept) const;
    std::string description() const;

  private:
    enum class Kind { Tag, Title, Identifier };
    Kind _kind = Kind::Tag;
    NSInteger _tag = 0;
    std::string _text;
};

}  // namespace kit
