#pragma once

// Documents and profiles the proof tests make for themselves: small PDF and PostScript files
// written here, profiles copied from Ghostscript's own or built with LittleCMS, and the
// LittleCMS command line tool as the reference the proof's colours are held against.

#include <lcms2.h>

#include <cmath>
#include <cstdio>
#include <filesystem>
#include <map>
#include <sstream>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "proof/ProfileFiles.h"
#include "proof/ProofEngine.h"
#include "tests/support/TempDir.h"

namespace proof_test {

inline std::string ghostscriptProfile(const std::string& name) {
    return std::string(proof::kGhostscriptProfileFolder) + "/" + name;
}

// A PDF of `pages` pages of `width` x `height` points, each drawn by its content stream, with
// Helvetica as /F1. The cross-reference table is counted, so Ghostscript reads it without repair.
// `catalog` is added to the catalog's entries; `extra` are further objects, numbered from
// 4 + 2 * pages.size() on.
inline std::string pdf(const std::vector<std::string>& pages, int width = 200, int height = 100,
                       const std::string& catalog = "",
                       const std::vector<std::string>& extra = {}) {
    std::vector<std::string> objects;
    objects.push_back("<< /Type /Catalog /Pages 2 0 R " + catalog + ">>");
    std::string kids;
    const int firstPage = 4;
    for (std::size_t i = 0; i < pages.size(); ++i) {
        kids += std::to_string(firstPage + 2 * i) + " 0 R ";
    }
    objects.push_back("<< /Type /Pages /Kids [" + kids + "] /Count " +
                      std::to_string(pages.size()) + " >>");
    objects.push_back("<< /Type /Font /Subtype /Type1 /BaseFont /Helvetica >>");
    for (std::size_t i = 0; i < pages.size(); ++i) {
        objects.push_back("<< /Type /Page /Parent 2 0 R /MediaBox [0 0 " + std::to_string(width) +
                          " " + std::to_string(height) +
                          "] /Resources << /Font << /F1 3 0 R >> >> /Contents " +
                          std::to_string(firstPage + 2 * i + 1) + " 0 R >>");
        objects.push_back("<< /Length " + std::to_string(pages[i].size()) + " >>\nstream\n" +
                          pages[i] + "\nendstream");
    }
    objects.insert(objects.end(), extra.begin(), extra.end());
    std::string out = "%PDF-1.4\n";
    std::vector<std::size_t> offsets;
    for (std::size_t i = 0; i < objects.size(); ++i) {
        offsets.push_back(out.size());
        out += std::to_string(i + 1) + " 0 obj\n" + objects[i] + "\nendobj\n";
    }
    const std::size_t xref = out.size();
    out += "xref\n0 " + std::to_string(objects.size() + 1) + "\n0000000000 65535 f \n";
    for (std::size_t o : offsets) {
        char line[32];
        std::snprintf(line, sizeof line, "%010zu 00000 n \n", o);
        out += line;
    }
    out += "trailer\n<< /Size " + std::to_string(objects.size() + 1) +
           " /Root 1 0 R >>\nstartxref\n" + std::to_string(xref) + "\n%%EOF\n";
    return out;
}

// One page of PostScript, `width` x `height` points.
inline std::string postscript(const std::string& body, int width = 200, int height = 100) {
    return "%!PS\n<< /PageSize [" + std::to_string(width) + " " + std::to_string(height) +
           "] >> setpagedevice\n" + body + "\nshowpage\n";
}

// A profile table sampled anew on a grid, each output bent by a curve of `gamma`: curves, a
// grid and curves again is a table both directions of a profile can hold.
inline cmsPipeline* sampledTable(const cmsPipeline* table, int inputs, int outputs, double gamma) {
    struct Cargo {
        const cmsPipeline* table;
        double gamma;
        int outputs;
    } cargo{table, gamma, outputs};
    auto sample = [](const cmsUInt16Number in[], cmsUInt16Number out[], void* data) -> int {
        const auto* c = static_cast<const Cargo*>(data);
        cmsPipelineEval16(in, out, c->table);
        for (int k = 0; k < c->outputs; ++k) {
            out[k] = static_cast<cmsUInt16Number>(65535.0 * std::pow(out[k] / 65535.0, c->gamma));
        }
        return 1;
    };
    cmsPipeline* sampled = cmsPipelineAlloc(nullptr, inputs, outputs);
    cmsStage* grid =
        cmsStageAllocCLut16bit(nullptr, inputs == 4 ? 11 : 17, inputs, outputs, nullptr);
    cmsStageSampleCLut16bit(grid, sample, &cargo, 0);
    cmsToneCurve* identity = cmsBuildGamma(nullptr, 1.0);
    cmsToneCurve* curves[4] = {identity, identity, identity, identity};
    cmsPipelineInsertStage(sampled, cmsAT_END, cmsStageAllocToneCurves(nullptr, inputs, curves));
    cmsPipelineInsertStage(sampled, cmsAT_END, grid);
    cmsPipelineInsertStage(sampled, cmsAT_END, cmsStageAllocToneCurves(nullptr, outputs, curves));
    cmsFreeToneCurve(identity);
    return sampled;
}

// A copy of Ghostscript's CMYK profile whose B2A tables differ for each intent (a tone curve
// of its own after each), so that every rendering intent gives other separations, described
// as `description`.
inline void writeIntentProfile(const std::string& path, const std::string& description) {
    cmsHPROFILE base = cmsOpenProfileFromFile(ghostscriptProfile("default_cmyk.icc").c_str(), "r");
    ASSERT_NE(base, nullptr);
    const auto* toDevice = static_cast<const cmsPipeline*>(cmsReadTag(base, cmsSigBToA1Tag));
    const auto* fromDevice = static_cast<const cmsPipeline*>(cmsReadTag(base, cmsSigAToB1Tag));
    const auto* white = static_cast<const cmsCIEXYZ*>(cmsReadTag(base, cmsSigMediaWhitePointTag));
    ASSERT_TRUE(toDevice != nullptr && fromDevice != nullptr && white != nullptr);
    cmsHPROFILE profile = cmsCreateProfilePlaceholder(nullptr);
    cmsSetProfileVersion(profile, 4.3);
    cmsSetDeviceClass(profile, cmsSigOutputClass);
    cmsSetColorSpace(profile, cmsSigCmykData);
    cmsSetPCS(profile, cmsGetPCS(base));
    cmsWriteTag(profile, cmsSigMediaWhitePointTag, white);
    const cmsTagSignature toTags[] = {cmsSigBToA0Tag, cmsSigBToA1Tag, cmsSigBToA2Tag};
    const cmsTagSignature fromTags[] = {cmsSigAToB0Tag, cmsSigAToB1Tag, cmsSigAToB2Tag};
    const double gammas[] = {0.55, 1.0, 1.9};
    cmsPipeline* fromTable = sampledTable(fromDevice, 4, 3, 1.0);
    for (int i = 0; i < 3; ++i) {
        cmsPipeline* table = sampledTable(toDevice, 3, 4, gammas[i]);
        ASSERT_TRUE(cmsWriteTag(profile, toTags[i], table));
        cmsPipelineFree(table);
        ASSERT_TRUE(cmsWriteTag(profile, fromTags[i], fromTable));
    }
    cmsPipelineFree(fromTable);
    cmsMLU* text = cmsMLUalloc(nullptr, 1);
    cmsMLUsetASCII(text, "en", "US", description.c_str());
    cmsWriteTag(profile, cmsSigProfileDescriptionTag, text);
    cmsMLUfree(text);
    ASSERT_TRUE(cmsSaveProfileToFile(profile, path.c_str()));
    cmsCloseProfile(profile);
    cmsCloseProfile(base);
}

// A folder of the press's profiles as a printer description would name it: "Source CMYK.icc"
// (a CMYK input profile), "Press.icc" (the press), "Studio RGB.icc", "intent-press.icc"
// (described "Intent Test Press"), and two unfit ones: "Screen.icc" (RGB) and "Broken.icc".
class ProfileFolder {
  public:
    ProfileFolder() {
        namespace fs = std::filesystem;
        fs::copy_file(ghostscriptProfile("ps_cmyk.icc"), _dir.file("Source CMYK.icc"));
        fs::copy_file(ghostscriptProfile("default_cmyk.icc"), _dir.file("Press.icc"));
        fs::copy_file(ghostscriptProfile("a98.icc"), _dir.file("Studio RGB.icc"));
        fs::copy_file(ghostscriptProfile("srgb.icc"), _dir.file("Screen.icc"));
        _dir.write("Broken.icc", std::string(300, 'x'));
        writeIntentProfile(_dir.file("intent-press.icc"), "Intent Test Press");
    }
    std::string path() const { return _dir.path(); }
    std::string file(const std::string& name) const { return _dir.file(name); }
    std::vector<std::string> folders() const { return {_dir.path()}; }

  private:
    host_test::TempDir _dir;
};

// The pane's options of a proof through the folder's profiles: CMYK from "Source CMYK", the
// press "Press", relative colorimetric without black point compensation and K preservation.
inline std::map<std::string, std::string> pressOptions() {
    return {
        {"ColorMode", "Color"},
        {"CmykColorCorrection", "True"},
        {"CmykColorCorrectionProfileType", "InputProfile"},
        {"CmykImageProfileName", "Source CMYK"},
        {"CmykRenderingIntent", "RelativeColorimetric"},
        {"CmykBlackPointCompensation", "False"},
        {"CmykKPreservation", "False"},
        {"RgbColorCorrection", "sRGB"},
        {"RgbRenderingIntent", "RelativeColorimetric"},
        {"TextRgbRenderingIntent", "RelativeColorimetric"},
        {"RgbBlackPointCompensation", "False"},
        {"RenderingProfile", "True"},
        {"RenderingProfileName", "Press"},
    };
}

// LittleCMS's own command line tool on one colour: the numbers it answers.
inline std::vector<double> transicc(const std::string& input, const std::string& output, int intent,
                                    bool blackPoint, const std::string& colour) {
    const std::string command = "echo '" + colour + "' | transicc -n -t" + std::to_string(intent) +
                                (blackPoint ? " -b" : "") + " -i '" + input + "' -o '" + output +
                                "' 2>/dev/null";
    std::FILE* pipe = ::popen(command.c_str(), "r");
    std::string text;
    char buffer[256];
    while (pipe != nullptr && std::fgets(buffer, sizeof buffer, pipe) != nullptr) text += buffer;
    if (pipe != nullptr) ::pclose(pipe);
    std::istringstream words(text);
    std::vector<double> numbers;
    for (double n; words >> n;) numbers.push_back(n);
    return numbers;
}

// The request for page 1 of `document` with the folder's profiles.
inline proof::ProofRequest request(const std::string& document, const ProfileFolder& profiles,
                                   std::map<std::string, std::string> options = pressOptions()) {
    proof::ProofRequest r;
    r.document = document;
    r.resolution = 36;
    r.options = std::move(options);
    r.profileFolders = profiles.folders();
    return r;
}

// The pixel at a point of the page, in points from the lower left (as the documents draw).
inline std::vector<int> pixelAt(const proof::PageRaster& raster, double xPoints, double yPoints,
                                int resolution = 36) {
    const int x = static_cast<int>(xPoints * resolution / 72.0);
    const int y = raster.height - 1 - static_cast<int>(yPoints * resolution / 72.0);
    std::vector<int> values;
    if (x < 0 || y < 0 || x >= raster.width || y >= raster.height) return values;
    const std::uint8_t* p = raster.pixel(x, y);
    for (int c = 0; c < raster.channels; ++c) values.push_back(p[c]);
    return values;
}

}  // namespace proof_test
