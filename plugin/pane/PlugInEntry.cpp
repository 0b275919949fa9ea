// The module's one exported symbol. Everything else in the module is hidden, so that several
// plug-ins in one host process never see each other's classes.

#include <new>
#include <string_view>

#include "plugin/framework/PanePlugInInterface.h"
#include "plugin/pane/ColorOptionsPaneController.h"

using ComNORVESTAX4MORAV1ProductionPress_Plugin::ColorOptionsPaneController;
using ComNORVESTAX4MORAV1ProductionPress_Plugin::PanePlugInInterface;

extern "C" __attribute__((visibility("default"))) PanePlugInInterface* ColorPanePlugInCreate(
    const char* className) {
    if (className == nullptr ||
        std::string_view(className) != ColorOptionsPaneController::kClassName) {
        return nullptr;
    }
    // Nothing may escape into the host through a C entry point.
    try {
        return new ColorOptionsPaneController();
    } catch (...) {
        return nullptr;
    }
}

// The entry point must keep the type the host looks it up with.
static_assert(
    std::is_same_v<decltype(&ColorPanePlugInCreate),
                   ComNORVESTAX4MORAV1ProductionPress_Plugin::ColorPanePlugInCreateFunction>);
