/*
 * Turns the numbers of a proof request into checked values, then renders one page of a document
 * and writes it as a PNG, with four more PNGs for the ink plates on request. readProofCommand
 * comes first and fills in page and resolution; runProofCommand takes the command as it stands and
 * checks neither again. Text for the user gathers in the caller's output string, while reasons for
 * a failure go to the error stream.
 */
#include "hostprogram/ProofRun.h"

#include <filesystem>

#include "proof/PageRaster.h"
#include "proof/ProfileFiles.h"
#include "proof/ProofEngine.h"

namespace host {

namespace {

// A whole number from `lowest` to `highest`, written in plain digits.
bool readNumber(const std::string& text, int lowest, int highest, int& number) {
    // Six digits at most keep the sum within a long before the range is looked at. Signs and
    // spaces are refused, leading zeros are not: "007" gives 7. On a refusal `number` keeps its
    // old value.
    if (text.empty() || text.size() > 6) return false;
    long n = 0;
    for (char c : text) {
        if (c < '0' || c > '9') return false;
        n = n * 10 + (c - '0');
    }
    if (n < lowest || n > highest) return false;
    number = static_cast<int>(n);
    return true;
}

}  // namespace

std::string readProofCommand(const std::optional<std::string>& page,
                             const std::optional<std::string>& resolution, ProofCommand& command) {
    // An option that was not given leaves the command's default, page 1 or 72 dpi.
    if (page && !readNumber(*page, 1, 999999, command.page)) {
        return "--page needs a page number from 1 (not \"" + *page + "\")";
    }
    if (resolution && !readNumber(*resolution, 1, 2400, command.resolution)) {
        return "--resolution needs dots per inch from 1 to 2400 (not \"" + *resolution + "\")";
    }
    return {};
}

int runProofCommand(const ProofCommand& command, const std::map<std::string, std::string>& options,
                    const std::optional<std::string>& profileFolder, std::string& output,
                    std::ostream& err) {
    proof::ProofRequest request;
    request.document = command.document;
    request.page = command.page;
    request.resolution = command.resolution;
    request.options = options;
    request.profileFolders = proof::standardProfileFolders(profileFolder);
    proof::ProofResult result = proof::renderProof(request);
    // Notes are added before the result is checked, so a proof that fails still hands them over.
    for (const proof::ProofNote& note : result.notes) output += proof::noteLine(note) + "\n";
    if (!result.ok()) {
        output += "problem: " + result.error + "\n";
        err << "colorpane-host: proof: " << result.error << "\n";
        return 1;
    }
    if (std::string why = proof::writePng(command.out, result.screen); !why.empty()) {
        err << "colorpane-host: proof: " << why << "\n";
        return 1;
    }
    output += "page " + std::to_string(command.page) + ": " + command.out + " (" +
              std::to_string(result.screen.width) + " x " + std::to_string(result.screen.height) +
              " at " + std::to_string(command.resolution) + " dpi)\n";
    if (command.separations) {
        std::error_code e;
        std::filesystem::create_directories(*command.separations, e);
        if (e) {
            err << "colorpane-host: proof: cannot make " << *command.separations << " ("
                << e.message() << ")\n";
            return 1;
        }
        const char* names[] = {"C", "M", "Y", "K"};
        // The index picks both the ink of the CMYK raster and its file name, so the two orders
        // must agree. A failure here leaves the page and the earlier plates on disk.
        for (int i = 0; i < 4; ++i) {
            const std::string path = *command.separations + "/" + names[i] + ".png";
            if (std::string why = proof::writePng(path, proof::plate(result.cmyk, i));
                !why.empty()) {
                err << "colorpane-host: proof: " << why << "\n";
                return 1;
            }
            output += std::string("plate ") + names[i] + ": " + path + "\n";
        }
    }
    return 0;
}

}  // namespace host
