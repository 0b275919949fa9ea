#pragma once

#include <map>
#include <optional>
#include <ostream>
#include <string>

namespace host {

// `--proof FILE --proof-out PAGE.png [--page N] [--resolution DPI] [--separations DIR]`: the
// soft proof of one page with the session's print options.
struct ProofCommand {
    std::string document;
    std::string out;
    int page = 1;
    int resolution = 72;
    std::optional<std::string> separations;
};

// Reads the command's numbers; the error text (naming the option) is empty when they are good.
std::string readProofCommand(const std::optional<std::string>& page,
                             const std::optional<std::string>& resolution, ProofCommand& command);

// Renders the proof, writes the PNGs and appends the notes to `output`, one line each. Returns
// 0, or 1 with the reason on `err` when no proof could be made.
int runProofCommand(const ProofCommand& command, const std::map<std::string, std::string>& options,
                    const std::optional<std::string>& profileFolder, std::string& output,
                    std::ostream& err);

}  // namespace host
