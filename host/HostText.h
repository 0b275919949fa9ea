#pragma once

#include <string>

namespace kit {
class NSBundle;
}

namespace host {

// The host's own resource bundle (its strings tables per language), where the installation
// keeps it (kit/foundation/InstallLocation.h); null, with a warning logged once, when it is not
// there.
kit::NSBundle* hostBundle();

// One of the host's own texts in the session's language. The keys are the English texts, so
// without the bundle (or for a language it lacks) the host still reads in English.
std::string hostText(const std::string& key);

}  // namespace host
