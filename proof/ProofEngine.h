#pragma once

#include <atomic>
#include <chrono>
#include <map>
#include <string>
#include <vector>

#include "proof/PageRaster.h"
#include "proof/ProofPlan.h"

namespace proof {

// One page of a PDF or PostScript file to be proofed with the pane's options.
struct ProofRequest {
    std::string document;
    int page = 1;
    int resolution = 72;
    std::map<std::string, std::string> options;
    std::vector<std::string> profileFolders;  // standardProfileFolders() unless a test says
    std::string ghostscript = "gs";           // looked up on PATH
    std::chrono::milliseconds timeLimit{60000};
};

// What a proof gives: the page in the press's CMYK, the same page on the screen (sRGB through
// the press profile), and the notes. When `error` is set there is no page; `cancelled` says a
// newer request stopped it.
struct ProofResult {
    std::string error;
    bool cancelled = false;
    PageRaster cmyk;
    PageRaster screen;
    std::vector<ProofNote> notes;

    bool ok() const { return error.empty() && !cancelled; }
};

// Renders the proof: Ghostscript (a separate process, -dSAFER, in a private temporary folder,
// within the request's time limit) draws the page into the press's CMYK through the options'
// profiles and intents; LittleCMS shows that CMYK through the press profile.
ProofResult renderProof(const ProofRequest& request, const std::atomic<bool>* cancel = nullptr);

// How many pages a document has, asked of Ghostscript as a render is (-dSAFER, a private
// folder, the request's time limit, `cancel`): a PDF's page tree is read without drawing
// anything, PostScript is run through to a device that draws nothing. `pages` is 0, with the
// reason in `error`, when it cannot be told (a damaged or encrypted file, a program that never
// shows a page, Ghostscript failing). `request.page` and the options play no part.
struct PageCount {
    int pages = 0;
    std::string error;
    bool cancelled = false;
};
PageCount countPages(const ProofRequest& request, const std::atomic<bool>* cancel = nullptr);

// The document as it is, without colour management: Ghostscript's plain device conversions
// to RGB. Only `screen` (and `error`) are set.
ProofResult renderPlain(const ProofRequest& request, const std::atomic<bool>* cancel = nullptr);

}  // namespace proof
