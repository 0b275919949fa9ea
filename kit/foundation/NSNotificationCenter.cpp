/*
 * Keeps registrations in one list in the order they were added, and a post walks that list,
 * calling each handler whose name and sender match. Handlers may post, register or remove while
 * the walk goes on: a depth count tells removals to mark entries instead of erasing them, and
 * rising ids tell a post where the entries newer than itself begin. Entries hold only the
 * observer's address, so an observer has to be removed before it is destroyed.
 */
#include "kit/foundation/NSNotificationCenter.h"

namespace kit {

NSNotificationCenter& NSNotificationCenter::defaultCenter() {
    static NSNotificationCenter center;
    return center;
}

void NSNotificationCenter::addObserver(const NSObject* observer, NSNotificationHandler handler,
                                       std::string name, const NSObject* object) {
    if (!observer || !handler) return;
    // The same registration made twice gives two entries, and its handler is then called twice per
    // post.
    _entries.push_back(Entry{_nextId++, observer, std::move(handler), std::move(name), object});
}

// While a post is delivering, entries are only marked: the post walks the list and must neither
// lose its place nor call a handler that was destroyed under it. The outermost post sweeps them.
void NSNotificationCenter::removeObserver(const NSObject* observer) {
    if (!observer) return;
    for (auto it = _entries.begin(); it != _entries.end();) {
        if (it->observer == observer && !it->removed) {
            if (_postDepth > 0) {
                it->removed = true;
            } else {
                it = _entries.erase(it);
                continue;
            }
        }
        ++it;
    }
}

void NSNotificationCenter::removeObserver(const NSObject* observer, const std::string& name,
                                          const NSObject* object) {
    if (!observer) return;
    for (auto it = _entries.begin(); it != _entries.end();) {
        if (it->observer == observer && !it->removed && it->name == name &&
            (object == nullptr || it->object == object)) {
            if (_postDepth > 0) {
                it->removed = true;
            } else {
                it = _entries.erase(it);
                continue;
            }
        }
        ++it;
    }
}

void NSNotificationCenter::postNotificationName(const std::string& name, const NSObject* object) {
    postNotification(NSNotification(name, object, std::nullopt));
}

void NSNotificationCenter::postNotificationName(const std::string& name, const NSObject* object,
                                                const std::optional<NSDictionary>& userInfo) {
    postNotification(NSNotification(name, object, userInfo));
}

void NSNotificationCenter::postNotification(const NSNotification& notification) {
    // Registrations made from here on (ids at or past this one) are not called by this post.
    const std::uint64_t firstLater = _nextId;
    // Counts the post in and out through a destructor, so the depth is restored and marked entries
    // are swept even when a handler throws. A nested post only lowers the count to 1 or more and
    // leaves the sweep to the outer one, whose iterator may stand on a marked entry.
    struct Depth {
        NSNotificationCenter& c;
        explicit Depth(NSNotificationCenter& center) : c(center) { ++c._postDepth; }
        ~Depth() {
            if (--c._postDepth == 0) c._entries.remove_if([](const Entry& e) { return e.removed; });
        }
        Depth(const Depth&) = delete;
        Depth& operator=(const Depth&) = delete;
    } depth(*this);

    for (auto it = _entries.begin(); it != _entries.end(); ++it) {
        // If the next id is 4 when the post starts, a handler that registers creates entry 4 and
        // the walk stops there. A post made by a later handler starts with 5 as its limit and does
        // call entry 4.
        if (it->id >= firstLater) break;  // entries are kept in the order they were added
        // The mark is read afresh at each entry, so a removal by an earlier handler takes effect
        // within the same post.
        if (it->removed || it->name != notification.name()) continue;
        if (it->object != nullptr && it->object != notification.object()) continue;
        it->handler(notification);
    }
}

std::size_t NSNotificationCenter::registrationCount(const NSObject* observer) const {
    std::size_t n = 0;
    for (const auto& e : _entries)
        if (!e.removed && e.observer == observer) ++n;
    return n;
}

std::size_t NSNotificationCenter::registrationCount(const NSObject* observer,
                                                    const std::string& name) const {
    std::size_t n = 0;
    for (const auto& e : _entries)
        if (!e.removed && e.observer == observer && e.name == name) ++n;
    return n;
}

void NSNotificationCenter::resetForTesting() {
    if (_postDepth > 0) {
        // Ids go on rising after a reset, so a post under way still recognises newer entries.
        for (auto& e : _entries) e.removed = true;
    } else {
        _entries.clear();
    }
}

}  // namespace kit
