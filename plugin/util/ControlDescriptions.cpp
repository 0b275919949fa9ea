/*
 * Asks the host for its description file path and leaves the reading to controlDescriptionsOf.
 */
#include "plugin/util/ControlDescriptions.h"

namespace ComNORVESTAX4MORAV1ProductionPress_Plugin {

ControlDescriptions readControlDescriptions(PanePlugInCallbackProtocol* host,
                                            const kit::NSBundle* bundle) {
    // A null host gives no path, which leaves only the bundle's own file.
    return controlDescriptionsOf(host != nullptr ? host->getUIFilePath() : std::nullopt, bundle);
}

}  // namespace ComNORVESTAX4MORAV1ProductionPress_Plugin
