#pragma once

#include <optional>
#include <string>

namespace frontend {

// What the proof view shows pages of. Without Qt: the host program hands it to the window
// module, and headless the program loads no Qt.
struct ProofSource {
    std::string document;                      // the file being printed
    std::optional<std::string> profileFolder;  // the printer's profile folder
    int resolution = 72;
};

}  // namespace frontend
