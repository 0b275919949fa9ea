/*
 * Forwards registrations, removals and posts to the default notification centre and keeps no state
 * of its own. Overloads without a sender argument pass the null one from notyfyObject. Names go
 * through keyNameWithName when registering, removing and posting alike, so a change to that hook
 * reaches all three sides together and they still meet on the same key.
 */
#include "plugin/util/NotifyUnit.h"

#include <utility>

kit::NSNotificationCenter& NotifyUnit::notyfyInstance() {
    return kit::NSNotificationCenter::defaultCenter();
}

const kit::NSObject* NotifyUnit::notyfyObject() { return nullptr; }

std::string NotifyUnit::keyNameWithName(const std::string& name) { return std::string(name); }

void NotifyUnit::addObserver(const kit::NSObject* observer, kit::NSNotificationHandler selector,
                             const std::string& name) {
    // The handler arrives by value and is moved on, which spares a second copy of whatever it
    // captured; it must not be used after this call.
    notyfyInstance().addObserver(observer, std::move(selector), keyNameWithName(name),
                                 notyfyObject());
}

void NotifyUnit::addObserver(const kit::NSObject* observer, kit::NSNotificationHandler selector,
                             const std::string& name, const kit::NSObject* object) {
    notyfyInstance().addObserver(observer, std::move(selector), keyNameWithName(name), object);
}

void NotifyUnit::removeObserver(const kit::NSObject* observer) {
    notyfyInstance().removeObserver(observer);
}

void NotifyUnit::removeObserver(const kit::NSObject* observer, const std::string& name) {
    const std::string key = keyNameWithName(name);
    notyfyInstance().removeObserver(observer, key, notyfyObject());
}

void NotifyUnit::postNotificationName(const std::string& name) {
    const std::string key = keyNameWithName(name);
    notyfyInstance().postNotificationName(key, notyfyObject());
}

void NotifyUnit::postNotificationName(const std::string& name, const kit::NSObject* object) {
    const std::string key = keyNameWithName(name);
    notyfyInstance().postNotificationName(key, object);
}

void NotifyUnit::postNotificationName(const std::string& name,
                                      const std::optional<kit::NSDictionary>& userInfo) {
    const std::string key = keyNameWithName(name);
    notyfyInstance().postNotificationName(key, notyfyObject(), userInfo);
}

void NotifyUnit::postNotificationName(const std::string& name, const kit::NSObject* object,
                                      const std::optional<kit::NSDictionary>& userInfo) {
    const std::string key = keyNameWithName(name);
    // An empty userInfo is forwarded as an empty optional, not turned into an empty dictionary.
    notyfyInstance().postNotificationName(key, object, userInfo);
}
