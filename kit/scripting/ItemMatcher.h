#pragma once

#include <optional>
#include <string>

#include "kit/appkit/AppKitTypes.h"

namespace kit {

// An item of a pop-up button or combo box: by index or by title (plain text).
class ItemMatcher {
  public:
    static ItemMatcher index(NSInteger index);
    static ItemMatcher title(std::string title);
    std::string description() const;
    const std::optional<NSInteger>& byIndex() const { return _index; }
    const std::optional<std::string>& byTitle() const { return _title; }

  private:
    std::optional<NSInteger> _index;
    std::optional<std::string> _title;
};

}  // namespace kit
