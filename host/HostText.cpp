/*
 * Loads the host bundle on the first call and keeps it, or the failed result, for the process's
 * lifetime; hostText looks texts up there.
 */
#include "host/HostText.h"

#include <memory>

#include "kit/foundation/NSBundle.h"

namespace host {

kit::NSBundle* hostBundle() {
    static const std::unique_ptr<kit::NSBundle> bundle =
        kit::NSBundle::bundleWithPath(COLORPANE_HOST_BUNDLE);
    return bundle.get();
}

std::string hostText(const std::string& key) {
    kit::NSBundle* bundle = hostBundle();
    return bundle != nullptr ? bundle->localizedStringForKey(key, "", "") : key;
}

}  // namespace host
