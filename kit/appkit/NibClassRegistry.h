#pragma once

#include <functional>
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "kit/appkit/KindCast.h"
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
    bool isRegistered(std::string_view className) const;
    // nullptr for a name that is not registered.
    std::unique_ptr<NSObject> create(std::string_view className) const;
    std::vector<std::string> classNames() const;

    // A property for objects of class T (and its subclasses): the setter reads the text and
    // answers false when it is no valid value.
    template <class T>
    void registerProperty(const std::string& name, std::function<bool(T&, const std::string&)> f) {
        auto test = std::make_shared<KindTest<T>>();
        Setter setter;
        setter.applies = [test](NSObject& o) { return test->holds(&o); };
        setter.set = [f, test](NSObject& o, const std::string& v) { return f(*test->cast(&o), v); };
        addSetter(name, std::move(setter));
    }
    // A setter that tests the object's class itself.
    void registerProperty(const std::string& name, PropertySetter setter);
    PropertyResult setProperty(NSObject& object, std::string_view name,
                               const std::string& value) const;

  private:
    // A setter of one property: either for the objects of one class (applies, then set), or
    // one that tests the class itself (any).
    struct Setter {
        std::function<bool(NSObject&)> applies;
        std::function<bool(NSObject&, const std::string&)> set;
        PropertySetter any;
    };
    void addSetter(const std::string& name, Setter setter);

    NibClassRegistry();
    std::map<std::string, Factory, std::less<>> _classes;
    // Most recently registered last; tried from the end.
    std::map<std::string, std::vector<Setter>, std::less<>> _properties;
};

}  // namespace kit
