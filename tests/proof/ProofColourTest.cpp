// The proof's colours held against LittleCMS's own tool and against what each option means:
// intents, black point compensation, K preservation, gray mode, device links, CMYK unchanged.

#include <lcms2.h>

#include <algorithm>
#include <set>

#include "tests/proof/ProofFixtures.h"

namespace proof_test {
namespace {

using proof::renderProof;

// Two CMYK patches, 100 points each: a middle colour and a dark one.
const std::string kCmykPatches =
    "0.2 0.6 0.3 0.1 k 0 0 100 100 re f 0.7 0.5 0.4 0.6 k 100 0 100 100 re f";

std::string writeDocument(const host_test::TempDir& dir, const std::string& name,
                          const std::string& text) {
    return dir.write(name, text);
}

// Writes one transicc answer as the colour words of the next transicc call: {20, 60} becomes
// "20.000000 60.000000 ", trailing space included.
std::string percentWords(const std::vector<double>& values) {
    std::string words;
    for (double v : values) words += std::to_string(v) + " ";
    return words;
}

// Expected values come from two runs of transicc, source to press and then press to sRGB, and are
// held against the proof's plates and its screen picture at the same point. Each plate and channel
// is compared on its own, so a failure names the case, the patch and the ink.
TEST(ProofColour, CmykPatchesMatchLittleCmsForEachIntentAndBlackPoint) {
    ProfileFolder profiles;
    host_test::TempDir dir;
    const std::string doc = writeDocument(dir, "patches.pdf", pdf({kCmykPatches}));
    struct Case {
        const char* intent;
        int number;  // LittleCMS's: 10 and up keep pure K
        bool blackPoint;
        bool keepK;
    };
    // The intent's name goes to the proof and the number to transicc, so the two must mean the
    // same conversion. LittleCMS counts perceptual 0, relative 1, saturation 2 and absolute 3, and
    // adds 10 where pure K is kept: Saturation with K kept is 2 + 10 = 12.
    const Case cases[] = {{"RelativeColorimetric", 1, false, false},
                          {"RelativeColorimetric", 1, true, false},
                          {"Perceptual", 0, true, false},
                          {"AbsoluteColorimetric", 3, false, false},
                          {"RelativeColorimetric", 11, false, true},
                          {"Saturation", 12, true, true}};
    // Each x is the middle of a 100 point patch, away from its edges, with that patch's colour in
    // percent: 0.2 0.6 0.3 0.1 in the page is "20 60 30 10" here. A change to kCmykPatches has to
    // be made here too.
    const std::vector<std::pair<double, std::string>> patches = {{50, "20 60 30 10"},
                                                                 {150, "70 50 40 60"}};
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.intent) + (c.blackPoint ? " with" : " without") +
                     " black point compensation" + (c.keepK ? ", K kept" : ""));
        // The options are fetched anew for each case, so no setting of one case reaches the next.
        auto options = pressOptions();
        options["CmykRenderingIntent"] = c.intent;
        options["CmykBlackPointCompensation"] = c.blackPoint ? "True" : "False";
        options["CmykKPreservation"] = c.keepK ? "True" : "False";
        proof::ProofResult result = renderProof(request(doc, profiles, options));
        ASSERT_TRUE(result.ok()) << result.error;
        for (const auto& [x, colour] : patches) {
            SCOPED_TRACE(colour);
            // The answer is in percent of ink while the plates hold 0 to 255, hence the factor
            // 2.55 below: 60 percent is expected as 153.
            std::vector<double> press =
                transicc(profiles.file("Source CMYK.icc"), profiles.file("Press.icc"), c.number,
                         c.blackPoint, colour);
            ASSERT_EQ(press.size(), 4u);
            // The way to the screen is relative colorimetric without black point compensation
            // whatever the case says: the case's intent belongs to the step from source to press.
            // It starts from the unrounded press values, so the rounding of the plates does not
            // enter.
            std::vector<double> screen =
                transicc(profiles.file("Press.icc"), "*sRGB", 1, false, percentWords(press));
            ASSERT_EQ(screen.size(), 3u);
            std::vector<int> plates = pixelAt(result.cmyk, x, 50);
            std::vector<int> shown = pixelAt(result.screen, x, 50);
            // The sizes are asserted before the loops index into the vectors; an empty answer or
            // pixel ends the test here instead of being read past its end.
            ASSERT_EQ(plates.size(), 4u);
            ASSERT_EQ(shown.size(), 3u);
            // Ghostscript links the two profiles on a grid of its own, which in the darks
            // lands a few levels off LittleCMS's exact answer; what is shown keeps within 3.
            for (int i = 0; i < 4; ++i)
                EXPECT_NEAR(plates[i], press[i] * 2.55, 6.0) << "plate " << i;
            for (int i = 0; i < 3; ++i) EXPECT_NEAR(shown[i], screen[i], 3.0) << "channel " << i;
        }
    }
}

TEST(ProofColour, EachRenderingIntentGivesOtherSeparations) {
    ProfileFolder profiles;
    host_test::TempDir dir;
    // An RGB patch and a CMYK patch; the press (named by its description) holds a table of
    // its own for each intent.
    const std::string doc = writeDocument(
        dir, "rgb.pdf",
        pdf({"0.9 0.2 0.1 rg 0 0 100 100 re f 0.2 0.6 0.3 0.1 k 100 0 100 100 re f"}));
    // A set keeps equal separations once, so a size of 4 at the end means that no two intents gave
    // the same plates; one pair alike would leave 3.
    std::set<std::vector<int>> rgbSeparations, cmykSeparations;
    for (const char* intent :
         {"Perceptual", "Saturation", "RelativeColorimetric", "AbsoluteColorimetric"}) {
        auto options = pressOptions();
        options["RenderingProfileName"] = "Intent Test Press";
        // RGB and CMYK take their intents from separate options. Both are set, so each patch has
        // to change through its own option.
        options["RgbRenderingIntent"] = intent;
        options["CmykRenderingIntent"] = intent;
        proof::ProofResult result = renderProof(request(doc, profiles, options));
        ASSERT_TRUE(result.ok()) << intent << ": " << result.error;
        rgbSeparations.insert(pixelAt(result.cmyk, 50, 50));
        cmykSeparations.insert(pixelAt(result.cmyk, 150, 50));
    }
    EXPECT_EQ(rgbSeparations.size(), 4u);
    EXPECT_EQ(cmykSeparations.size(), 4u);
}

// Every pixel of the page: whether any has ink on C, M or Y, and the most K.
struct Inks {
    bool colour = false;
    int mostK = 0;
};
// Any level above 0 on C, M or Y counts as colour, even at a single pixel on the edge of a letter.
// A raster without pixels gives no colour and a K of 0.
Inks inks(const proof::PageRaster& cmyk) {
    Inks found;
    // Pixels are four bytes each, in the order C, M, Y, K. Testing i + 3 keeps the last read
    // inside the data: 8 bytes are read at 0 and 4, and a remainder of fewer than four is left
    // out.
    for (std::size_t i = 0; i + 3 < cmyk.pixels.size(); i += 4) {
        if (cmyk.pixels[i] || cmyk.pixels[i + 1] || cmyk.pixels[i + 2]) found.colour = true;
        found.mostK = std::max<int>(found.mostK, cmyk.pixels[i + 3]);
    }
    return found;
}

TEST(ProofColour, KPreservationKeepsPureBlackTextOnTheKPlate) {
    ProfileFolder profiles;
    host_test::TempDir dir;
    const std::string doc =
        writeDocument(dir, "text.pdf", pdf({"0 0 0 1 k BT /F1 70 Tf 5 25 Td (HIKE) Tj ET"}));
    // One set of options serves the whole test: the passes of the loop overwrite the intent and
    // the document's say, while K preservation stays on until it is switched off for the last
    // check.
    auto options = pressOptions();
    options["CmykKPreservation"] = "True";
    // Through the proof's own K-keeping link, and through Ghostscript's (where the document's
    // intent may decide).
    for (const auto& [intent, documentIntent] :
         std::vector<std::pair<std::string, std::string>>{{"RelativeColorimetric", "False"},
                                                          {"RelativeColorimetric", "True"},
                                                          {"Saturation", "False"}}) {
        SCOPED_TRACE(intent + ", the document's intent " + documentIntent);
        options["CmykRenderingIntent"] = intent;
        options["UsePdlCmykRenderingIntent"] = documentIntent;
        Inks kept = inks(renderProof(request(doc, profiles, options)).cmyk);
        EXPECT_FALSE(kept.colour);
        // Full K somewhere shows that the text was really drawn. Without this, a blank page would
        // also meet the check for no colour.
        EXPECT_EQ(kept.mostK, 255);
    }
    // Absolute colorimetric keeps no K (no colour management module has such a conversion):
    // the proof says so rather than showing K kept.
    options["CmykRenderingIntent"] = "AbsoluteColorimetric";
    // Set here outright, so that this step does not hang on what the loop's last pass left behind.
    options["UsePdlCmykRenderingIntent"] = "False";
    proof::ProofResult absolute = renderProof(request(doc, profiles, options));
    EXPECT_TRUE(inks(absolute.cmyk).colour);
    EXPECT_TRUE(std::any_of(absolute.notes.begin(), absolute.notes.end(), [](const auto& n) {
        return n.text.find("absolute colorimetric keeps no pure K") != std::string::npos;
    }));
    options["CmykRenderingIntent"] = "RelativeColorimetric";
    // The counterpart of the loop: the same text and intent with the option off must bring in
    // other inks, which shows that the option, and not the profiles, kept the K plate pure above.
    options["CmykKPreservation"] = "False";
    Inks converted = inks(renderProof(request(doc, profiles, options)).cmyk);
    EXPECT_TRUE(converted.colour) << "without K preservation the press builds black of four inks";
}

TEST(ProofColour, GrayModePrintsOnTheKPlateAlone) {
    ProfileFolder profiles;
    host_test::TempDir dir;
    // The CMYK patch has no K of its own (0 0.6 0.3 0), so what is found on the K plate there must
    // come from its magenta and yellow.
    const std::string doc = writeDocument(
        dir, "mixed.ps",
        postscript("0.9 0.2 0.1 setrgbcolor 0 0 100 100 rectfill 0 0.6 0.3 0 setcmykcolor 100 0 "
                   "100 100 rectfill"));
    auto options = pressOptions();
    options["ColorMode"] = "Gray";
    proof::ProofResult result = renderProof(request(doc, profiles, options));
    ASSERT_TRUE(result.ok()) << result.error;
    Inks found = inks(result.cmyk);
    EXPECT_FALSE(found.colour);
    // These are lower bounds and not exact grays: they show that both patches still print, where a
    // blank page would pass the check for colour. A pixel of fewer than four values makes at(3)
    // throw.
    EXPECT_GT(pixelAt(result.cmyk, 50, 50).at(3), 50);
    EXPECT_GT(pixelAt(result.cmyk, 150, 50).at(3), 20);
}

TEST(ProofColour, CmykWithoutColourCorrectionReachesThePressUnchanged) {
    ProfileFolder profiles;
    host_test::TempDir dir;
    const std::string doc = writeDocument(dir, "patches.pdf", pdf({kCmykPatches}));
    auto options = pressOptions();
    options["CmykColorCorrection"] = "False";
    proof::ProofResult result = renderProof(request(doc, profiles, options));
    ASSERT_TRUE(result.ok()) << result.error;
    // Compared exactly, as no profile may touch the values: 0.2 and 0.6 of 255 are 51 and 153,
    // while 0.3 and 0.1 give 76.5 and 25.5, which arrive as 76 and 25.
    EXPECT_EQ(pixelAt(result.cmyk, 50, 50), (std::vector<int>{51, 153, 76, 25}));
}

TEST(ProofColour, ADeviceLinkConvertsCmykAsTheLinkSays) {
    ProfileFolder profiles;
    // The link of the source to the press, made by LittleCMS: the proof through it matches
    // the proof through the two profiles.
    cmsHPROFILE source = cmsOpenProfileFromFile(profiles.file("Source CMYK.icc").c_str(), "r");
    cmsHPROFILE press = cmsOpenProfileFromFile(profiles.file("Press.icc").c_str(), "r");
    cmsHTRANSFORM t = cmsCreateTransform(source, TYPE_CMYK_16, press, TYPE_CMYK_16,
                                         INTENT_RELATIVE_COLORIMETRIC, 0);
    // The link is computed from the transform, so it has to be made before the transform is
    // deleted. 4.3 is the ICC version the link is written for.
    cmsHPROFILE link = cmsTransform2DeviceLink(t, 4.3, 0);
    // Saved among the test's profiles, where the option below names it by its file name without
    // the ending. It must be on disk before the second proof is rendered.
    ASSERT_TRUE(cmsSaveProfileToFile(link, profiles.file("Press Link.icc").c_str()));
    cmsCloseProfile(link);
    cmsDeleteTransform(t);
    cmsCloseProfile(source);
    cmsCloseProfile(press);

    host_test::TempDir dir;
    const std::string doc = writeDocument(dir, "patches.pdf", pdf({kCmykPatches}));
    proof::ProofResult direct = renderProof(request(doc, profiles));
    auto options = pressOptions();
    options["CmykColorCorrectionProfileType"] = "DeviceLink";
    options["CmykDeviceLinkProfile"] = "Press Link";
    options["CmykImageProfileName"] = "Press";  // not used: the link decides
    proof::ProofResult linked = renderProof(request(doc, profiles, options));
    ASSERT_TRUE(linked.ok()) << linked.error;
    std::vector<int> a = pixelAt(direct.cmyk, 50, 50), b = pixelAt(linked.cmyk, 50, 50);
    ASSERT_EQ(b.size(), 4u);
    // The link holds the conversion as a sampled table, so a few levels of difference from the two
    // profiles are allowed.
    for (int i = 0; i < 4; ++i) EXPECT_NEAR(a[i], b[i], 3) << "plate " << i;
}

TEST(ProofColour, ThePdfxOutputIntentDescribesTheDocumentsCmykWhenChosen) {
    ProfileFolder profiles;
    host_test::TempDir dir;
    // The document says its CMYK is for the source profile's printing condition.
    const std::string icc = host_test::readText(profiles.file("Source CMYK.icc"));
    const std::string page = "0.2 0.6 0.3 0.1 k 0 0 200 100 re f";
    // The output intent refers to its profile as object 6, which holds only as long as pdf() gives
    // the extra stream that number. The stream's length is the profile's size in bytes, and /N 4
    // says it has four inks.
    const std::string withIntent = writeDocument(
        dir, "pdfx.pdf",
        pdf({page}, 200, 100,
            "/OutputIntents [<< /Type /OutputIntent /S /GTS_PDFX /OutputConditionIdentifier "
            "(Source) /DestOutputProfile 6 0 R >>] ",
            {"<< /N 4 /Length " + std::to_string(icc.size()) + " >>\nstream\n" + icc +
             "\nendstream"}));
    const std::string without = writeDocument(dir, "plain.pdf", pdf({page}));
    auto options = pressOptions();
    options["CmykColorCorrection"] = "False";  // else CMYK passes to the press as it is
    // The options are captured by reference: PdfXIntent is overwritten at each call and the rest
    // stays. The check inside is EXPECT because gtest's ASSERT returns without a value, which a
    // lambda returning plates cannot do.
    auto plates = [&](const std::string& doc, const char* pdfx) {
        options["PdfXIntent"] = pdfx;
        proof::ProofResult result = renderProof(request(doc, profiles, options));
        EXPECT_TRUE(result.ok()) << result.error;
        return pixelAt(result.cmyk, 100, 50);
    };
    const std::vector<int> unchanged = {51, 153, 76, 25};
    EXPECT_EQ(plates(withIntent, "False"), unchanged);
    // Colour correction is still off here, so the change can only come from following the output
    // intent.
    EXPECT_NE(plates(withIntent, "True"), unchanged);
    EXPECT_EQ(plates(without, "True"), unchanged) << "no output intent, nothing to follow";
}

TEST(ProofColour, TheDocumentsOwnIntentDecidesOnlyWhereTheOptionsSaySo) {
    ProfileFolder profiles;
    host_test::TempDir dir;
    // The page asks for absolute colorimetric; the options for relative.
    const std::string doc =
        writeDocument(dir, "intent.pdf",
                      pdf({"/AbsoluteColorimetric ri 0.2 0.6 0.3 0.1 k 0 0 100 100 re f "
                           "/AbsoluteColorimetric ri 0.9 0.2 0.1 rg 100 0 100 100 re f"}));
    // Unlike a shared set, the options are made anew at each call, so only the changes passed in
    // apply. The pair is the CMYK patch first, then the RGB patch.
    auto plates = [&](const std::map<std::string, std::string>& changes) {
        auto options = pressOptions();
        for (const auto& [key, value] : changes) options[key] = value;
        proof::ProofResult result = renderProof(request(doc, profiles, options));
        EXPECT_TRUE(result.ok()) << result.error;
        return std::make_pair(pixelAt(result.cmyk, 50, 50), pixelAt(result.cmyk, 150, 50));
    };
    const auto relative = plates({});
    const auto absolute = plates({{"CmykRenderingIntent", "AbsoluteColorimetric"},
                                  {"RgbRenderingIntent", "AbsoluteColorimetric"}});
    // The two intents must differ on both patches, or the comparisons below could not tell which
    // one was followed; the test stops here if they do not.
    ASSERT_NE(relative.first, absolute.first);
    ASSERT_NE(relative.second, absolute.second);
    const auto document = plates({{"UsePdlCmykRenderingIntent", "True"}});
    EXPECT_EQ(document.first, absolute.first) << "CMYK follows the document";
    EXPECT_EQ(document.second, relative.second) << "RGB keeps the options' intent";
    // The mirror of the step before: now only the RGB patch may move to the page's intent, and the
    // CMYK patch must stay with the options'.
    const auto rgbDocument = plates({{"UsePdlRgbRenderingIntent", "True"}});
    EXPECT_EQ(rgbDocument.first, relative.first);
    EXPECT_EQ(rgbDocument.second, absolute.second);
}

}  // namespace
}  // namespace proof_test
