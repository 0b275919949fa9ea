#pragma once

#include <cstddef>
#include <typeinfo>
#include <vector>

#include "kit/foundation/NSObject.h"

namespace kit {

// Whether objects are of class T, answered as dynamic_cast<T*> answers, but learnt once per
// class of object. Loading a nib asks it of every object and every connection, and a host of
// every view of a pane; a dynamic cast through a deep or multiple hierarchy costs far more than
// a look at the few classes already met.
//
// Where a base lies within an object is fixed by the object's class, so what is remembered
// for a class is where T lies (or that it is not there) relative to the start of the whole
// object, beside where the object was reached from. Code is never unloaded, so a class is
// known by the address of its type information for good. Like the rest of the kit, it is
// used from the main thread only.
template <class T>
class CachedKindCast {
  public:
    T* cast(NSObject* object) const {
        if (object == nullptr) return nullptr;
        const std::type_info* type = &typeid(*object);
        char* whole = static_cast<char*>(dynamic_cast<void*>(object));
        const std::ptrdiff_t from = reinterpret_cast<char*>(object) - whole;
        for (const Known& k : _known) {
            if (k.type == type && k.from == from)
                return k.holds ? reinterpret_cast<T*>(whole + k.to) : nullptr;
        }
        T* t = dynamic_cast<T*>(object);
        _known.push_back(
            Known{type, from, t != nullptr, t != nullptr ? reinterpret_cast<char*>(t) - whole : 0});
        return t;
    }

  private:
    struct Known {
        const std::type_info* type;
        std::ptrdiff_t from;  // where the object was reached, from the start of the whole
        bool holds;
        std::ptrdiff_t to;  // where T lies, from the start of the whole
    };
    mutable std::vector<Known> _known;
};

// The object as a T, or nullptr (dynamic_cast<T*>), through one test of class T for the whole
// program.
template <class T>
T* kindCast(NSObject* object) {
    static const CachedKindCast<T> test;
    return test.cast(object);
}

}  // namespace kit
