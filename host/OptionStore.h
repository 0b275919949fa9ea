#pragma once

#include <map>
#include <optional>
#include <string>
#include <vector>

#include "kit/foundation/PropertyList.h"

namespace host {

// The print options of one print job: main keyword to string value. A missing option has no
// value, which is not the same as an empty one. Everything that shows or changes an option (the
// print-option controls, the host callback object, the host program) goes through one store, so
// that whatever a control shows is what the job will print with.
class OptionStore {
  public:
    // Told of every change. A control observes the store so that a value written past it (by
    // the pane through the host callback object, or by another control of the same keyword)
    // is what it shows.
    class Observer {
      public:
        virtual ~Observer() = default;
        // The option's value changed, or it lost its value.
        virtual void optionDidChange(const std::string& key) = 0;
        // The store is going away; the observer must forget it.
        virtual void optionStoreWillClose() = 0;
    };

    OptionStore() = default;
    OptionStore(const OptionStore&) = delete;
    OptionStore& operator=(const OptionStore&) = delete;
    ~OptionStore();

    std::optional<std::string> value(const std::string& key) const;
    // The value held for the key, read in place (nullptr: no value); valid until the option
    // changes or the store goes away.
    const std::string* find(const std::string& key) const;
    bool hasValue(const std::string& key) const { return _values.count(key) != 0; }
    // Observers are told only when something changed.
    void setValue(const std::string& key, const std::string& value);
    void removeValue(const std::string& key);
    const std::map<std::string, std::string>& values() const { return _values; }
    // Takes every entry of the map (observers are told of each changed key).
    void setValues(const std::map<std::string, std::string>& values);

    // Observers are not owned; adding one twice has no further effect.
    void addObserver(Observer* observer);
    void removeObserver(Observer* observer);

    // Saved options: a property-list dictionary of strings.
    kit::NSDictionary toDictionary() const;
    // The options of a saved file, or an error text naming the file and the bad entry; nothing
    // changes in the store (this only reads).
    struct ReadResult {
        std::map<std::string, std::string> values;
        std::string error;  // empty when the file was read
        bool ok() const { return error.empty(); }
    };
    static ReadResult readFile(const std::string& path);
    // Writes a temporary file beside the target and renames it over the target, so a failed
    // save leaves the old file as it was. The error text is empty on success.
    std::string saveToFile(const std::string& path) const;

  private:
    void tell(const std::string& key);

    std::map<std::string, std::string> _values;
    std::vector<Observer*> _observers;
    // Observers removed while the store tells the others are skipped, not erased under the loop.
    int _telling = 0;
    bool _removedWhileTelling = false;
};

// Reads a dictionary of string values (what a saved options file and the options of a printer
// description hold); the error names `where` and the bad entry.
std::string stringsFromDictionary(const kit::NSDictionary& dictionary, const std::string& where,
                                  std::map<std::string, std::string>& out);

}  // namespace host
