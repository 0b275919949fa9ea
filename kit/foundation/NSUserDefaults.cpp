#include "kit/foundation/NSUserDefaults.h"

#include <unistd.h>
#include <cstdlib>
#include <cstring>
#include <iterator>
#include <string_view>

#include "kit/foundation/NSString.h"

namespace kit {

namespace {

constexpr const char* kAppleLanguages = "AppleLanguages";

// "de_CH.UTF-8" and "de_CH@euro" give "de-CH"; "C" and "POSIX" name no language.
std::optional<std::string> languageOfLocaleName(std::string_view name) {
    const auto cut = name.find_first_of(".@");
    std::string base(name.substr(0, cut));
    if (base.empty() || base == "C" || base == "POSIX") return std::nullopt;
    return stringByReplacingOccurrencesOfString(base, "_", "-");
}

// The languages the environment asks for, as the C library reads it: LANGUAGE (a colon list)
// first; otherwise the first of LC_ALL, LC_MESSAGES and LANG that is set decides, so that
// LC_ALL=C means no localisation even when LANG names one.
std::optional<NSArray> languagesFromEnvironment() {
    if (const char* list = std::getenv("LANGUAGE"); list && *list) {
        NSArray langs;
        for (const auto& piece : componentsSeparatedByString(list, ":"))
            if (auto l = languageOfLocaleName(piece)) langs.emplace_back(*l);
        if (!langs.empty()) return langs;
    }
    for (const char* var : {"LC_ALL", "LC_MESSAGES", "LANG"}) {
        const char* v = std::getenv(var);
        if (!v || !*v) continue;
        auto l = languageOfLocaleName(v);
        if (!l) return std::nullopt;
        return NSArray{PropertyList(*l)};
    }
    return std::nullopt;
}

}  // namespace

NSUserDefaults& NSUserDefaults::standardUserDefaults() {
    static NSUserDefaults defaults;
    return defaults;
}

std::optional<PropertyList> NSUserDefaults::objectForKey(const std::string& key) const {
    auto it = _values.find(key);
    if (it != _values.end()) return it->second;
    if (key == kAppleLanguages) {
        // Read afresh each time: the environment is the user's standing answer.
        if (auto langs = languagesFromEnvironment()) return PropertyList(std::move(*langs));
        return std::nullopt;
    }
    // Any other default is a string the environment may hold under the default's own name
    // (NSDefaultCStringEncoding=SHIFT_JIS), for a whole run; an empty variable says nothing.
    if (const char* v = std::getenv(key.c_str()); v != nullptr && *v != '\0') {
        return PropertyList(std::string(v));
    }
    return std::nullopt;
}

namespace {

// The variables languagesFromEnvironment reads.
constexpr std::string_view kLocaleVariables[] = {"LANGUAGE", "LC_ALL", "LC_MESSAGES", "LANG"};
constexpr std::size_t kLocaleVariableCount = std::size(kLocaleVariables);

// Their values as getenv gives them (the first entry of a name), found in one pass over the
// environment instead of one per name: the languages are asked for at every localised lookup.
// All four names begin with "L", and their second letters tell "LANG..." from "LC_...", so
// nearly every entry is passed over on its first byte and few are compared whole.
void readLocaleVariables(const char* (&values)[kLocaleVariableCount]) {
    for (auto& v : values) v = nullptr;
    for (char** e = environ; e != nullptr && *e != nullptr; ++e) {
        const char* entry = *e;
        if (entry[0] != 'L') continue;
        for (std::size_t i = 0; i < kLocaleVariableCount; ++i) {
            const std::string_view name = kLocaleVariables[i];
            if (values[i] == nullptr && entry[1] == name[1] &&
                std::strncmp(entry + 2, name.data() + 2, name.size() - 2) == 0 &&
                entry[name.size()] == '=')
                values[i] = entry + name.size() + 1;
        }
    }
}

}  // namespace

const std::optional<PropertyList>& NSUserDefaults::preferredLanguages(
    unsigned long* generation) const {
    bool same = _languagesRead && _languagesChangeCount == _changeCount;
    // An explicit setting is the answer whatever the environment says; the environment is read
    // again as soon as the settings change.
    static const std::string kLanguagesKey = kAppleLanguages;
    if (same && _values.find(kLanguagesKey) != _values.end()) {
        if (generation) *generation = _languagesGeneration;
        return _languages;
    }
    const char* environment[kLocaleVariableCount];
    readLocaleVariables(environment);
    for (std::size_t i = 0; same && i < kLocaleVariableCount; ++i) {
        const char* v = environment[i];
        const auto& was = _languagesEnvironment[i];
        same = v ? was && *was == v : !was;
    }
    if (!same) {
        for (std::size_t i = 0; i < kLocaleVariableCount; ++i) {
            const char* v = environment[i];
            _languagesEnvironment[i] = v ? std::optional<std::string>(v) : std::nullopt;
        }
        _languagesChangeCount = _changeCount;
        auto langs = objectForKey(kAppleLanguages);
        if (!_languagesRead || langs != _languages) ++_languagesGeneration;
        _languages = std::move(langs);
        _languagesRead = true;
    }
    if (generation) *generation = _languagesGeneration;
    return _languages;
}

void NSUserDefaults::setObject(const PropertyList& value, const std::string& key) {
    _values.insert_or_assign(key, value);
    ++_changeCount;
}

void NSUserDefaults::removeObjectForKey(const std::string& key) {
    _values.erase(key);
    ++_changeCount;
}

void NSUserDefaults::resetForTesting() {
    _values.clear();
    ++_changeCount;
}

std::optional<std::string> preferredLanguage() {
    const auto& langs = NSUserDefaults::standardUserDefaults().preferredLanguages();
    if (!langs) return std::nullopt;
    const NSArray* a = langs->array();
    if (!a || a->empty() || !a->front().string()) return std::nullopt;
    return *a->front().string();
}

}  // namespace kit
