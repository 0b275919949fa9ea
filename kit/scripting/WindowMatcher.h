#pragma once

#include <optional>
#include <string>

namespace kit {

class NSWindow;

// Which window a step expects: by title, by name (NSWindow::identifier, a nib's windows carry
// the nib's name), an alert panel (optionally with a title), or any window.
class WindowMatcher {
  public:
    static WindowMatcher titled(std::string title);
    static WindowMatcher named(std::string identifier);
    static WindowMatcher alert(std::optional<std::string> title = std::nullopt);
    static WindowMatcher any();

    bool matches(const NSWindow& window) const;
    std::string description() const;

  private:
    enum class Kind { Title, Name, Alert, Any };
    Kind _kind = Kind::Any;
    std::optional<std::string> _text;
};

}  // namespace kit
