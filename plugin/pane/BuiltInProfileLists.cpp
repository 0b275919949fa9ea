/*
 * Holds fixed tables of profile names and turns one of them into list rows on request. A caller
 * passes the host's isPOD answer to isDOMVariant and hands the resulting flag to the device-link
 * or the CMYK input builder, which picks a table and has rowsOf copy it. The tables are
 * compile-time constants and nothing is kept between calls, so a caller may change or move from
 * the list it receives.
 */
#include "plugin/pane/BuiltInProfileLists.h"

#include <array>
#include <string_view>

namespace ComNORVESTAX4MORAV1ProductionPress_Plugin {

namespace {

// The names are exact: GRACol2006 of the device-link list is written with a lower-case l,
// GRACoL2006 of the CMYK input list with an upper-case L, and every parenthesis is ASCII.
constexpr std::array<std::string_view, 20> kDeviceLinkDOM = {
    "DIC標準色_Coated",
    "GRACol2006_Coated",
    "ISO Coated v2_Coated",
    "JC2001(アート紙)_Coated",
    "JC2001(アート紙)_Uncoated",
    "JC2001(コート紙)_Coated",
    "JC2001(コート紙)_Uncoated",
    "JC2001(マット紙)_Coated",
    "JC2001(マット紙)_Uncoated",
    "JC2001(上質紙)_Coated",
    "JC2001(上質紙)_Uncoated",
    "JC2002(新聞)_Uncoated",
    "JC2003(輪転)_Coated",
    "JC2011(コート紙)_Coated",
    "JC2011(コート紙)_Film(ホワイト最前面)",
    "JC2011(コート紙)_Film(ホワイト最背面)",
    "JC2011(コート紙)_Uncoated",
    "JMPAカラー2018_Coated",
    "JMPAカラー2018_Uncoated",
    "SWOP2006 Grade3_Coated",
};

// The length is part of the type: a fifteenth name does not compile until 14 is raised, while
// raising it without a name would add a row with an empty name.
constexpr std::array<std::string_view, 14> kDeviceLinkOther = {
    "GRACol2006_Uncoated",
    "GRACol2006_Coated",
    "GRACol2006_Matte Coated",
    "ISO Coated v2_Uncoated",
    "ISO Coated v2_Coated",
    "ISO Coated v2_Matte Coated",
    "ISO Coated v2_Film(Bottom Layer White)",
    "ISO Coated v2_Film(Top Layer White)",
    "SWOP2006 Grade3_Uncoated",
    "SWOP2006 Grade3_Coated",
    "SWOP2006 Grade3_Matte Coated",
    "FOGRA51_Uncoated",
    "FOGRA51_Matte Coated",
    "FOGRA51_Coated",
};

constexpr std::array<std::string_view, 19> kCMYKInputDOM = {
    "FOGRA47L",
    "FOGRA51L",
    "GRACoL2006",
    "ISO Coated v2",
    "JapanColor2001(アート紙)",
    "JapanColor2001(コート紙)",
    "JapanColor2001(マット紙)",
    "JapanColor2001(上質紙)",
    "JapanColor2002(新聞)",
    "JapanColor2003(輪転)",
    "JapanColor2007(アート紙)",
    "JapanColor2007(コート紙)",
    "JapanColor2007(マット紙)",
    "JapanColor2007(上質紙)",
    "JapanColor2011",
    "雑誌広告基準カラーV3(2011)",
    "SWOP2006 Grade3",
    "GRACoL2013 CRPC6",
    "SWOP2013C3 CRPC5",
};

// Runs parallel to kCMYKInputDOM, position by position; only names written in Japanese there
// differ. Index 4, for example, is "JapanColor2001(アート紙)" there and "JapanColor2001 Art" here.
constexpr std::array<std::string_view, 19> kCMYKInputOther = {
    "FOGRA47L",
    "FOGRA51L",
    "GRACoL2006",
    "ISO Coated v2",
    "JapanColor2001 Art",
    "JapanColor2001 Coated",
    "JapanColor2001 Matte",
    "JapanColor2001 Uncoated",
    "JapanColor2002 Newspaper",
    "JapanColor2003 Web",
    "JapanColor2007 Art",
    "JapanColor2007 Coated",
    "JapanColor2007 Matte",
    "JapanColor2007 Uncoated",
    "JapanColor2011",
    "JMPA Color v3(2011)",
    "SWOP2006 Grade3",
    "GRACoL2013 CRPC6",
    "SWOP2013C3 CRPC5",
};

template <std::size_t N>
ListRows rowsOf(const std::array<std::string_view, N>& names) {
    ListRows rows;
    rows.reserve(N);
    // The rows end at position 2, so they carry no calibration type at position 3.
    for (std::string_view name : names) {
        // A built-in profile has no comment of its own: the comment repeats the name.
        rows.push_back({std::string(name), std::string(name), kBuiltInProfileTimeStamp});
    }
    return rows;
}

}  // namespace

bool isDOMVariant(const std::optional<std::string>& isPODAnswer) {
    // The presence test has to come first, because reading an empty optional is undefined. An
    // answer of "dom" gives false.
    return isPODAnswer.has_value() && *isPODAnswer == "DOM";
}

ListRows builtInDeviceLinkList(bool domVariant) {
    return domVariant ? rowsOf(kDeviceLinkDOM) : rowsOf(kDeviceLinkOther);
}

ListRows builtInCMYKInputList(bool domVariant) {
    return domVariant ? rowsOf(kCMYKInputDOM) : rowsOf(kCMYKInputOther);
}

}  // namespace ComNORVESTAX4MORAV1ProductionPress_Plugin
