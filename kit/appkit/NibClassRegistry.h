#pragma once

#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <type_traits>
#include <vector>

#include "kit/appkit/KindCast.h"
#include "kit/foundation/NSObject.h"
#include "kit/foundation/TransparentStringHash.h"

namespace kit {

// The classes a nib may name, and the properties its elements may set. The kit's own classes
// and properties are there from the start; a host adds its control classes (and any property
// of their own) before it loads a nib that uses them.
//
// A property is set by the first registered setter, most recently registered first, that
// applies to the object (setters test the object's class themselves); a property no setter
// applies to is a load error.
class NibClassRegistry {
  public:
    using Factory = std::function<std::unique_ptr<NSObject>()>;

    enum class PropertyResult { NotApplicable, Set, BadValue };
    // The value is the nib's text in place: most values are read as numbers or flags, and
    // only the text properties need a string of their own.
    using PropertySetter = std::function<PropertyResult(NSObject& object, std::string_view value)>;

    static NibClassRegistry& shared();

    // Registering a name again replaces its factory.
    void registerClass(const std::string& className, Factory factory);
    template <class T>
    void registerClass(const std::string& className) {
        registerClass(className, [] { return std::unique_ptr<NSObject>(std::make_unique<T>()); });
    }
    bool isRegistered(std::string_view className) const;
    // nullptr for a name that is not registered.
    std::unique_ptr<NSObject> create(std::string_view className) const;
    // Sorted.
    std::vector<std::string> classNames() const;

    // A property for objects of class T (and its subclasses): the setter f(T&, const
    // std::string&), or f(T&, std::string_view), reads the text and answers false when it is
    // no valid value. The setter is kept as it is given, not in a function object of its own:
    // most are small enough to be held in place, and a nib sets a property through one call
    // rather than two. The text is made a string only for a setter that asks for one, and only
    // once the object is known to be a T.
    template <class T, class F>
    void registerProperty(const std::string& name, F f) {
        registerProperty(name, PropertySetter([f](NSObject& o, std::string_view v) {
                             T* t = kindCast<T>(&o);
                             if (t == nullptr) return PropertyResult::NotApplicable;
                             bool valid;
                             if constexpr (std::is_invocable_v<const F&, T&, std::string_view>)
                                 valid = f(*t, v);
                             else
                                 valid = f(*t, std::string(v));
                             return valid ? PropertyResult::Set : PropertyResult::BadValue;
                         }));
    }
    void registerProperty(const std::string& name, PropertySetter setter);
    PropertyResult setProperty(NSObject& object, std::string_view name,
                               std::string_view value) const;

  private:
    NibClassRegistry();
    StringKeyedTable<Factory> _classes;
    // Most recently registered last; tried from the end.
    StringKeyedTable<std::vector<PropertySetter>> _properties;
};

}  // namespace kit
