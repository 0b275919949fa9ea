/*
 * Settles on one path, the host's before the bundle's, and reads only that: a host path whose file
 * cannot be read gives nothing, without a second try at the bundle.
 */
#include "plugin/util/ControlDescriptions.h"

#include <string>

namespace ComNORVESTAX4MORAV1ProductionPress_Plugin {

std::optional<kit::NSDictionary> readControlDescriptions(PanePlugInCallbackProtocol* host,
                                                         const kit::NSBundle* bundle) {
    std::optional<std::string> path;
    if (host != nullptr) {
        path = host->getUIFilePath();
    }
    if (!path && bundle != nullptr) {
        path = bundle->pathForResource("UI", "plist");
    }
    return path ? kit::dictionaryWithContentsOfFile(*path) : std::nullopt;
}

}  // namespace ComNORVESTAX4MORAV1ProductionPress_Plugin
