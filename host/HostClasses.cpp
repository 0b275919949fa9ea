/*
 * Makes PPSPUIControl known to the nib class registry, with a setter for its mainKeyword property.
 * The registry itself is asked first, so a repeated call returns without registering anything
 * twice.
 */
#include "host/HostClasses.h"

#include "host/PPSPUIControl.h"
#include "kit/appkit/NibClassRegistry.h"

namespace host {

void registerHostClasses() {
    using ComNORVESTAX4MORAV1ProductionPress_Plugin::PPSPUIControl;
    kit::NibClassRegistry& registry = kit::NibClassRegistry::shared();
    if (registry.isRegistered(PPSPUIControl::kClassName)) {
        return;
    }
    registry.registerClass<PPSPUIControl>(PPSPUIControl::kClassName);
    registry.registerProperty<PPSPUIControl>(
        "mainKeyword", [](PPSPUIControl& control, const std::string& keyword) {
            control.setMainKeyword(keyword);
            return true;
        });
}

}  // namespace host
