#pragma once

#include <map>
#include <optional>
#include <string>

#include "kit/foundation/PropertyList.h"

namespace kit {

// The standard user defaults. "AppleLanguages" (an array of language codes, most preferred
// first) comes from an explicit setting when one is made, else from the environment
// (LANGUAGE, LC_ALL, LC_MESSAGES, LANG: "de_CH.UTF-8" gives "de-CH"); when nothing says, absent.
// Every other default comes from an explicit setting, else from the environment variable of its
// own name, as a string ("NSDefaultCStringEncoding", "CMYKDisplayProfile"); else absent.
class NSUserDefaults {
  public:
    static NSUserDefaults& standardUserDefaults();

    std::optional<PropertyList> objectForKey(const std::string& key) const;
    void setObject(const PropertyList& value, const std::string& key);
    void removeObjectForKey(const std::string& key);

    // "AppleLanguages" as objectForKey gives it, without a copy: the value is derived again
    // only when an explicit setting or one of the locale variables changed since the last call.
    // The reference holds until the next call. `generation`, when given, receives a number that
    // grows whenever the value differs from the one before, so a reader that keeps what it
    // derived from the languages (a bundle's search order) compares one number.
    const std::optional<PropertyList>& preferredLanguages(
        unsigned long* generation = nullptr) const;

    // Tests only: forget every explicit setting.
    void resetForTesting();

    // Grows with every change of an explicit setting, so that a reader that keeps what it
    // derived from a default (the colour management's profile) knows when to read it again
    // without looking the key up on every use.
    unsigned long changeCount() const { return _changeCount; }

  private:
    NSUserDefaults() = default;
    std::map<std::string, PropertyList> _values;
    unsigned long _changeCount = 0;

    // What preferredLanguages derived, and from what.
    mutable bool _languagesRead = false;
    mutable unsigned long _languagesChangeCount = 0;
    mutable std::optional<std::string> _languagesEnvironment[4];  // as kLocaleVariables
    mutable std::optional<PropertyList> _languages;
    mutable unsigned long _languagesGeneration = 0;
};

// The first element of "AppleLanguages", if any.
std::optional<std::string> preferredLanguage();

}  // namespace kit
