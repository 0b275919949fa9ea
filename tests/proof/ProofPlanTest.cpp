// How the pane's options and profile names become the proof's profiles and notes.

#include <algorithm>

#include "proof/ProofPlan.h"
#include "tests/proof/ProofFixtures.h"

namespace proof_test {
namespace {

// Each test starts from the fixtures' press options, changes a few keys, passes them to planProof
// with the folder's profiles, and checks the plan's paths, settings, error or notes. A wrong
// profile ends in the plan's error, while a name without a file or an unknown value leaves a note
// and a fallback. This helper matches a note by its kind and a piece of its text, so neither the
// order of the notes nor the words around the piece matter.
bool hasNote(const proof::ProofPlan& plan, proof::ProofNote::Kind kind, const std::string& part) {
    return std::any_of(plan.notes.begin(), plan.notes.end(), [&](const proof::ProofNote& n) {
        return n.kind == kind && n.text.find(part) != std::string::npos;
    });
}

TEST(ProofPlan, ProfileNamesAreFoundByFileNameOrDescription) {
    ProfileFolder profiles;
    auto options = pressOptions();
    options["RenderingProfileName"] = "Intent Test Press";  // a description, not a file name
    options["RgbColorCorrection"] = "Custom";
    options["RgbImageCcModeCustomName"] = "Studio RGB.icc";  // the file name itself
    proof::ProofPlan plan = proof::planProof(options, profiles.folders());
    // Stop here on an error, so that its text is shown instead of three path mismatches.
    ASSERT_EQ(plan.error, "");
    EXPECT_EQ(plan.screenProfile, profiles.file("intent-press.icc"));
    // The base options name this one "Source CMYK", without the extension, so the test covers
    // three forms of a name: description, full file name and file name without ".icc".
    EXPECT_EQ(plan.cmyk.profile, profiles.file("Source CMYK.icc"));
    EXPECT_EQ(plan.rgb.profile, profiles.file("Studio RGB.icc"));
}

TEST(ProofPlan, ANameWithoutAFileIsSaidAndThePressDefaultUsed) {
    ProfileFolder profiles;
    // The last two names hold path parts around "Press", which does exist in the folder. They must
    // count as names without a file, not be followed out of the folder or cut down to Press.icc.
    for (const char* name : {"ISO Coated v2", "../Press", "Press/.."}) {
        SCOPED_TRACE(name);
        auto options = pressOptions();
        options["CmykImageProfileName"] = name;
        proof::ProofPlan plan = proof::planProof(options, profiles.folders());
        ASSERT_EQ(plan.error, "");
        // The fixture's Press.icc is a copy of this same file, but the paths differ, so picking
        // the folder's copy by mistake would still fail here.
        EXPECT_EQ(plan.cmyk.profile, ghostscriptProfile("default_cmyk.icc"));
        EXPECT_TRUE(
            hasNote(plan, proof::ProofNote::Kind::Missing,
                    std::string("no profile file for ") + name + ": the press's default is used"));
    }
}

TEST(ProofPlan, AProfileThatIsUnreadableOrOfTheWrongKindStopsTheProof) {
    ProfileFolder profiles;
    struct Case {
        const char* key;
        const char* name;
        const char* error;
    };
    // Each row puts one profile under a key it does not fit: an RGB one as the press, an RGB one
    // as CMYK input, 300 bytes of "x" as the press, and a CMYK one as RGB.
    const Case cases[] = {
        {"RenderingProfileName", "Screen", "is not a CMYK output profile"},
        {"CmykImageProfileName", "Studio RGB", "is not a CMYK profile"},
        {"RenderingProfileName", "Broken", "cannot be read"},
        {"RgbImageCcModeCustomName", "Press", "is not an RGB profile"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        auto options = pressOptions();
        // The RGB profile is valid to begin with, so a row for another key can fail on that key
        // alone. The row's own value must be set last: the fourth row replaces "Studio RGB" with
        // "Press", and in the other order the fault would be overwritten.
        options["RgbColorCorrection"] = "Custom";
        options["RgbImageCcModeCustomName"] = "Studio RGB";
        options[c.key] = c.name;
        proof::ProofPlan plan = proof::planProof(options, profiles.folders());
        EXPECT_NE(plan.error.find(c.error), std::string::npos) << plan.error;
        EXPECT_NE(plan.error.find(c.name), std::string::npos) << plan.error;
    }
}

TEST(ProofPlan, ThePressOwnProcessingIsListedAsNotSimulatedWhenSet) {
    ProfileFolder profiles;
    auto options = pressOptions();
    // The first two are set to something other than "Off" and must be noted, the first with its
    // value in quotes. The third is present but "Off", and must give no note.
    options["BrightnessControl"] = "2";
    options["TwoColorPressSimulation"] = "On";
    options["ShadowTonePriority"] = "Off";
    proof::ProofPlan plan = proof::planProof(options, profiles.folders());
    EXPECT_TRUE(hasNote(plan, proof::ProofNote::Kind::NotSimulated, "BrightnessControl = \"2\""));
    EXPECT_TRUE(hasNote(plan, proof::ProofNote::Kind::NotSimulated, "TwoColorPressSimulation"));
    EXPECT_FALSE(hasNote(plan, proof::ProofNote::Kind::NotSimulated, "ShadowTonePriority"));
    EXPECT_TRUE(hasNote(plan, proof::ProofNote::Kind::Simulated, "CmykRenderingIntent"));
}

TEST(ProofPlan, OptionsBecomeGhostscriptSettings) {
    ProfileFolder profiles;
    auto options = pressOptions();
    options["CmykRenderingIntent"] = "Saturation";
    options["CmykBlackPointCompensation"] = "True";
    options["UsePdlCmykRenderingIntent"] = "True";
    options["CmykKPreservation"] = "True";
    options["RgbRenderingIntent"] = "AbsoluteColorimetric";
    options["TextRgbRenderingIntent"] = "Perceptual";
    options["ColorMode"] = "Gray";
    options["PdfXIntent"] = "True";
    proof::ProofPlan plan = proof::planProof(options, profiles.folders());
    EXPECT_EQ(plan.cmyk.intent, proof::Intent::Saturation);
    EXPECT_TRUE(plan.cmyk.blackPointCompensation);
    EXPECT_TRUE(plan.cmyk.documentIntent);
    // The option is the word "True", but the plan holds a number, 1 for on.
    EXPECT_EQ(plan.cmyk.kPreserve, 1);
    EXPECT_EQ(plan.rgb.intent, proof::Intent::Absolute);
    EXPECT_EQ(plan.rgb.textIntent, proof::Intent::Perceptual);
    // UsePdlCmykRenderingIntent was set for CMYK alone, so the RGB side must not take it over.
    EXPECT_FALSE(plan.rgb.documentIntent);
    EXPECT_TRUE(plan.gray);
    EXPECT_TRUE(plan.pdfxOutputIntent);
    // Gray mode prints on the K plate; the screen still shows it through the press.
    EXPECT_EQ(plan.screenProfile, profiles.file("Press.icc"));

    // The other options stay as they were, with Saturation set before. An unknown word must fall
    // back to relative colorimetric and leave a Problem note.
    options["CmykRenderingIntent"] = "Vivid";
    plan = proof::planProof(options, profiles.folders());
    EXPECT_EQ(plan.cmyk.intent, proof::Intent::RelativeColorimetric);
    EXPECT_TRUE(hasNote(plan, proof::ProofNote::Kind::Problem, "\"Vivid\" is no rendering intent"));
}

}  // namespace
}  // namespace proof_test
