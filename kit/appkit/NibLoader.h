#pragma once

#include <memory>
#include <optional>
#include <set>
#include <string>
#include <string_view>
#include <vector>

#include "kit/foundation/NSBundle.h"
#include "kit/foundation/NSObject.h"

namespace kit {

// What loading a nib gives: on success the top-level objects (owned by whoever keeps the
// result: a view or window owns everything below it) and the names of the owner's outlets and
// actions that were connected; on failure an error naming the file and the element, and no
// objects (the owner has not been touched).
class NibLoadResult {
  public:
    bool ok() const { return _error.empty(); }
    explicit operator bool() const { return ok(); }
    const std::string& error() const { return _error; }

    std::vector<std::unique_ptr<NSObject>>& topLevelObjects() { return _objects; }
    const std::vector<std::unique_ptr<NSObject>>& topLevelObjects() const { return _objects; }
    // The first top-level object of the class, or nullptr.
    template <class T>
    T* firstTopLevel() const {
        for (const auto& o : _objects) {
            if (auto* t = dynamic_cast<T*>(o.get())) return t;
        }
        return nullptr;
    }
    // Moves the top-level objects out (the caller keeps them alive).
    std::vector<std::unique_ptr<NSObject>> takeTopLevelObjects() { return std::move(_objects); }

    const std::set<std::string>& connectedOutlets() const { return _outlets.names(); }
    const std::set<std::string>& connectedActions() const { return _actions.names(); }

    static NibLoadResult failure(std::string error) {
        NibLoadResult r;
        r._error = std::move(error);
        return r;
    }

  private:
    friend class NibLoaderImpl;

    // Names noted while connecting, kept in one text: most loads are never asked for them, so
    // the set is made on the first ask.
    class ConnectedNames {
      public:
        void reserve(std::size_t count, std::size_t bytes) {
            _ends.reserve(count);
            _text.reserve(bytes);
        }
        void add(std::string_view name) {
            _text.append(name);
            _ends.push_back(_text.size());
            _names.reset();
        }
        const std::set<std::string>& names() const {
            if (!_names) {
                _names.emplace();
                std::size_t start = 0;
                for (std::size_t end : _ends) {
                    _names->emplace(_text, start, end - start);
                    start = end;
                }
            }
            return *_names;
        }

      private:
        std::string _text;
        std::vector<std::size_t> _ends;
        mutable std::optional<std::set<std::string>> _names;
    };

    std::string _error;
    std::vector<std::unique_ptr<NSObject>> _objects;
    ConnectedNames _outlets;
    ConnectedNames _actions;
};

// Loads the nib `<name>.nib` of the bundle (Resources/, else a localisation's folder) with an
// owner; see README.md for the format. The owner's class declares its outlets and actions
// (NibOwner); the loader connects them and then sends awakeFromNib to every object that wants
// it, the owner last. A nib without the file is an error naming it.
NibLoadResult loadNibNamed(const NSBundle& bundle, const std::string& name, NSObject* owner);
// The same for a file, and for XML text (fileName only names it in errors).
NibLoadResult loadNibFile(const std::string& path, NSObject* owner);
NibLoadResult loadNibText(const std::string& xml, const std::string& fileName, NSObject* owner);

// Window name given to a nib's windows that have none: the nib's name without folder and
// extension.
std::string nibNameOfFile(const std::string& path);

}  // namespace kit
