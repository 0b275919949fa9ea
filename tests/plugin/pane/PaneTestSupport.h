#pragma once

// What the pane's tests (and those of the CMYK dialog, the bundle's resources and the
// end-to-end run) share: the built bundle, a scratch folder, a recorder of notifications, and
// a clean process-wide state for each test.

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "kit/appkit/NSApplication.h"
#include "kit/foundation/NSBundle.h"
#include "kit/foundation/NSLog.h"
#include "kit/foundation/NSNotificationCenter.h"
#include "kit/foundation/NSUserDefaults.h"
#include "kit/foundation/PropertyList.h"

namespace pane_test {

// The thirty keywords the pane binds, in binding order.
inline const std::vector<std::string>& boundKeywords() {
    static const std::vector<std::string> keywords = {
        "ColorMode",
        "CmykColorCorrection",
        "CmykColorCorrectionSystem",
        "CmykSpotColorOverlapPriority",
        "CmykMakeUpPriority",
        "UsePdlCmykRenderingIntent",
        "PdfXIntent",
        "CmykRenderingIntent",
        "CmykBlackPointCompensation",
        "RgbColorCorrection",
        "RgbMakeUpPriority",
        "UsePdlRgbRenderingIntent",
        "RgbRenderingIntent",
        "TextRgbRenderingIntent",
        "RgbBlackPointCompensation",
        "PreserveYellowPrimary",
        "ConvertCmyk",
        "ImagePhotoAutoCorrection",
        "RgbSkinImprovement",
        "ImageBacklightCorrectionMode",
        "ImageSRgbAutoBrightness",
        "SpotColorCorrectionIntent",
        "SpotColorCorrection",
        "CmykAdjustmentSpotColor",
        "RenderingProfile",
        "ImageUserAdjust",
        "ColorImageSettingToText",
        "BrightnessControl",
        "ShadowTonePriority",
        "TwoColorPressSimulation",
    };
    return keywords;
}

inline const std::vector<std::string>& cmykKeywords() {
    static const std::vector<std::string> keywords = {
        "CmykQuickProfileGeneration", "CmykKPreservation", "CmykKReset", "CmykK100Reset"};
    return keywords;
}

inline std::string bundlePath() { return COLORPANE_BUNDLE_DIR; }

inline std::unique_ptr<kit::NSBundle> openBuiltBundle() {
    auto bundle = kit::NSBundle::bundleWithPath(bundlePath());
    EXPECT_NE(bundle, nullptr) << "no bundle at " << bundlePath();
    return bundle;
}

// The bundle's own control descriptions.
inline kit::NSDictionary bundleDescriptions() {
    auto dict = kit::dictionaryWithContentsOfFile(bundlePath() + "/Contents/Resources/UI.plist");
    EXPECT_TRUE(dict.has_value());
    return dict.value_or(kit::NSDictionary{});
}

// A folder of its own for each test, removed afterwards.
class TempDir {
  public:
    TempDir() {
        std::string pattern = (std::filesystem::temp_directory_path() / "panetest-XXXXXX").string();
        if (mkdtemp(pattern.data()) == nullptr) {
            ADD_FAILURE() << "no temporary folder";
        }
        _path = pattern;
    }
    ~TempDir() {
        std::error_code ignored;
        std::filesystem::remove_all(_path, ignored);
    }
    TempDir(const TempDir&) = delete;
    TempDir& operator=(const TempDir&) = delete;

    std::string file(const std::string& relative) const { return (_path / relative).string(); }
    std::string write(const std::string& relative, const std::string& text) const {
        const std::filesystem::path p = _path / relative;
        std::filesystem::create_directories(p.parent_path());
        std::ofstream(p, std::ios::binary) << text;
        return p.string();
    }
    std::string writePlist(const std::string& relative, const kit::PropertyList& value) const {
        return write(relative, kit::xmlPropertyList(value).value());
    }

  private:
    std::filesystem::path _path;
};

// Records the notifications of the names it listens to, in order; a probe can note what it saw
// at each post (an option's value when it was announced, say).
class Posts : public kit::NSObject {
  public:
    explicit Posts(const std::vector<std::string>& names, std::function<std::string()> probe = {})
        : _probe(std::move(probe)) {
        for (const std::string& name : names) {
            kit::NSNotificationCenter::defaultCenter().addObserver(
                this,
                [this](const kit::NSNotification& n) {
                    _names.push_back(n.name());
                    if (_probe) {
                        _seen.push_back(_probe());
                    }
                },
                name, nullptr);
        }
    }
    ~Posts() override { kit::NSNotificationCenter::defaultCenter().removeObserver(this); }

    const std::vector<std::string>& names() const { return _names; }
    const std::vector<std::string>& seen() const { return _seen; }

  private:
    std::function<std::string()> _probe;
    std::vector<std::string> _names;
    std::vector<std::string> _seen;
};

// Every test starts from an empty default centre, English as the user's language, no modal
// run and no captured log.
class CleanProcessState : public ::testing::Test {
  protected:
    void SetUp() override {
        kit::NSNotificationCenter::defaultCenter().resetForTesting();
        kit::NSUserDefaults::standardUserDefaults().resetForTesting();
        kit::NSUserDefaults::standardUserDefaults().setObject(kit::NSArray{"en"}, "AppleLanguages");
        kit::NSApplication::sharedApplication().resetForTesting();
    }
    void TearDown() override {
        kit::NSLogSetCaptureForTesting({});
        kit::NSApplication::sharedApplication().resetForTesting();
        kit::NSUserDefaults::standardUserDefaults().resetForTesting();
        kit::NSNotificationCenter::defaultCenter().resetForTesting();
    }
};

}  // namespace pane_test
