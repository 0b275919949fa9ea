#pragma once

namespace host {

// Registers the framework's classes with the kit's nib class registry: the print-option control
// under "ComNORVESTAX4MORAV1ProductionPress_PluginPPSPUI", with the nib property `mainKeyword`
// (the keyword of a control whose description names none). Safe to call more than once.
void registerHostClasses();

}  // namespace host
