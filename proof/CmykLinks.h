#pragma once

#include <string>

#include "proof/ProofPlan.h"

namespace proof {

// A CMYK to CMYK device link that keeps pure K on the K plate, made by LittleCMS from the
// source and press profiles with the intent and black point compensation of `cmyk`, and kept
// for the process: Ghostscript would make the same link anew for every render, and making it
// costs more than the rest of a page's colour work. Written to `path`; false (and nothing
// written) when LittleCMS has no such link for the intent (absolute colorimetric) or cannot
// make it, in which case Ghostscript keeps K itself.
bool writeKPreservingLink(const SourceColour& cmyk, const std::string& pressProfile,
                          const std::string& path);

}  // namespace proof
