#include "plugin/util/ControlDescriptions.h"

#include <string>

#include "plugin/framework/ControlDescriptionsFile.h"

namespace ComNORVESTAX4MORAV1ProductionPress_Plugin {

std::optional<kit::NSDictionary> readControlDescriptions(PanePlugInCallbackProtocol* host,
                                                         const kit::NSBundle* bundle) {
    return readControlDescriptions(host != nullptr ? host->getUIFilePath() : std::nullopt, bundle);
}

}  // namespace ComNORVESTAX4MORAV1ProductionPress_Plugin
