#include "host/HostText.h"

#include <memory>

#include "kit/foundation/InstallLocation.h"
#include "kit/foundation/NSBundle.h"
#include "kit/foundation/NSLog.h"

namespace host {

kit::NSBundle* hostBundle() {
    static const std::unique_ptr<kit::NSBundle> bundle = [] {
        const kit::InstallLocation& where = kit::installLocation();
        std::unique_ptr<kit::NSBundle> found = kit::NSBundle::bundleWithPath(where.hostBundle);
        // Without its tables the host reads in English whatever the session's language: that
        // is a broken installation, and says so once.
        if (found == nullptr) {
            kit::NSLog("warning: the host's strings bundle is not at " + where.hostBundle + " (" +
                       where.how() + "); the host's texts stay in English");
        }
        return found;
    }();
    return bundle.get();
}

std::string hostText(const std::string& key) {
    kit::NSBundle* bundle = hostBundle();
    return bundle != nullptr ? bundle->localizedStringForKey(key, "", "") : key;
}

}  // namespace host
