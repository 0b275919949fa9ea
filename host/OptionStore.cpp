/*
 * Keeps option values as pairs of strings, tells observers the key of each change, and converts
 * the values to and from property list files. setValue and removeValue alter the map first and
 * call tell afterwards, so an observer that asks for the value sees the new state. Observers are
 * held as plain pointers and may add or remove observers, or set values, while being told. File
 * errors come back as texts, with an empty text for success.
 */
#include "host/OptionStore.h"

#include "kit/foundation/FileReplacement.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstring>

namespace host {

OptionStore::~OptionStore() {
    // Copy: an observer may remove itself while it is told.
    std::vector<Observer*> observers = _observers;
    // With the list emptied first, an observer that removes itself from the callback finds nothing
    // to remove. The values are still readable during these calls, since members are destroyed
    // after this body.
    _observers.clear();
    for (Observer* observer : observers) {
        if (observer != nullptr) {
            observer->optionStoreWillClose();
        }
    }
}

std::optional<std::string> OptionStore::value(const std::string& key) const {
    if (const std::string* held = find(key)) {
        return *held;
    }
    return std::nullopt;
}

// The pointer leads into the map: it survives changes to other keys but not the removal of its
// own. Null means absent, which differs from a stored empty text.
const std::string* OptionStore::find(const std::string& key) const {
    auto it = _values.find(key);
    return it != _values.end() ? &it->second : nullptr;
}

void OptionStore::setValue(const std::string& key, const std::string& value) {
    // One search: the entry, or where a new one goes.
    auto it = _values.lower_bound(key);
    if (it != _values.end() && it->first == key) {
        // An unchanged value is not announced, so an observer that writes the same value back
        // starts no further round.
        if (it->second == value) {
            return;
        }
        it->second = value;
    } else {
        _values.emplace_hint(it, key, value);
    }
    tell(key);
}

void OptionStore::removeValue(const std::string& key) {
    // Removing an absent key tells nobody.
    if (_values.erase(key) != 0) {
        tell(key);
    }
}

// Merges rather than replaces: with A=1 and B=2 held, setting B=3 and C=4 keeps A and tells B,
// then C. When B is told, C is not yet in place.
void OptionStore::setValues(const std::map<std::string, std::string>& values) {
    // An empty store that nobody observes takes the map whole: nothing to compare, nobody to
    // tell.
    if (_values.empty() && _observers.empty()) {
        _values = values;
        return;
    }
    for (const auto& [key, value] : values) {
        setValue(key, value);
    }
}

void OptionStore::addObserver(Observer* observer) {
    if (observer == nullptr) {
        return;
    }
    // An observer added twice is held once, so it hears each change once and one removal is
    // enough.
    if (std::find(_observers.begin(), _observers.end(), observer) == _observers.end()) {
        _observers.push_back(observer);
    }
}

void OptionStore::removeObserver(Observer* observer) {
    auto it = std::find(_observers.begin(), _observers.end(), observer);
    if (it == _observers.end()) {
        return;
    }
    // Erasing here would shift the list under the loop in tell: with slot 0 gone while i is 0, the
    // observer from slot 1 would move to 0 and be skipped. The slot is emptied instead.
    if (_telling > 0) {
        *it = nullptr;
        _removedWhileTelling = true;
    } else {
        _observers.erase(it);
    }
}

// Calls nest when an observer sets another value from its callback; _telling counts the levels.
void OptionStore::tell(const std::string& key) {
    ++_telling;
    // By index: observers added while telling are told too, which is harmless (they read the
    // value that is already in place).
    for (std::size_t i = 0; i < _observers.size(); ++i) {
        if (Observer* observer = _observers[i]) {
            observer->optionDidChange(key);
        }
    }
    // Only the outermost call closes the gaps, when no loop is still using the indexes.
    if (--_telling == 0 && _removedWhileTelling) {
        _observers.erase(std::remove(_observers.begin(), _observers.end(), nullptr),
                         _observers.end());
        _removedWhileTelling = false;
    }
}

kit::NSDictionary OptionStore::toDictionary() const {
    kit::NSDictionary dictionary;
    for (const auto& [key, value] : _values) {
        dictionary[key] = kit::PropertyList(value);
    }
    return dictionary;
}

std::string stringsFromDictionary(const kit::NSDictionary& dictionary, const std::string& where,
                                  std::map<std::string, std::string>& out) {
    // Collected aside, so that out keeps its old contents if a later entry is refused.
    std::map<std::string, std::string> values;
    for (const auto& [key, value] : dictionary) {
        if (key.empty()) {
            return where + ": an option with an empty main keyword";
        }
        const std::string* text = value.string();
        if (text == nullptr) {
            // An error, made once as the loop is left.
            // NOLINTNEXTLINE(performance-inefficient-string-concatenation)
            return where + ": the value of option \"" + key + "\" is not a string";
        }
        values[key] = *text;
    }
    out = std::move(values);
    return {};
}

OptionStore::ReadResult OptionStore::readFile(const std::string& path) {
    ReadResult result;
    struct stat info {};
    // Looked up first so that a missing file is reported with the system's own reason.
    if (::stat(path.c_str(), &info) != 0) {
        result.error = path + ": cannot read the options file (" + std::strerror(errno) + ")";
        return result;
    }
    std::string why;
    std::optional<kit::PropertyList> plist = kit::propertyListWithContentsOfFile(path, &why);
    if (!plist) {
        // Contents that do not parse get a different text from a file that could not be read.
        result.error = why == kit::kNotAPropertyList
                           ? path + ": not a property list"
                           : path + ": cannot read the options file (" + why + ")";
        return result;
    }
    const kit::NSDictionary* dictionary = plist->dictionary();
    if (dictionary == nullptr) {
        result.error = path + ": the options file must hold a dictionary";
        return result;
    }
    result.error = stringsFromDictionary(*dictionary, path, result.values);
    return result;
}

std::string OptionStore::saveToFile(const std::string& path) const {
    auto failed = [&](const std::string& why) {
        return path + ": the options could not be saved (" + why + ")";
    };
    std::string unwritable;
    // The whole text is made before the file is touched, so a value that cannot be written leaves
    // the old file as it was.
    const std::optional<std::string> xml =
        kit::xmlPropertyList(kit::PropertyList(toDictionary()), &unwritable);
    if (!xml) {
        return failed(unwritable);
    }
    // Only a regular file is saved over (a link is saved through), whole or not at all, with
    // the old file's permissions.
    if (std::string why = kit::replaceFileContents(path, *xml); !why.empty()) {
        return failed(why);
    }
    return {};
}

}  // namespace host
