#pragma once

#include <algorithm>
#include <functional>
#include <map>
#include <memory>
#include <mutex>
#include <string>
#include <typeinfo>
#include <vector>

#include "kit/foundation/NSObject.h"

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
    using PropertySetter =
        std::function<PropertyResult(NSObject& object, const std::string& value)>;

    static NibClassRegistry& shared();

    // Registering a name again replaces its factory.
    void registerClass(const std::string& className, Factory factory);
    template <class T>
    void registerClass(const std::string& className) {
        registerClass(className, [] { return std::unique_ptr<NSObject>(std::make_unique<T>()); });
    }
    bool isRegistered(const std::string& className) const;
    // nullptr for a name that is not registered.
    std::unique_ptr<NSObject> create(const std::string& className) const;
    std::vector<std::string> classNames() const;

    // A property for objects of class T (and its subclasses): the setter reads the text and
    // answers false when it is no valid value.
    template <class T>
    void registerProperty(const std::string& name, std::function<bool(T&, const std::string&)> f) {
        auto others = std::make_shared<ClassesOutside>();
        registerProperty(name, PropertySetter([f, others](NSObject& o, const std::string& v) {
                             if (others->holds(o)) return PropertyResult::NotApplicable;
                             T* t = dynamic_cast<T*>(&o);
                             if (t == nullptr) {
                                 others->add(o);
                                 return PropertyResult::NotApplicable;
                             }
                             return f(*t, v) ? PropertyResult::Set : PropertyResult::BadValue;
                         }));
    }
    void registerProperty(const std::string& name, PropertySetter setter);
    PropertyResult setProperty(NSObject& object, const std::string& name,
                               const std::string& value) const;

  private:
    // The classes found not to be a setter's class. A nib sets many properties, each tried
    // against several setters; a test of an object's class by its type's address is much
    // cheaper than a dynamic cast. Code is never unloaded, so the addresses stay good.
    class ClassesOutside {
      public:
        bool holds(const NSObject& o) const {
            const std::type_info* type = &typeid(o);
            const std::lock_guard<std::mutex> lock(_mutex);
            return std::find(_types.begin(), _types.end(), type) != _types.end();
        }
        void add(const NSObject& o) {
            const std::lock_guard<std::mutex> lock(_mutex);
            _types.push_back(&typeid(o));
        }

      private:
        mutable std::mutex _mutex;
        std::vector<const std::type_info*> _types;
    };

    NibClassRegistry();
    std::map<std::string, Factory> _classes;
    std::map<std::string, std::vector<PropertySetter>> _properties;
};

}  // namespace kit
