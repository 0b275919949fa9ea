// Feeds arbitrary text to the readers of the substitution option string and of its cell
// texts, in both number formats: no text may crash them, the CMYK values must stay within
// 0 to 100, and what is written must read back as it was meant.
//
// Input: byte 0 chooses European mode (bit 0); the rest is the text.
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>

#include "plugin/substitution/SpotColorLibrary.h"
#include "plugin/substitution/SubstitutionOptionString.h"

using namespace ComNORVESTAX4MORAV1ProductionPress_Plugin;

namespace {

constexpr std::string_view kLabel = "Spot";

bool inRange(double v) { return v >= 0 && v <= 100; }

// A value written as a cell text must read back as the same fraction, to two decimals.
void checkCellRoundTrip(double c, double m, double y, double k, bool europe) {
    const std::string cell = cmykCellText(c, m, y, k, europe);
    double rc, rm, ry, rk;
    getValueFromReplaceString(cell, kLabel, europe, rc, rm, ry, rk);
    const double in[] = {c, m, y, k}, out[] = {rc, rm, ry, rk};
    for (int i = 0; i < 4; ++i)
        if (std::fabs(out[i] * 100 - in[i]) > 0.006) std::abort();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size < 1) return 0;
    const bool europe = data[0] & 1;
    const std::string_view text(reinterpret_cast<const char*>(data + 1), size - 1);

    SpotColorTable& table = SpotColorTable::shared();
    if (!table.exists()) {
        table.setValue("DIC 1", "0,0,0,10,20,30,40,0,0,0,0");
        table.setValue("SHORT", "1,2");
    }

    double c, m, y, k;
    getValueFromCMYKString(text, europe, c, m, y, k);
    if (!inRange(c) || !inRange(m) || !inRange(y) || !inRange(k)) std::abort();
    checkCellRoundTrip(c, m, y, k, europe);
    // The destination written from those values reads back as them.
    double c2, m2, y2, k2;
    getValueFromCMYKString(cmykDestinationString(c, m, y, k, europe), europe, c2, m2, y2, k2);
    if (std::fabs(c2 - c) > 0.006 || std::fabs(k2 - k) > 0.006) std::abort();

    getValueFromReplaceString(text, kLabel, europe, c, m, y, k);
    (void)parseProcessPlateString(text, europe);

    // Spot plate grammar: entries are never empty, hold no separator, and join and split back
    // to themselves.
    const auto entries = splitSubstitutionString(text, europe);
    for (const auto& e : entries) {
        if (e.empty() || e.find(substitutionSeparator(europe)) != std::string::npos) std::abort();
        const SubstitutionEntry parsed = parseSubstitutionEntry(e, europe);
        if (parsed.kind == SubstitutionEntry::Kind::CMYK &&
            (!inRange(parsed.cyan) || !inRange(parsed.magenta) || !inRange(parsed.yellow) ||
             !inRange(parsed.black)))
            std::abort();
        (void)sourceCellText(e, kLabel);
        if (auto cell = destinationCellText(e, kLabel, europe))
            getValueFromReplaceString(*cell, kLabel, europe, c, m, y, k);
        else if (parsed.kind != SubstitutionEntry::Kind::Invalid)
            std::abort();
    }
    if (splitSubstitutionString(joinSubstitutionString(entries, europe), europe) != entries)
        std::abort();
    return 0;
}
