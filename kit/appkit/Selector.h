#pragma once

#include <functional>
#include <string>
#include <utility>

#include "kit/foundation/NSObject.h"

namespace kit {

// An action: the platform's selector name ("stopModal:") and how to send it to a target. The
// binding casts the target to the class that declared the method; a target of another class
// does not respond and nothing is sent.
class Selector {
  public:
    using Invoker = std::function<bool(NSObject& target, NSObject* sender)>;

    Selector() = default;
    Selector(std::string name, Invoker invoker)
        : _name(std::move(name)), _invoker(std::move(invoker)) {}

    // A method `void T::method(NSObject* sender)`.
    template <class T>
    static Selector make(std::string name, void (T::*method)(NSObject* sender)) {
        return Selector(std::move(name), [method](NSObject& target, NSObject* sender) {
            T* t = dynamic_cast<T*>(&target);
            if (t == nullptr) return false;
            (t->*method)(sender);
            return true;
        });
    }

    const std::string& name() const { return _name; }
    bool isNull() const { return !_invoker; }
    explicit operator bool() const { return !isNull(); }

    // False when there is no target, no method, or the target does not respond.
    bool perform(NSObject* target, NSObject* sender) const {
        if (target == nullptr || !_invoker) return false;
        return _invoker(*target, sender);
    }

  private:
    std::string _name;
    Invoker _invoker;
};

}  // namespace kit
