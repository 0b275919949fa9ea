#pragma once

#include <optional>
#include <string>

#include "kit/foundation/NSNotificationCenter.h"
#include "kit/foundation/NSObject.h"
#include "kit/foundation/PropertyList.h"

// The one place through which the plug-in registers for, removes and posts notifications. Every
// call takes the centre, the sender and the notification name from the three hooks below, looked
// up afresh each time, and makes exactly one call on the centre.
//
// There is no posting with delivery options: the in-process centre delivers every post at once,
// synchronously, so an options word would have nothing to select, and nothing in the plug-in
// asks for one. Rather than accept an argument and ignore it, the relay does not offer it.
class NotifyUnit {
  public:
    NotifyUnit() = delete;

    // The process's default in-process notification centre.
    static kit::NSNotificationCenter& notyfyInstance();
    // No sender: registrations match any sender, posts carry none.
    static const kit::NSObject* notyfyObject();
    // The notification name of a caller's name: a fresh copy of its text, unchanged.
    static std::string keyNameWithName(const std::string& name);

    static void addObserver(const kit::NSObject* observer, kit::NSNotificationHandler selector,
                            const std::string& name);
    static void addObserver(const kit::NSObject* observer, kit::NSNotificationHandler selector,
                            const std::string& name, const kit::NSObject* object);
    // Every registration of the observer, for every name.
    static void removeObserver(const kit::NSObject* observer);
    // The observer's registrations for one name.
    static void removeObserver(const kit::NSObject* observer, const std::string& name);

    static void postNotificationName(const std::string& name);
    static void postNotificationName(const std::string& name, const kit::NSObject* object);
    static void postNotificationName(const std::string& name,
                                     const std::optional<kit::NSDictionary>& userInfo);
    static void postNotificationName(const std::string& name, const kit::NSObject* object,
                                     const std::optional<kit::NSDictionary>& userInfo);
};
