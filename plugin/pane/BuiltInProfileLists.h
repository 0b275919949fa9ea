#pragma once

#include <optional>
#include <string>

#include "plugin/framework/PanePlugInCallbackProtocol.h"

namespace ComNORVESTAX4MORAV1ProductionPress_Plugin {

// The profile lists fixed in the program, shown by the device-link and CMYK input dialogs
// until the user fetches the printer's own list. Each comes in two variants; which one applies
// depends on the host's isPOD answer.

// True only for an answer that is exactly "DOM" (case counts); nothing or any other answer
// chooses the other variant.
bool isDOMVariant(const std::optional<std::string>& isPODAnswer);

// The time stamp every built-in row carries.
inline constexpr const char* kBuiltInProfileTimeStamp = "2013/12/24 0:00:00";

// Rows in dialog order, each (name, the same name, kBuiltInProfileTimeStamp); a new list on
// every call.
ListRows builtInDeviceLinkList(bool domVariant);
ListRows builtInCMYKInputList(bool domVariant);

}  // namespace ComNORVESTAX4MORAV1ProductionPress_Plugin
