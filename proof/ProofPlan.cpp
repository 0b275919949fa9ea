/*
 * Turns the option map into a ProofPlan: the profile files, the intents, the switches and the
 * notes that tell what the proof does and does not show. planProof settles the press's output
 * profile first, because the CMYK part reuses it, then the CMYK sources, the RGB sources and last
 * the press's own processing. Named profiles go through resolve, which falls back to a default
 * with a note when there is no file, but sets plan.error when a file is found and is unfit.
 * planProof tests that error and returns early, so a plan with an error is only partly filled.
 */
#include "proof/ProofPlan.h"

#include <lcms2.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <optional>
#include <utility>

#include "proof/ProfileFiles.h"

namespace proof {

namespace {

// Keeps an option that is absent apart from one that is set to an empty string; callers that treat
// both alike add value_or("").
std::optional<std::string> value(const std::map<std::string, std::string>& options,
                                 const std::string& key) {
    auto it = options.find(key);
    if (it == options.end()) return std::nullopt;
    return it->second;
}

// Only the exact text "True" counts: an absent option, "true" and "1" all read as off.
bool isTrue(const std::map<std::string, std::string>& options, const std::string& key) {
    return value(options, key).value_or("") == "True";
}

// The wording for notes; the default branch covers RelativeColorimetric.
const char* intentName(Intent intent) {
    switch (intent) {
        case Intent::Perceptual: return "perceptual";
        case Intent::Saturation: return "saturation";
        case Intent::Absolute: return "absolute colorimetric";
        default: return "relative colorimetric";
    }
}

// An absent or empty option gives relative colorimetric silently. Any other unknown text, such as
// "Relative", gives the same intent but adds a Problem note that quotes the value, so a misspelt
// option never stops the proof.
Intent readIntent(const std::map<std::string, std::string>& options, const std::string& key,
                  std::vector<ProofNote>& notes) {
    const std::string v = value(options, key).value_or("");
    if (v == "Perceptual") return Intent::Perceptual;
    if (v == "Saturation") return Intent::Saturation;
    if (v == "RelativeColorimetric") return Intent::RelativeColorimetric;
    if (v == "AbsoluteColorimetric") return Intent::Absolute;
    if (v.empty()) return Intent::RelativeColorimetric;  // no choice made: the press's default
    notes.push_back({ProofNote::Kind::Problem, key + " = \"" + v +
                                                   "\" is no rendering intent: relative "
                                                   "colorimetric is used"});
    return Intent::RelativeColorimetric;
}

// The part a profile is to play in the conversion. It selects the header test in fits and the
// wording in kindText, so a new kind needs a case in both, or it falls into their default branch
// and is treated as CmykOutput.
enum class ProfileKind { CmykInput, DeviceLink, RgbInput, CmykOutput };

// Completes resolve's error sentence "... is not ", hence the article in each text.
const char* kindText(ProfileKind kind) {
    switch (kind) {
        case ProfileKind::CmykInput: return "a CMYK profile";
        case ProfileKind::DeviceLink: return "a CMYK to CMYK device link";
        case ProfileKind::RgbInput: return "an RGB profile";
        default: return "a CMYK output profile";
    }
}

// Judges a profile by its header alone. In a device link the colour space is the input side and
// the pcs field the output side, so CMYK to CMYK needs both to be CMYK. Links are refused for the
// other kinds because they hold a fixed pair of devices and cannot be joined to another profile. A
// printer-class CMYK profile passes as CmykInput, since a source may well be described by a press
// profile.
bool fits(const ProfileHeader& h, ProfileKind kind) {
    const bool link = h.deviceClass == cmsSigLinkClass;
    switch (kind) {
        case ProfileKind::CmykInput:
            return h.colorSpace == cmsSigCmykData && !link && h.deviceClass != cmsSigAbstractClass;
        case ProfileKind::DeviceLink:
            return link && h.colorSpace == cmsSigCmykData && h.pcs == cmsSigCmykData;
        case ProfileKind::RgbInput:
            return h.colorSpace == cmsSigRgbData && !link && h.deviceClass != cmsSigAbstractClass;
        default:
            return h.colorSpace == cmsSigCmykData && !link &&
                   h.deviceClass != cmsSigAbstractClass && h.deviceClass != cmsSigNamedColorClass;
    }
}

// The file of a named profile, checked; the press's default when the name is empty or names no
// file (said in a note), nothing with `error` set when the file is unfit.
std::string resolve(const std::string& role, const std::string& name, ProfileKind kind,
                    const std::string& defaultFile, const std::vector<std::string>& folders,
                    ProofPlan& plan) {
    // The default is only a path put together here: unlike a named profile, its header is not read
    // or checked in this function.
    std::string defaultPath = std::string(kGhostscriptProfileFolder) + "/" + defaultFile;
    if (name.empty()) {
        plan.notes.push_back(
            {ProofNote::Kind::Profile, role + ": the press's default (" + defaultPath + ")"});
        return defaultPath;
    }
    std::optional<std::string> found = findProfile(name, folders);
    if (!found) {
        plan.notes.push_back({ProofNote::Kind::Missing, "no profile file for " + name +
                                                            ": the press's default is used (" +
                                                            defaultPath + ")"});
        return defaultPath;
    }
    // A file was found, so from here a failure sets plan.error and returns an empty path instead
    // of falling back to the default. Callers have to test plan.error before they use the path.
    ProfileHeader header = readProfileHeader(*found);
    if (!header.error.empty()) {
        plan.error =
            "the " + role + " " + name + " (" + *found + ") cannot be read: " + header.error;
        return {};
    }
    if (!fits(header, kind)) {
        plan.error = "the " + role + " " + name + " (" + *found + ") is not " + kindText(kind);
        return {};
    }
    plan.notes.push_back({ProofNote::Kind::Profile, role + ": " + name + " (" + *found + ")"});
    return *found;
}

// Options of the press's own image processing: what each is when it does nothing. Any other
// value changes the print in a way no ICC profile describes, so the proof says it does not
// show it.
struct PressProcessing {
    // The option's name, looked up as it is in the option map.
    const char* key;
    // Compared as exact text, not as a number or a switch: with "0" as the neutral value, "0.0"
    // would count as a change.
    const char* neutral;
};
// planProof walks this table in order, so the notes come out in the order of the rows, and a
// further option needs only a new row.
constexpr PressProcessing kPressProcessing[] = {
    {"CmykColorCorrectionSystem", "Standard"},
    {"CmykSpotColorOverlapPriority", "False"},
    {"CmykMakeUpPriority", "Off"},
    {"CmykQuickProfileGeneration", "False"},
    {"CmykKReset", "False"},
    {"CmykK100Reset", "False"},
    {"RgbMakeUpPriority", "Off"},
    {"PreserveYellowPrimary", "False"},
    {"ConvertCmyk", "False"},
    {"ImagePhotoAutoCorrection", "Off"},
    {"ImageComposeDividedImage", "False"},
    {"ImageComposeAppDividedImage", "False"},
    {"RgbSkinImprovement", "False"},
    {"ImageBacklightCorrectionMode", "Off"},
    {"ImageSRgbAutoBrightness", "False"},
    {"SpotColorCorrection", "False"},
    {"CmykAdjustmentSpotColor", "False"},
    {"ImageUserAdjust", "Off"},
    {"TextUserAdjustName", ""},
    {"TextTonerCurveName", ""},
    {"BrightnessControl", "0"},
    {"ShadowTonePriority", "Off"},
    {"TwoColorPressSimulation", "Off"},
};

// The same file, or two files of the same bytes.
bool sameFile(const std::string& a, const std::string& b) {
    // The same path needs no disk access, and counts as the same even if the file does not exist.
    if (a == b) return true;
    std::error_code e1, e2;
    // Different sizes settle the question without reading either file. The error codes must be
    // tested too: file_size returns the same largest value for each failure, so two missing files
    // would otherwise compare as equal in size.
    if (std::filesystem::file_size(a, e1) != std::filesystem::file_size(b, e2) || e1 || e2) {
        return false;
    }
    std::ifstream x(a, std::ios::binary), y(b, std::ios::binary);
    if (!x || !y) return false;
    // The form with both end iterators also gives false if one stream ends before the other.
    return std::equal(std::istreambuf_iterator<char>(x), std::istreambuf_iterator<char>(),
                      std::istreambuf_iterator<char>(y), std::istreambuf_iterator<char>());
}

}  // namespace

// The prefix is the only trace of the note's kind in the finished line; the default branch is
// Problem.
std::string noteLine(const ProofNote& note) {
    switch (note.kind) {
        case ProofNote::Kind::Simulated: return "simulated: " + note.text;
        case ProofNote::Kind::NotSimulated: return "not simulated: " + note.text;
        case ProofNote::Kind::Profile: return "profile: " + note.text;
        case ProofNote::Kind::Missing: return "missing: " + note.text;
        default: return "problem: " + note.text;
    }
}

// Reads each option by name and leaves options it does not know without a note. Notes are added in
// the order the decisions are made, and those gathered before an early return stay in the plan
// beside the error.
ProofPlan planProof(const std::map<std::string, std::string>& options,
                    const std::vector<std::string>& folders) {
    ProofPlan plan;
    auto simulated = [&](const std::string& text) {
        plan.notes.push_back({ProofNote::Kind::Simulated, text});
    };

    const std::string mode = value(options, "ColorMode").value_or("Color");
    // Any mode other than "Gray" is handled as CMYK, and the note quotes it as given.
    plan.gray = mode == "Gray";
    simulated(plan.gray ? "ColorMode = Gray: the page printed with the K plate alone"
                        : "ColorMode = " + mode + ": the page printed in CMYK");

    // The press: its output profile when one is chosen, else its default.
    const std::string rendering = isTrue(options, "RenderingProfile")
                                      ? value(options, "RenderingProfileName").value_or("")
                                      : "";
    // Resolved in gray mode too, because the screen profile and the unchanged-CMYK case below need
    // the press's CMYK profile whatever the plates. An empty name, from the option being off or no
    // name being given, selects the default.
    plan.screenProfile = resolve("press output profile", rendering, ProfileKind::CmykOutput,
                                 "default_cmyk.icc", folders, plan);
    // The path is empty after an error, and the lines below would copy it into the output and CMYK
    // source profiles.
    if (!plan.error.empty()) return plan;
    if (isTrue(options, "RenderingProfile")) {
        simulated("RenderingProfile = True: the press prints through " +
                  (rendering.empty() ? std::string("its default profile") : rendering));
    }
    // Gray mode changes only the output side: the page is drawn through the gray default, while
    // screenProfile stays CMYK.
    plan.outputProfile = plan.gray ? std::string(kGhostscriptProfileFolder) + "/default_gray.icc"
                                   : plan.screenProfile;

    // CMYK sources: through the input profile or the device link, or unchanged.
    plan.cmyk.intent = readIntent(options, "CmykRenderingIntent", plan.notes);
    // CMYK has a single intent option, so text takes the same intent as the rest; RGB below reads
    // one of its own for text.
    plan.cmyk.textIntent = plan.cmyk.intent;
    plan.cmyk.blackPointCompensation = isTrue(options, "CmykBlackPointCompensation");
    plan.cmyk.documentIntent = isTrue(options, "UsePdlCmykRenderingIntent");
    plan.cmyk.kPreserve = isTrue(options, "CmykKPreservation") ? 1 : 0;
    if (!isTrue(options, "CmykColorCorrection")) {
        plan.cmyk.profile = plan.screenProfile;  // the same profile both sides: no conversion
        simulated("CmykColorCorrection = False: CMYK reaches the press unchanged");
    } else if (value(options, "CmykColorCorrectionProfileType").value_or("") == "DeviceLink") {
        const std::string link = value(options, "CmykDeviceLinkProfile").value_or("");
        // Looked up before resolve is called because a device link has no default file to fall
        // back on: resolve gets an empty default name here, which would leave a bare folder path.
        std::optional<std::string> found = findProfile(link, folders);
        if (found) {
            plan.cmyk.profile =
                resolve("device link", link, ProfileKind::DeviceLink, "", folders, plan);
            if (!plan.error.empty()) return plan;
            // Set only once the link has passed its check, so the flag and the kind of file in
            // cmyk.profile agree.
            plan.cmyk.deviceLink = true;
            simulated("CmykDeviceLinkProfile: CMYK converted by the device link " + link);
        } else {
            // With no link file the conversion falls back to an ordinary CMYK input profile. The
            // missing name is passed on so that resolve can report it in a Missing note.
            plan.cmyk.profile = resolve("CMYK input profile", link, ProfileKind::CmykInput,
                                        "default_cmyk.icc", folders, plan);
        }
    } else {
        const std::string name = value(options, "CmykImageProfileName").value_or("");
        plan.cmyk.profile = resolve("CMYK input profile", name, ProfileKind::CmykInput,
                                    "default_cmyk.icc", folders, plan);
        if (!plan.error.empty()) return plan;
    }
    // With the correction off, CMYK is not converted, so intent, black point and K notes would
    // describe settings without effect.
    if (isTrue(options, "CmykColorCorrection")) {
        simulated(plan.cmyk.documentIntent
                      ? std::string("UsePdlCmykRenderingIntent = True: the document's own "
                                    "intent, and relative colorimetric where it gives none "
                                    "(CmykRenderingIntent is not used)")
                      : std::string("CmykRenderingIntent: ") + intentName(plan.cmyk.intent));
        simulated(std::string("CmykBlackPointCompensation: ") +
                  (plan.cmyk.blackPointCompensation ? "on" : "off"));
        // Only the note differs in this case; kPreserve itself is left as it was read.
        if (plan.cmyk.kPreserve && plan.cmyk.intent == Intent::Absolute) {
            plan.notes.push_back({ProofNote::Kind::NotSimulated,
                                  "CmykKPreservation with absolute colorimetric: absolute "
                                  "colorimetric keeps no pure K, and pure K is converted"});
        } else {
            simulated(std::string("CmykKPreservation: ") +
                      (plan.cmyk.kPreserve ? "pure K stays on the K plate" : "off"));
        }
    }
    // CMYK read through the press's own profile reaches the press as it is, pure K included:
    // K preservation has nothing to keep, and building its link would cost Ghostscript more
    // than the rest of the colour work.
    if (!plan.cmyk.deviceLink && sameFile(plan.cmyk.profile, plan.screenProfile)) {
        // With CmykColorCorrection off both paths are the same string, so this is reached without
        // reading a file. It also covers a copy of the press profile under another name. The note
        // above about pure K still holds, since the CMYK is not converted.
        plan.cmyk.kPreserve = 0;
    }
    plan.pdfxOutputIntent = isTrue(options, "PdfXIntent");
    if (plan.pdfxOutputIntent) {
        simulated("PdfXIntent = True: the document's PDF/X output intent, where it has one");
    }

    // RGB sources.
    const std::string rgbMode = value(options, "RgbColorCorrection").value_or("sRGB");
    // Stays empty unless the mode is Custom and a name is given, and an empty name selects
    // srgb.icc. So sRGB, Off and any other mode share that default.
    std::string rgbName;
    if (rgbMode == "Custom") {
        rgbName = value(options, "RgbImageCcModeCustomName").value_or("");
    } else if (rgbMode == "Off") {
        plan.notes.push_back({ProofNote::Kind::NotSimulated,
                              "RgbColorCorrection = Off (the press's uncorrected RGB conversion): "
                              "RGB is shown as sRGB"});
    }
    plan.rgb.profile = rgbName.empty() ? resolve("RGB input profile", "", ProfileKind::RgbInput,
                                                 "srgb.icc", folders, plan)
                                       : resolve("RGB input profile", rgbName,
                                                 ProfileKind::RgbInput, "srgb.icc", folders, plan);
    if (!plan.error.empty()) return plan;
    plan.rgb.intent = readIntent(options, "RgbRenderingIntent", plan.notes);
    // Read separately from the image intent, so an unknown value in either option gets a note of
    // its own.
    plan.rgb.textIntent = readIntent(options, "TextRgbRenderingIntent", plan.notes);
    plan.rgb.blackPointCompensation = isTrue(options, "RgbBlackPointCompensation");
    plan.rgb.documentIntent = isTrue(options, "UsePdlRgbRenderingIntent");
    simulated("RgbColorCorrection = " + rgbMode);
    simulated(plan.rgb.documentIntent
                  ? std::string("UsePdlRgbRenderingIntent = True: the document's own intent, "
                                "and relative colorimetric where it gives none "
                                "(RgbRenderingIntent and TextRgbRenderingIntent are not used)")
                  : std::string("RgbRenderingIntent: ") + intentName(plan.rgb.intent) +
                        "; TextRgbRenderingIntent: " + intentName(plan.rgb.textIntent));
    // The clash matters only when the two settings differ: with CMYK on and RGB off, for instance,
    // the page uses on for both, and the note says so.
    if (plan.cmyk.documentIntent && plan.rgb.documentIntent &&
        plan.cmyk.blackPointCompensation != plan.rgb.blackPointCompensation) {
        plan.notes.push_back({ProofNote::Kind::Problem,
                              "with both kinds following the document's intent, the page takes "
                              "CmykBlackPointCompensation for RGB too"});
    }
    simulated(std::string("RgbBlackPointCompensation: ") +
              (plan.rgb.blackPointCompensation ? "on" : "off"));

    for (const PressProcessing& p : kPressProcessing) {
        std::optional<std::string> v = value(options, p.key);
        // An absent option counts as neutral and stays silent. For example, BrightnessControl set
        // to "0" gives nothing, while "2" gives a NotSimulated note quoting the value.
        if (v && *v != p.neutral) {
            plan.notes.push_back(
                {ProofNote::Kind::NotSimulated,
                 std::string(p.key) + " = \"" + *v + "\" (the press's own processing)"});
        }
    }
    return plan;
}

}  // namespace proof
