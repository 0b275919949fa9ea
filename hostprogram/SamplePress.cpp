#include "hostprogram/SamplePress.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "kit/foundation/NSString.h"

namespace host {

namespace {

ListRow file(const std::string& name, const std::string& comment, const std::string& time,
             const std::string& calibration = "0") {
    return {name, comment, time, calibration};
}

// The colours of a library, spread evenly over the CMYK cube so that every library holds
// light and dark, clean and dull colours. Deterministic: the same sample every run.
void addLibrary(ListRows& rows, const std::string& library, const std::string& prefix, int count,
                int firstNumber, int seed) {
    for (int i = 0; i < count; ++i) {
        int n = i * 37 + seed * 11;
        double c = (n * 13) % 101;
        double m = (n * 29 + 17) % 101;
        double y = (n * 53 + 41) % 101;
        double k = (i % 5 == 4) ? (n * 7) % 61 : 0;
        // A rough lightness and opponent axes from the ink amounts; good enough for a sample.
        double l = std::max(0.0, 100.0 - 0.35 * (c + m + y) / 3.0 * 2.2 - 0.8 * k);
        double a = (m - c) * 0.6;
        double b = (y - (c + m) / 2.0) * 0.6;
        std::string number = std::to_string(firstNumber + i);
        rows.push_back(
            {std::to_string(static_cast<int>(rows.size()) + 1), library, prefix + number,
             kit::formatDouble(l, 1), kit::formatDouble(a, 1), kit::formatDouble(b, 1),
             kit::formatInt(static_cast<long long>(c)), kit::formatInt(static_cast<long long>(m)),
             kit::formatInt(static_cast<long long>(y)), kit::formatInt(static_cast<long long>(k))});
    }
}

}  // namespace

PrinterDescription samplePress() {
    PrinterDescription p;
    p.name = "Sample production press";
    p.destinationAddress = "192.0.2.40";
    p.isPOD = "EXP";
    p.options = {
        {"RipMode", "Standard"},
        {"ColorMode", "Color"},
        {"CmykColorCorrection", "True"},
        {"CmykColorCorrectionProfileType", "InputProfile"},
        {"CmykDeviceLinkProfile", ""},
        {"CmykImageProfileName", "ISO Coated v2"},
        {"CmykImageProfileType", "Measurement"},
        {"CmykColorCorrectionSystem", "Standard"},
        {"CmykSpotColorOverlapPriority", "False"},
        {"CmykMakeUpPriority", "Off"},
        {"UsePdlCmykRenderingIntent", "False"},
        {"PdfXIntent", "False"},
        {"CmykRenderingIntent", "RelativeColorimetric"},
        {"CmykBlackPointCompensation", "True"},
        {"CmykQuickProfileGeneration", "False"},
        {"CmykKPreservation", "True"},
        {"CmykKReset", "False"},
        {"CmykK100Reset", "False"},
        {"RgbColorCorrection", "sRGB"},
        {"RgbImageCcModeCustomName", ""},
        {"RgbMakeUpPriority", "Off"},
        {"UsePdlRgbRenderingIntent", "False"},
        {"RgbRenderingIntent", "Perceptual"},
        {"TextRgbRenderingIntent", "Saturation"},
        {"RgbBlackPointCompensation", "True"},
        {"PreserveYellowPrimary", "False"},
        {"ConvertCmyk", "False"},
        {"ImagePhotoAutoCorrection", "On"},
        {"ImageComposeDividedImage", "False"},
        {"ImageComposeAppDividedImage", "False"},
        {"RgbSkinImprovement", "False"},
        {"ImageBacklightCorrectionMode", "Off"},
        {"ImageSRgbAutoBrightness", "False"},
        {"SpotColorCorrection", "True"},
        {"SpotColorCorrectionIntent", "RelativeColorimetric"},
        {"SpotColorCorrectionProfileName", "Press Coated Spot"},
        {"SpotColorCorrectionProfileType", "ICC"},
        {"CmykAdjustmentSpotColor", "False"},
        {"RenderingProfile", "False"},
        {"RenderingProfileName", ""},
        {"RenderingProfileType", "ICC"},
        {"ImageUserAdjust", "Off"},
        {"ImageUserAdjustName", ""},
        {"ImageTonerCurveName", ""},
        {"ColorImageSettingToText", "True"},
        {"TextUserAdjustName", ""},
        {"TextTonerCurveName", ""},
        {"BrightnessControl", "0"},
        {"ShadowTonePriority", "Off"},
        {"TwoColorPressSimulation", "Off"},
        {"TwoColorPressSimulationCSpotName", ""},
        {"TwoColorPressSimulationMSpotName", ""},
        {"TwoColorPressSimulationYSpotName", ""},
        {"TwoColorPressSimulationKSpotName", "=C0.00M0.00Y0.00K100.00"},
        {"TwoColorPressSimulationSpotSpotName",
         "DIC 101=TOYO 0101,DIC 102==C0.00M50.00Y100.00K0.00"},
    };

    const std::string stamp = "2026/11/02 09:30:00";
    p.deviceLinkFiles = ListRows{
        file("Press Coated to Newsprint Link", "coated press to newsprint", stamp),
        file("Press Coated to Uncoated Link", "coated press to uncoated stock", stamp),
        file("Proof Link Matte", "matte proofing", "2026/10/15 14:05:10"),
    };
    p.rgbInputProfiles = ListRows{
        file("Studio RGB", "studio photography", stamp),
        file("Wide RGB D50", "wide gamut sources", "2026/09/01 08:00:00"),
    };
    p.toneCurveFiles = ListRows{
        file("Soft Highlights", "lifts the quarter tones", stamp),
        file("Deep Shadows", "darker three-quarter tones", stamp),
        file("Flat Midtones", "less midtone contrast", "2026/08/20 16:45:00"),
    };
    p.densityAdjustFiles = ListRows{
        file("Density Plus 5", "all inks +5 %", stamp),
        file("Density Minus 5", "all inks -5 %", stamp),
    };
    p.cmykInputProfiles[0] = ListRows{
        file("Press Measured Coated", "measured on the press, coated", stamp),
        file("Press Measured Uncoated", "measured on the press, uncoated", stamp),
    };
    p.cmykInputProfiles[1] = ListRows{
        file("Customer Coated.icc", "customer's coated profile", "2026/10/01 11:20:00"),
        file("Customer Web.icc", "customer's web offset profile", "2026/10/03 09:10:00"),
    };
    p.outputProfiles[0] = ListRows{
        file("Press Coated Output", "measured output, coated", stamp),
        file("Press Matte Output", "measured output, matte", stamp),
    };
    p.outputProfiles[1] = ListRows{
        file("Press Coated Spot", "ICC output for spot colours", stamp),
        file("Press Gloss.icc", "gloss stock", "2026/07/30 10:00:00"),
        file("Press Silk.icc", "silk stock", "2026/07/30 10:05:00"),
    };

    ListRows spots;
    addLibrary(spots, "DIC", "DIC ", 120, 101, 1);
    addLibrary(spots, "TOYO", "TOYO 0", 100, 101, 2);
    addLibrary(spots, "PANTONE+ Solid Coated-V3", "Solid ", 60, 1001, 3);
    addLibrary(spots, "PANTONE+ Metallics Coated", "Metallic ", 24, 8001, 4);
    addLibrary(spots, "USER", "House ", 12, 1, 5);
    p.spotColors = std::move(spots);
    return p;
}

}  // namespace host
