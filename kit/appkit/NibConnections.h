#pragma once

#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "kit/appkit/KindCast.h"
#include "kit/appkit/NibOwner.h"
#include "kit/appkit/Selector.h"
#include "kit/foundation/NSObject.h"
#include "kit/foundation/TransparentStringHash.h"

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
    NibConnections& outlet(const std::string& name, T* Owner::*field) {
        return outlet(name, OutletSetter([field](NSObject& owner, NSObject* value) {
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
    NibConnections& outlet(const std::string& name, OutletSetter setter);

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
    StringKeyedTable<OutletSetter> _outlets;
    StringKeyedTable<Selector> _actions;
};

}  // namespace kit
