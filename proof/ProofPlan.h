#pragma once

#include <map>
#include <string>
#include <vector>

namespace proof {

// A line of what the proof tells beside the page.
struct ProofNote {
    enum class Kind {
        Simulated,     // an option the proof shows the effect of
        NotSimulated,  // an option of the press's own processing, set, and not shown
        Profile,       // a profile file the proof used
        Missing,       // a profile name with no file: the press's default stands in
        Problem,       // something went wrong or a value was not understood
    };
    Kind kind;
    std::string text;
};

// "simulated: ...", "not simulated: ...", "profile: ...", "missing: ...", "problem: ...".
std::string noteLine(const ProofNote& note);

// The Ghostscript rendering intents by number.
enum class Intent { Perceptual = 0, RelativeColorimetric = 1, Saturation = 2, Absolute = 3 };

// How the colours of one source colour space reach the press's CMYK.
struct SourceColour {
    std::string profile;  // the file (a device link for CMYK when `deviceLink`)
    Intent intent = Intent::RelativeColorimetric;
    Intent textIntent = Intent::RelativeColorimetric;
    bool blackPointCompensation = false;
    bool documentIntent = false;  // the document's own rendering intent wins where it has one
    int kPreserve = 0;            // CMYK only: 0 off, 1 pure K stays K
    bool deviceLink = false;
};

// The pane's options as the proof renders them: which profiles, which intents, and the notes.
// `error` is set when an option names a file the proof cannot use (a profile that is not
// readable or not of the right kind): such a proof would show the wrong thing, so none is made.
struct ProofPlan {
    bool gray = false;
    std::string outputProfile;  // the press: CMYK, or gray in gray mode
    std::string screenProfile;  // the press's CMYK profile the screen is shown through
    SourceColour cmyk;
    SourceColour rgb;
    bool pdfxOutputIntent = false;
    std::vector<ProofNote> notes;
    std::string error;
};

ProofPlan planProof(const std::map<std::string, std::string>& options,
                    const std::vector<std::string>& profileFolders);

}  // namespace proof
