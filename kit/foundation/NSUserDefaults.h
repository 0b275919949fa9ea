#pragma once

#include <map>
#include <optional>
#include <string>

#include "kit/foundation/PropertyList.h"

namespace kit {

// The standard user defaults. "AppleLanguages" (an array of language codes, most preferred
// first) comes from an explicit setting when one is made, else from the environment
// (LANGUAGE, LC_ALL, LC_MESSAGES, LANG: "de_CH.UTF-8" gives "de-CH"); when nothing says, absent.
class NSUserDefaults {
  public:
    static NSUserDefaults& standardUserDefaults();

    std::optional<PropertyList> objectForKey(const std::string& key) const;
    void setObject(const PropertyList& value, const std::string& key);
    void removeObjectForKey(const std::string& key);

    // Tests only: forget every explicit setting.
    void resetForTesting();

  private:
    NSUserDefaults() = default;
    std::map<std::string, PropertyList> _values;
};

// The first element of "AppleLanguages", if any.
std::optional<std::string> preferredLanguage();

}  // namespace kit
