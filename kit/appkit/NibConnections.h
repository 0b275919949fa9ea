#pragma once

#include <functional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "kit/appkit/KindCast.h"
#include "kit/appkit/NameIndex.h"
#include "kit/appkit/NibOwner.h"
#include "kit/appkit/Selector.h"
#include "kit/foundation/NSObject.h"

namespace kit {

// The outlets and actions a nib owner's class declares, by name. The nib loader connects an
// object's `outlet="name"` to the owner through the outlet's setter and an `action="name"`
// through the action's selector, with the owner as target. A name the table lacks is a load
// error.
//
//     const kit::NibConnections& SelectWindowController::nibConnections() const {
//         static const kit::NibConnections table =
//             kit::NibConnections()
//                 .include(NSWindowController::windowControllerConnections())
//                 .outlet("_tableView", &SelectWindowController::_tableView)
//                 .action("stopModal:", &SelectWindowController::stopModal);
//         return table;
//     }
class NibConnections {
  public:
    // Sets the outlet of the owner; false when the owner or the value is of the wrong class.
    using OutletSetter = std::function<bool(NSObject& owner, NSObject* value)>;

    // An outlet field `T* Owner::*` (T derives from NSObject).
    template <class Owner, class T>
    NibConnections& outlet(std::string name, T* Owner::*field) {
        return outlet(std::move(name), OutletSetter([field](NSObject& owner, NSObject* value) {
                          Owner* o = kindCast<Owner>(&owner);
                          if (o == nullptr) return false;
                          T* v = nullptr;
                          if (value != nullptr) {
                              v = kindCast<T>(value);
                              if (v == nullptr) return false;
                          }
                          o->*field = v;
                          return true;
                      }));
    }
    NibConnections& outlet(std::string name, OutletSetter setter);

    // An action method `void Owner::method(NSObject* sender)`.
    template <class Owner>
    NibConnections& action(const std::string& name, void (Owner::*method)(NSObject* sender)) {
        return action(Selector::make(name, method));
    }
    NibConnections& action(Selector selector);

    // Takes over every entry of another table (a base class's); later entries of the same
    // name replace earlier ones.
    NibConnections& include(const NibConnections& other);

    const OutletSetter* findOutlet(std::string_view name) const;
    const Selector* findAction(std::string_view name) const;
    // Sorted.
    std::vector<std::string> outletNames() const;
    std::vector<std::string> actionNames() const;

  private:
    // Entries by name, kept in the order given; the index of their names is made at the first
    // look-up after a change.
    template <class Value>
    class Entries {
      public:
        void add(std::string name, Value value) {
            _list.emplace_back(std::move(name), std::move(value));
            _index.clear();
        }
        void addAll(const Entries& other) {
            if (&other == this) return;  // its entries are there already
            _list.insert(_list.end(), other._list.begin(), other._list.end());
            _index.clear();
        }
        // The last entry given of the name.
        const Value* find(std::string_view name) const {
            const auto found = index().find(name);
            return found.empty() ? nullptr : &_list[found.back().second].second;
        }
        std::vector<std::string> names() const { return index().names(); }

      private:
        const NameIndex& index() const {
            // The kit is used from the main thread only.
            if (_index.empty() && !_list.empty()) _index.build(_list);
            return _index;
        }

        std::vector<std::pair<std::string, Value>> _list;
        mutable NameIndex _index;
    };

    Entries<OutletSetter> _outlets;
    Entries<Selector> _actions;
};

}  // namespace kit
