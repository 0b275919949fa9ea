#pragma once

#include <optional>
#include <string>

#include "kit/appkit/AppKitTypes.h"

namespace kit {

// Runs an alert window application-modally and answers which button closed it: 1
// (NSAlertDefaultReturn) for the default button, 0 for the alternate, -1 for the other. A
// default title of nothing gives "OK"; alternate and other buttons of nothing are left out.
// The message is shown as it is (it is never read as a format).
//
// The alert window is named "NSAlertPanel" and titled with the alert's title; it holds text
// fields with the identifiers "title" and "message" and buttons with the tags 1, 0 and -1.
NSInteger NSRunAlertPanel(const std::string& title, const std::string& message,
                          const std::optional<std::string>& defaultButton,
                          const std::optional<std::string>& alternateButton,
                          const std::optional<std::string>& otherButton);

inline constexpr const char* NSAlertPanelIdentifier = "NSAlertPanel";

}  // namespace kit
