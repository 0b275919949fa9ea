#pragma once

#include "kit/foundation/NSBundle.h"
#include "plugin/framework/ControlDescriptionsFile.h"
#include "plugin/framework/PanePlugInCallbackProtocol.h"

namespace ComNORVESTAX4MORAV1ProductionPress_Plugin {

// The control descriptions ("UI" property list) of the pane and its dialogs: the file the host
// names, else the bundle's own UI.plist (referred to, as the bundle keeps it). Empty when
// neither is there or the file cannot be read as a dictionary; the controls then work without
// descriptions.
ControlDescriptions readControlDescriptions(PanePlugInCallbackProtocol* host,
                                            const kit::NSBundle* bundle);

}  // namespace ComNORVESTAX4MORAV1ProductionPress_Plugin
