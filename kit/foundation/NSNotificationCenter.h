#pragma once

#include <cstdint>
#include <functional>
#include <list>
#include <optional>
#include <string>

#include "kit/foundation/NSObject.h"
#include "kit/foundation/PropertyList.h"

namespace kit {

class NSNotification {
  public:
    NSNotification(std::string name, const NSObject* object, std::optional<NSDictionary> userInfo)
        : _name(std::move(name)), _object(object), _userInfo(std::move(userInfo)) {}
    const std::string& name() const { return _name; }
    const NSObject* object() const { return _object; }
    const std::optional<NSDictionary>& userInfo() const { return _userInfo; }

  private:
    std::string _name;
    const NSObject* _object;
    std::optional<NSDictionary> _userInfo;
};

// A handler: a method of the observer taking one notification, bound to the observer.
using NSNotificationHandler = std::function<void(const NSNotification&)>;

// The process's default in-process notification centre. One entry per registration (not
// merged). Delivery is synchronous, on the posting thread, before the post returns. Handlers
// may add or remove registrations during a post; an observer removed during a post is not
// called later in that post, and registrations added during a post are not called by it.
class NSNotificationCenter {
  public:
    static NSNotificationCenter& defaultCenter();

    // The observer is not owned; object nullptr matches any sender.
    void addObserver(const NSObject* observer, NSNotificationHandler handler, std::string name,
                     const NSObject* object);
    void removeObserver(const NSObject* observer);
    // object nullptr removes the registrations of that name whatever their sender filter.
    void removeObserver(const NSObject* observer, const std::string& name, const NSObject* object);

    void postNotificationName(const std::string& name, const NSObject* object);
    void postNotificationName(const std::string& name, const NSObject* object,
                              const std::optional<NSDictionary>& userInfo);
    void postNotification(const NSNotification& notification);

    // How many registrations an observer has (all names, or one name).
    std::size_t registrationCount(const NSObject* observer) const;
    std::size_t registrationCount(const NSObject* observer, const std::string& name) const;

    // Tests only: drop every registration.
    void resetForTesting();

  private:
    NSNotificationCenter() = default;
    struct Entry {
        std::uint64_t id;
        const NSObject* observer;
        NSNotificationHandler handler;
        std::string name;
        const NSObject* object;
        bool removed = false;
    };
    std::list<Entry> _entries;
    std::uint64_t _nextId = 1;
    int _postDepth = 0;
};

}  // namespace kit
