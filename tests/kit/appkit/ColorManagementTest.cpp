// Device CMYK colours on a screen: through the press profile into sRGB, or by the naive
// formula when no profile can be used.

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include <sys/stat.h>

#include "kit/appkit/CMYKDisplayMatching.h"
#include "kit/appkit/CMYKProfileTransform.h"
#include "kit/appkit/NSColor.h"
#include "kit/appkit/NSColorSpace.h"
#include "kit/foundation/Exception.h"
#include "kit/foundation/NSLog.h"
#include "kit/foundation/NSUserDefaults.h"
#include "tests/support/TempDir.h"

using namespace kit;
using ::testing::HasSubstr;

namespace {

struct RGB255 {
    double r, g, b;
};

class ColorManagement : public ::testing::Test {
  protected:
    void SetUp() override {
        NSUserDefaults::standardUserDefaults().resetForTesting();
        CMYKDisplayMatching::shared().resetForTesting();
        NSLogSetCaptureForTesting([this](const std::string& line) { log.push_back(line); });
    }
    void TearDown() override {
        NSLogSetCaptureForTesting({});
        NSUserDefaults::standardUserDefaults().resetForTesting();
        CMYKDisplayMatching::shared().resetForTesting();
    }

    static void nameProfile(const std::string& path) {
        NSUserDefaults::standardUserDefaults().setObject(PropertyList(path),
                                                         CMYKDisplayMatching::kProfileDefaultsKey);
    }
    static RGB255 shown(const NSColor& color) {
        const NSColor rgb = color.colorUsingColorSpace(NSColorSpace::sRGBColorSpace());
        return {rgb.redComponent() * 255, rgb.greenComponent() * 255, rgb.blueComponent() * 255};
    }
    static RGB255 shownCMYK(double c, double m, double y, double k) {
        return shown(NSColor::colorWithDeviceCyan(c, m, y, k, 1));
    }
    static void expectNear(const RGB255& got, const RGB255& want, double within,
                           const std::string& what) {
        EXPECT_NEAR(got.r, want.r, within) << what << " red";
        EXPECT_NEAR(got.g, want.g, within) << what << " green";
        EXPECT_NEAR(got.b, want.b, within) << what << " blue";
    }

    std::vector<std::string> log;
};

TEST_F(ColorManagement, DeviceCMYKShowsThroughThePressProfile) {
    ASSERT_TRUE(std::filesystem::exists(CMYKDisplayMatching::kDefaultProfilePath))
        << "the press profile of libgs-common is missing: run scripts/deps";
    // Expected values from LittleCMS's own calculator on the same profile and intent:
    //   transicc -i /usr/share/color/icc/ghostscript/default_cmyk.icc -o '*sRGB' -t1 -b -s -n
    // with the inks in per cent, one colour a line.
    struct Case {
        const char* what;
        double c, m, y, k;
        RGB255 want;
    };
    const Case cases[] = {
        {"cyan", 1, 0, 0, 0, {0.0, 173.6279, 239.2159}},
        {"magenta", 0, 1, 0, 0, {236.1521, 0.0, 139.8319}},
        {"yellow", 0, 0, 1, 0, {255.0, 241.9186, 0.0}},
        {"black", 0, 0, 0, 1, {34.8557, 31.1085, 31.9447}},
        {"orange C0 M50 Y100 K0", 0, 0.5, 1, 0, {247.4442, 147.6810, 29.2573}},
        {"400 per cent", 1, 1, 1, 1, {0.0, 0.0, 0.0}},
        {"0 per cent, the paper", 0, 0, 0, 0, {255.0, 255.0, 255.0}},
        {"between the grid's nodes", 0.1, 0.2, 0.3, 0.4, {150.6662, 134.7578, 119.2397}},
        // Inks beyond their range count as their nearest end.
        {"beyond the range", 1.5, -0.25, 0, 0, {0.0, 173.6279, 239.2159}},
        {"not a number", std::nan(""), 0, 0, 0, {255.0, 255.0, 255.0}},
    };
    for (const Case& c : cases) {
        expectNear(shownCMYK(c.c, c.m, c.y, c.k), c.want, 1.0, c.what);
    }
    // Strong colours outside the sRGB gamut, between the points of the transform's grid: a
    // grid cut to the gamut before interpolating would put these off by up to 9 in 255.
    const Case beyondTheGamut[] = {
        {"green-blue", 0.86, 0.20, 0.71, 0.02, {0.0, 147.0738, 111.8251}},
        {"deep blue", 0.92, 0.58, 0.03, 0.31, {0.0, 77.9382, 132.7850}},
        {"yellow-green", 0.37, 0.03, 0.81, 0.12, {152.4453, 182.0332, 83.8932}},
    };
    for (const Case& c : beyondTheGamut) {
        expectNear(shownCMYK(c.c, c.m, c.y, c.k), c.want, 2.0, c.what);
    }
    expectNear(shown(NSColor::whiteColor()), {255, 255, 255}, 0, "device white");
    EXPECT_EQ(CMYKDisplayMatching::shared().profilePathInUse(),
              std::optional<std::string>(CMYKDisplayMatching::kDefaultProfilePath));
    EXPECT_TRUE(log.empty()) << log.front();

    // The colour itself keeps its inks exactly; only its sRGB form is managed.
    const NSColor orange = NSColor::colorWithDeviceCyan(0, 0.5, 1, 0, 0.25);
    const NSColor onScreen = orange.colorUsingColorSpace(NSColorSpace::sRGBColorSpace());
    EXPECT_EQ(orange.magentaComponent(), 0.5);
    EXPECT_EQ(orange.description(), "DeviceCMYK 0 0.5 1 0 0.25");
    EXPECT_EQ(onScreen.colorSpace(), NSColor::ColorSpace::SRGB);
    EXPECT_EQ(onScreen.alphaComponent(), 0.25);
    EXPECT_THROW(orange.redComponent(), NSInvalidArgumentException);
    EXPECT_THROW(onScreen.cyanComponent(), NSInvalidArgumentException);
    EXPECT_EQ(onScreen.colorUsingColorSpace(NSColorSpace::sRGBColorSpace()), onScreen);
}

TEST_F(ColorManagement, OtherSpacesKeepTheirValuesOnScreen) {
    const NSColor rgb = NSColor::colorWithDeviceRed(0.2, 0.4, 0.6, 0.5);
    EXPECT_EQ(rgb.colorUsingColorSpace(NSColorSpace::sRGBColorSpace()),
              NSColor::colorWithSRGBRed(0.2, 0.4, 0.6, 0.5));
    EXPECT_EQ(
        NSColor::colorWithDeviceWhite(0.25, 1).colorUsingColorSpace(NSColorSpace::sRGBColorSpace()),
        NSColor::colorWithSRGBRed(0.25, 0.25, 0.25, 1));
    // Catalogue colours are the interface's own: their device value by the naive formula,
    // never the press profile.
    expectNear(shown(NSColor::secondarySelectedControlColor()),
               {0.83 * 255, 0.83 * 255, 0.83 * 255}, 1e-9, "secondary selection");
    // Back to device CMYK as colorUsingDeviceCMYK does.
    EXPECT_EQ(NSColor::colorWithSRGBRed(1, 0.5, 0, 1)
                  .colorUsingColorSpace(NSColorSpace::deviceCMYKColorSpace()),
              NSColor::colorWithDeviceCyan(0, 0.5, 1, 0, 1));
}

// A profile that cannot be used gives the naive formula and one clear log line, however
// often colours are asked; the default is followed when it changes again.
TEST_F(ColorManagement, WithoutAUsableProfileTheNaiveFormulaStandsIn) {
    host_test::TempDir dir;
    std::vector<char> head(2000);
    std::ifstream(CMYKDisplayMatching::kDefaultProfilePath, std::ios::binary)
        .read(head.data(), static_cast<std::streamsize>(head.size()));
    struct Case {
        std::string what;
        PropertyList value;
        std::string reason;
    };
    const Case cases[] = {
        {"a missing file", PropertyList(dir.file("missing.icc")), "No such file"},
        {"garbage", PropertyList(dir.write("garbage.icc", std::string(3000, '\x5a') + "acsp")),
         "no ICC profile"},
        {"a cut profile", PropertyList(dir.write("cut.icc", std::string(head.data(), head.size()))),
         "cannot convert"},
        {"an empty file", PropertyList(dir.write("empty.icc", "")), "no ICC profile"},
        {"a folder", PropertyList(dir.path()), "names no file"},
        // Without a writer a blocking open would hang the pane.
        {"a FIFO",
         PropertyList(::mkfifo(dir.file("fifo").c_str(), 0600) == 0 ? dir.file("fifo") : ""),
         "names no file"},
        {"an RGB profile", PropertyList(std::string("/usr/share/color/icc/ghostscript/srgb.icc")),
         "not for CMYK"},
        {"no path", PropertyList(NSArray{}), "no file path"},
        {"an empty path", PropertyList(std::string()), "names no file"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        CMYKDisplayMatching::shared().resetForTesting();
        log.clear();
        NSUserDefaults::standardUserDefaults().setObject(c.value,
                                                         CMYKDisplayMatching::kProfileDefaultsKey);
        expectNear(shownCMYK(1, 0, 0, 0), {0, 255, 255}, 1e-9, "cyan");
        expectNear(shownCMYK(0, 0.5, 1, 0), {255, 127.5, 0}, 1e-9, "orange");
        expectNear(shownCMYK(0.2, 0.4, 0.6, 0.5), {102, 76.5, 51}, 1e-9, "brown");
        expectNear(shownCMYK(1, 1, 1, 1), {0, 0, 0}, 1e-9, "400 per cent");
        EXPECT_EQ(CMYKDisplayMatching::shared().profilePathInUse(), std::nullopt);
        ASSERT_EQ(log.size(), 1u) << "said once";
        EXPECT_THAT(log[0], HasSubstr("cannot be used"));
        EXPECT_THAT(log[0], HasSubstr(c.reason));
        EXPECT_THAT(log[0], HasSubstr("(1 - c)(1 - k)"));
        if (const std::string* path = c.value.string(); path && !path->empty()) {
            EXPECT_THAT(log[0], HasSubstr("\"" + *path + "\""));
        }
    }
    // Naming the press profile again manages colours again, without a word.
    log.clear();
    NSUserDefaults::standardUserDefaults().removeObjectForKey(
        CMYKDisplayMatching::kProfileDefaultsKey);
    expectNear(shownCMYK(1, 0, 0, 0), {0.0, 173.6279, 239.2159}, 1.0, "cyan, managed");
    EXPECT_TRUE(log.empty());
}

// Each profile is read once and its transform kept: a profile that has been used goes on
// working when its file is gone, and naming it again says nothing.
TEST_F(ColorManagement, AProfileIsReadOnceAndKept) {
    host_test::TempDir dir;
    const std::string copy = dir.file("press.icc");
    std::filesystem::copy_file(CMYKDisplayMatching::kDefaultProfilePath, copy);
    nameProfile(copy);
    const RGB255 cyan = shownCMYK(1, 0, 0, 0);
    expectNear(cyan, {0.0, 173.6279, 239.2159}, 1.0, "cyan through the copy");
    std::filesystem::remove(copy);

    nameProfile(dir.file("missing.icc"));
    expectNear(shownCMYK(1, 0, 0, 0), {0, 255, 255}, 1e-9, "cyan, naive");
    nameProfile(copy);
    const RGB255 again = shownCMYK(1, 0, 0, 0);
    EXPECT_EQ(again.r, cyan.r);
    EXPECT_EQ(again.g, cyan.g);
    EXPECT_EQ(again.b, cyan.b);
    EXPECT_EQ(CMYKDisplayMatching::shared().profilePathInUse(), std::optional<std::string>(copy));
    EXPECT_EQ(log.size(), 1u) << "only the missing file was worth a word";
}

// Kept colours answer exactly what the transform answered the first time, also after the
// store has grown past its first size and when colours differ only in their last bits.
TEST(CMYKProfileTransform, KeptColoursAnswerAsTheTransformDid) {
    std::string reason;
    auto kept = CMYKProfileTransform::transformWithProfileAtPath(
        CMYKDisplayMatching::kDefaultProfilePath, reason);
    auto fresh = CMYKProfileTransform::transformWithProfileAtPath(
        CMYKDisplayMatching::kDefaultProfilePath, reason);
    ASSERT_TRUE(kept && fresh) << reason;
    const auto inks = [](int n) {
        return CMYKProfileTransform::DeviceCMYK{
            static_cast<std::uint16_t>(n * 7919 % 65536), static_cast<std::uint16_t>(n % 3),
            static_cast<std::uint16_t>(n / 3 % 65536), static_cast<std::uint16_t>(65535 - n % 7)};
    };
    constexpr int kColors = 40000;
    std::vector<CMYKProfileTransform::SRGB> first;
    for (int n = 0; n < kColors; ++n) first.push_back(kept->convert(inks(n)));
    EXPECT_EQ(kept->keptColorCount(), static_cast<std::size_t>(kColors));
    for (int n = kColors - 1; n >= 0; --n) {
        ASSERT_EQ(kept->convert(inks(n)), first[static_cast<std::size_t>(n)]) << n;
    }
    EXPECT_EQ(kept->keptColorCount(), static_cast<std::size_t>(kColors)) << "nothing twice";
    for (int n = 0; n < kColors; n += 997) {
        ASSERT_EQ(fresh->convert(inks(n)), first[static_cast<std::size_t>(n)]) << n;
    }
    kept->forgetKeptColors();
    EXPECT_EQ(kept->keptColorCount(), 0u);
    EXPECT_EQ(kept->convert(inks(5)), first[5]);
}

}  // namespace
