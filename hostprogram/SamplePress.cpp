/*
 * Builds a complete printer description in memory from constant tables, so a panel can open
 * without reading a file. samplePress fills the option values and the file lists first, then has
 * addLibrary append the colours of each spot library to one shared list. Each colour goes through
 * a RowWriter, which collects the cells in column order and gives the finished row away. The
 * values depend on each other by name: options refer to profiles and colours that the lists below
 * them must hold.
 */
#include "hostprogram/SamplePress.h"

#include <algorithm>
#include <charconv>
#include <cstdlib>
#include <string>
#include <string_view>

#include "kit/foundation/NSString.h"

namespace host {

namespace {

// A file of one of the press's lists; its row is its name, comment, time and calibration (0).
struct PressFile {
    std::string_view name;
    std::string_view comment;
    std::string_view time;
};

// Makes one row of four cells for each entry, in the order given. The fourth cell is the text "0"
// for every file. The views are copied into strings here, so the rows do not depend on the list
// that was passed in.
ListRows files(std::initializer_list<PressFile> list) {
    ListRows rows;
    rows.reserve(list.size());
    for (const PressFile& f : list) {
        ListRow& row = rows.emplace_back();
        row.reserve(4);
        for (std::string_view cell : {f.name, f.comment, f.time, std::string_view("0")}) {
            row.emplace_back(cell);
        }
    }
    return rows;
}

// A colour's row is written cell by cell into its place: each number straight from its digits,
// each text copied once.
class RowWriter {
  public:
    // The cell count is only a reservation; the calls that follow decide how many cells the row
    // has and in which order.
    explicit RowWriter(std::size_t cells) { _row.reserve(cells); }

    void text(std::string_view text) { _row.emplace_back(text); }
    // A long long needs at most 20 characters with its sign, so to_chars always has room in the 24
    // and its error code needs no look.
    void number(long long number) {
        char digits[24];
        _row.emplace_back(digits, std::to_chars(digits, digits + sizeof digits, number).ptr);
    }
    // A text followed by a number ("DIC 101").
    void textAndNumber(std::string_view text, long long number) {
        // The digits are made first so that their length is known and the cell can reserve its
        // exact size once.
        char digits[24];
        char* end = std::to_chars(digits, digits + sizeof digits, number).ptr;
        std::string& cell = _row.emplace_back();
        cell.reserve(text.size() + static_cast<std::size_t>(end - digits));
        cell.append(text).append(digits, end);
    }
    // A number of whole tenths with its one decimal ("-3.6").
    void tenths(int tenths) {
        // The sign is written by hand because the whole part can be 0: -5 divided by 10 gives 0,
        // which would lose the minus of "-0.5". For -36 the parts are "-", "3", "." and "6". Two
        // places are held back from to_chars for the point and the last digit.
        char digits[24];
        char* end = digits;
        if (tenths < 0) *end++ = '-';
        const int whole = std::abs(tenths);
        end = std::to_chars(end, digits + sizeof digits - 2, whole / 10).ptr;
        *end++ = '.';
        *end++ = static_cast<char>('0' + whole % 10);
        _row.emplace_back(digits, end);
    }
    void oneDecimal(double value) {
        char digits[kit::kMaxDoubleText(1)];
        _row.emplace_back(digits, kit::writeDouble(digits, value, 1));
    }

    // Moves the row out, so a writer serves for one row and is not used after this call.
    ListRow take() { return std::move(_row); }

  private:
    ListRow _row;
};

// A spot colour library of the sample: its colours are numbered from firstNumber.
struct SpotLibrary {
    std::string_view name;
    std::string_view prefix;  // of a colour's name, before its number
    std::size_t count;
    // The colour at index i has the number firstNumber + i.
    int firstNumber;
};

// The order here is the order of the rows in the spot colour list, and it also decides each
// library's seed. The prefix runs straight into the number, so "TOYO 0" and 101 give "TOYO 0101".
// The option TwoColorPressSimulationSpotSpotName names that colour as well as DIC 101 and DIC 102,
// so these must stay in step.
constexpr SpotLibrary kSpotLibraries[] = {
    {"DIC", "DIC ", 120, 101},
    {"TOYO", "TOYO 0", 100, 101},
    {"PANTONE+ Solid Coated-V3", "Solid ", 60, 1001},
    {"PANTONE+ Metallics Coated", "Metallic ", 24, 8001},
    {"USER", "House ", 12, 1},
};

// The colours of a library, spread evenly over the CMYK cube so that every library holds
// light and dark, clean and dull colours. Deterministic: the same sample every run.
void addLibrary(ListRows& rows, const SpotLibrary& library, int seed) {
    for (int i = 0; i < static_cast<int>(library.count); ++i) {
        // The seed shifts each library's start, so the first colours differ. For seed 1 and i = 0,
        // n is 11, which gives c = 143 % 101 = 42, m = 336 % 101 = 33 and y = 624 % 101 = 18. The
        // remainder by 101 keeps each of these inks from 0 to 100.
        const int n = i * 37 + seed * 11;
        const int c = (n * 13) % 101;
        const int m = (n * 29 + 17) % 101;
        const int y = (n * 53 + 41) % 101;
        // Only every fifth colour holds black, from 0 to 60; the others are mixed from the three
        // colours alone.
        const int k = (i % 5 == 4) ? (n * 7) % 61 : 0;
        // A rough lightness and opponent axes from the ink amounts; good enough for a sample.
        // a* = 0.6 (m - c) and b* = 0.6 (y - (c + m) / 2) are whole tenths, written exactly.
        const double l =
            std::max(0.0, 100.0 - 0.35 * (c + m + y) / 3.0 * 2.2 - 0.8 * static_cast<double>(k));
        // Ten cells in a fixed order: row number, library, colour name, L*, a*, b*, then the four
        // inks.
        RowWriter row(10);
        // Counted over the whole list and not per library: after the 120 DIC colours the first
        // TOYO colour is number 121.
        row.number(static_cast<long long>(rows.size()) + 1);
        row.text(library.name);
        row.textAndNumber(library.prefix, library.firstNumber + i);
        row.oneDecimal(l);
        // 0.6 (m - c) in tenths is 6 (m - c), and for b* the half is absorbed the same way: 6 (y -
        // (c + m) / 2) is 3 (2y - c - m). With c = 42, m = 33 and y = 18 these are -54 and -117,
        // written "-5.4" and "-11.7". Integers keep binary rounding out of the text.
        row.tenths((m - c) * 6);
        row.tenths((2 * y - c - m) * 3);
        for (int ink : {c, m, y, k}) row.number(ink);
        rows.push_back(row.take());
    }
}

// Option values as they are written below: each text is made once, in its map entry.
struct OptionValue {
    std::string_view key;
    std::string_view value;
};

}  // namespace

PrinterDescription samplePress() {
    PrinterDescription p;
    p.name = "Sample production press";
    p.destinationAddress = "192.0.2.40";
    p.isPOD = "EXP";
    static constexpr OptionValue kOptions[] = {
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
    // The table holds views of literals; the strings that the description owns are made here.
    for (const OptionValue& option : kOptions) p.options.emplace(option.key, option.value);

    const std::string_view stamp = "2026/11/02 09:30:00";
    p.deviceLinkFiles = files({
        {"Press Coated to Newsprint Link", "coated press to newsprint", stamp},
        {"Press Coated to Uncoated Link", "coated press to uncoated stock", stamp},
        {"Proof Link Matte", "matte proofing", "2026/10/15 14:05:10"},
    });
    p.rgbInputProfiles = files({
        {"Studio RGB", "studio photography", stamp},
        {"Wide RGB D50", "wide gamut sources", "2026/09/01 08:00:00"},
    });
    p.toneCurveFiles = files({
        {"Soft Highlights", "lifts the quarter tones", stamp},
        {"Deep Shadows", "darker three-quarter tones", stamp},
        {"Flat Midtones", "less midtone contrast", "2026/08/20 16:45:00"},
    });
    p.densityAdjustFiles = files({
        {"Density Plus 5", "all inks +5 %", stamp},
        {"Density Minus 5", "all inks -5 %", stamp},
    });
    // Index 0 holds the measurement profiles and index 1 the ICC profiles, here and in
    // outputProfiles.
    p.cmykInputProfiles[0] = files({
        {"Press Measured Coated", "measured on the press, coated", stamp},
        {"Press Measured Uncoated", "measured on the press, uncoated", stamp},
    });
    p.cmykInputProfiles[1] = files({
        {"Customer Coated.icc", "customer's coated profile", "2026/10/01 11:20:00"},
        {"Customer Web.icc", "customer's web offset profile", "2026/10/03 09:10:00"},
    });
    p.outputProfiles[0] = files({
        {"Press Coated Output", "measured output, coated", stamp},
        {"Press Matte Output", "measured output, matte", stamp},
    });
    // "Press Coated Spot" is the profile that SpotColorCorrectionProfileName selects with type
    // ICC, so it has to stay on this page under this name.
    p.outputProfiles[1] = files({
        {"Press Coated Spot", "ICC output for spot colours", stamp},
        {"Press Gloss.icc", "gloss stock", "2026/07/30 10:00:00"},
        {"Press Silk.icc", "silk stock", "2026/07/30 10:05:00"},
    });

    // The total is summed from the table, 316 colours as it stands, so the list is reserved once
    // even when a library is added or resized.
    std::size_t colours = 0;
    for (const SpotLibrary& library : kSpotLibraries) colours += library.count;
    ListRows spots;
    spots.reserve(colours);
    int seed = 0;
    // Seeds run from 1 in table order, so moving a library in the table changes the inks of its
    // colours.
    for (const SpotLibrary& library : kSpotLibraries) addLibrary(spots, library, ++seed);
    p.spotColors = std::move(spots);
    return p;
}

}  // namespace host
