// The tables, entry by entry, against the values the press's device configurations use.
#include <gtest/gtest.h>

#include <map>
#include <string>
#include <vector>

#include "plugin/util/IOTOptionUpdater.h"

namespace {

using Entry = IOTOptionUpdater::PopupEntry;
using Table = IOTOptionUpdater::TrayTable;
using Groups = IOTOptionUpdater::GroupList;
using Records = std::vector<IOTOptionUpdater::Record>;
using Strings = std::vector<std::string>;

// Expected output trays: the tray code leads to a pair of label and option key. Written out in
// full here and not taken from the code under test, so a changed entry there shows as a failure.
const Table kOutputTrays = {
    {"2", {"自動選択", "Auto"}},
    {"5", {"Top Tray", "Toptray"}},
    {"6", {"スタッカートレイ", "Stackertray"}},
    {"8", {"スタッカートレイ2", "Stackertray2"}},
    {"9", {"スタッカートレイ(自動切替え)", "Autochange"}},
    {"12", {"外部フィニッシャー", "Documentfinishing"}},
    {"13", {"スタッカー排出トレイ", "Stackertoptray"}},
    {"14", {"フィニッシャートレイ", "Q8finishertray"}},
    {"15", {"フィニッシャー排出トレイ", "Q8finishertoptray"}},
    {"16", {"スタッカー排出トレイ2", "Stackertoptray2"}},
    {"26", {"バイパストランスポート", "BypassTransport"}},
    {"24", {"BIN", "Bin"}},
    {"25", {"PDL設定に従う", "Pdl"}},
};

// Leads from a destination type, as the records give it, to a tray code in kOutputTrays, so a tray
// is found in two steps: type "9" gives code "6", whose entry is Stackertray. The same numeral
// means different things on the two sides: type "6" gives code "14".
const std::map<std::string, std::string> kDestinationTypes = {
    {"9", "6"},  {"10", "8"}, {"16", "12"}, {"4", "13"},
    {"6", "14"}, {"3", "15"}, {"5", "16"},  {"17", "26"},
};

TEST(OutputTrays, TableAndDestinationMapEntryByEntry) {
    Table trays{{"keep", {"x", "y"}}, {"2", {"old", "old"}}};
    IOTOptionUpdater::getOutputTrayDict(trays);
    // The extra one is "keep". The entry under "2" existed before and is replaced, so it does not
    // raise the count. Together with the loop below, the size check also rules out entries that
    // nobody expects.
    EXPECT_EQ(trays.size(), kOutputTrays.size() + 1);
    EXPECT_EQ(trays.at("keep"), (Entry{"x", "y"}));  // other keys stay
    for (const auto& [code, entry] : kOutputTrays) {
        SCOPED_TRACE(code);
        ASSERT_TRUE(trays.count(code));
        EXPECT_EQ(trays.at(code), entry);
    }

    std::map<std::string, std::string> types{{"keep", "1"}};
    IOTOptionUpdater::getDstTypeMap(types);
    EXPECT_EQ(types.size(), kDestinationTypes.size() + 1);
    for (const auto& [type, tray] : kDestinationTypes) {
        SCOPED_TRACE(type);
        EXPECT_EQ(types.at(type), tray);
    }
}

// Reduces entries to their option keys, the second item, so that lists can be compared without
// their labels. at() throws on an entry that is too short.
Strings keys(const std::vector<Entry>& entries) {
    Strings out;
    for (const auto& e : entries) out.push_back(e.at(1));
    return out;
}

// Auto comes first, then one entry for each known type in the order of the records. Autochange
// follows Stackertray2 if type "9" came before type "10", even with another type between them; in
// the reverse order, or with "10" alone, it is left out.
TEST(OutputTrays, ListFromTheDestinations) {
    const struct {
        const char* what;
        Records records;
        Strings expected;
    } cases[] = {
        {"no destinations", {}, {"Auto"}},
        {"both stackers, first before second",
         {{"9"}, {"10"}},
         {"Auto", "Stackertray", "Stackertray2", "Autochange"}},
        {"second stacker first", {{"10"}, {"9"}}, {"Auto", "Stackertray2", "Stackertray"}},
        {"second stacker alone", {{"10"}}, {"Auto", "Stackertray2"}},
        {"stackers apart",
         {{"9"}, {"4"}, {"10"}},
         {"Auto", "Stackertray", "Stackertoptray", "Stackertray2", "Autochange"}},
        {"unknown and empty records",
         {{"99"}, {}, {"2"}, {"5", "extra"}},
         {"Auto", "Stackertoptray2"}},
        {"duplicates stay", {{"6"}, {"6"}}, {"Auto", "Q8finishertray", "Q8finishertray"}},
        {"every type",
         {{"16"}, {"4"}, {"6"}, {"3"}, {"5"}, {"17"}},
         {"Auto", "Documentfinishing", "Stackertoptray", "Q8finishertray", "Q8finishertoptray",
          "Stackertoptray2", "BypassTransport"}},
    };
    // Among the unknown records, "2" gives nothing because it is a tray code and not a destination
    // type, while {"5", "extra"} counts by its first item alone.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        std::vector<Entry> out;
        IOTOptionUpdater::getOutputTrayArray(out, &c.records);
        EXPECT_EQ(keys(out), c.expected);
    }

    std::vector<Entry> out{{"earlier", "Earlier"}};
    IOTOptionUpdater::getOutputTrayArray(out, nullptr);  // appends; no list is no destinations
    EXPECT_EQ(keys(out), (Strings{"Earlier", "Auto"}));

    const Records finishers{{"6"}, {"3"}};
    // The call appends, so the list has to be emptied before it is used again. This time the
    // labels are compared too, which keys() leaves out.
    out.clear();
    IOTOptionUpdater::getOutputTrayArray(out, &finishers);
    EXPECT_EQ(out, (std::vector<Entry>{{"自動選択", "Auto"},
                                       {"フィニッシャートレイ", "Q8finishertray"},
                                       {"フィニッシャー排出トレイ", "Q8finishertoptray"}}));
}

// The search looks at the key, the second item. A one-item or empty entry is passed over without
// being read past its end, and the word in the label's place does not count.
TEST(OutputTrays, ExternalFinisherTest) {
    const std::vector<Entry> with{{"a", "Auto"}, {"外部フィニッシャー", "Documentfinishing"}};
    const std::vector<Entry> without{{"a", "Auto"}, {"Documentfinishing"}, {}};
    const std::vector<Entry> labelOnly{{"Documentfinishing", "Other"}};
    EXPECT_TRUE(IOTOptionUpdater::isDocumentfinishing(&with));
    EXPECT_FALSE(IOTOptionUpdater::isDocumentfinishing(&without));
    EXPECT_FALSE(IOTOptionUpdater::isDocumentfinishing(&labelOnly));
    EXPECT_FALSE(IOTOptionUpdater::isDocumentfinishing(nullptr));
}

// Each getter fills two lists that run side by side: the values in options[i] need one of the
// capabilities in keys[i]. The four getters share one signature, so a function pointer lets a
// single loop check them all.
TEST(Finishing, FourTablesEntryByEntry) {
    using Getter = void (*)(Groups&, Groups&);
    const struct {
        const char* what;
        Getter get;
        Groups keys;
        Groups options;
    } tables[] = {
        {"staple",
         &IOTOptionUpdater::getStapleOptionsWithKeyDevices,
         {{"singleTop", "singleBottom"},
          {"doubleStitch"},
          {"saddleFoldStaple"},
          {"singleStitch"},
          {"quadStitch"}},
         {{"TopLeftCorner", "TopRightCorner", "BottomLeftCorner", "BottomRightCorner",
           "MixSizeCorner"},
          {"TopEdge", "BottomEdge", "LeftEdge", "RightEdge", "MixSizeEdge"},
          {"SaddleInside", "SaddleOutside", "Saddle"},
          {"TopCenter", "BottomCenter", "LeftCenter", "RightCenter"},
          {"TopEdge4", "BottomEdge4", "LeftEdge4", "RightEdge4"}}},
        {"punch",
         &IOTOptionUpdater::getPunchOptionsWithKeyDevices,
         {{"doublePunch", "usDoublePunch"},
          {"triplePunch"},
          {"quadPunch"},
          {"a4CoilPunch", "letterPunch", "isoCoilPunch", "ansiCoilPunch"}},
         {{"LeftHoles2", "RightHoles2", "TopHoles2", "BottomHoles2", "MixSizeHoles2"},
          {"LeftHoles3", "RightHoles3", "TopHoles3", "BottomHoles3", "MixSizeHoles3"},
          {"LeftHoles4", "RightHoles4", "TopHoles4", "BottomHoles4", "MixSizeHoles4"},
          {"LeftHolesMulti", "RightHolesMulti", "TopHolesMulti", "BottomHolesMulti"}}},
        {"fold",
         &IOTOptionUpdater::getFoldOptionsWithKeyDevices,
         {{"saddleFoldNoStaple"}, {"zFold"}, {"triFoldC"}, {"triFoldZ"}},
         {{"BifoldInside", "BifoldOutside", "Bifold"},
          {"ZfoldRightBind", "ZfoldLeftBind", "MixSizeZfold", ""},
          {"C_TrifoldInside", "C_TrifoldOutside"},
          {"Z_TrifoldInside", "Z_TrifoldOutside"}}},
        {"crease mode",
         &IOTOptionUpdater::getCreaseModeOptionsWithKeyDevices,
         {{"creaserFoldAbility"}, {"specifiedPositionCreaseAbility"}},
         {{"SaddleFold", "CTriFold", "ZTriFold", "ZFoldRightBind", "ZFoldLeftBind",
           "DoubleGateFold", "ParallelFold", "3LineAccordionFold", "4LineAccordionFold",
           "5LineAccordionFold"},
          {"Custom"}}},
    };
    for (const auto& t : tables) {
        SCOPED_TRACE(t.what);
        // The leftovers differ in number, so the size checks below would notice if either list
        // were only added to.
        Groups keys{{"stale"}}, options{{"stale"}, {"stale"}};  // emptied first
        t.get(keys, options);
        // Asserted before the loop, because one index taken from keys runs through all four lists.
        ASSERT_EQ(keys.size(), t.keys.size());
        ASSERT_EQ(options.size(), t.options.size());
        for (std::size_t i = 0; i < keys.size(); ++i) {
            // Failure messages count the groups from 1, while the index starts at 0.
            SCOPED_TRACE(i + 1);
            // Compared by position, since callers pair the lists that way; a group moved in only
            // one of them would tie values to the wrong capability.
            EXPECT_EQ(keys[i], t.keys[i]);
            EXPECT_EQ(options[i], t.options[i]);
        }
    }
}

// The entries that are the same whatever the flags. "0", "5" and "9" are left out because their
// key or their presence depends on a flag, and the test adds them. Codes are not tray numbers: "7"
// is Tray6 and "11" is Tray8.
const Table kInputSlots = {
    {"1", {"トレイ1", "Tray1"}},
    {"2", {"トレイ2", "Tray2"}},
    {"3", {"トレイ3", "Tray3"}},
    {"4", {"トレイ4", "Tray4"}},
    {"7", {"トレイ6", "Tray6"}},
    {"8", {"トレイ7", "Tray7"}},
    {"11", {"トレイ8", "Tray8"}},
    {"12", {"トレイ9", "Tray9"}},
    {"14", {"トレイA1_1", "TrayA1_1"}},
    {"15", {"トレイA1_2", "TrayA1_2"}},
    {"16", {"トレイA2_1", "TrayA2_1"}},
    {"17", {"トレイA2_2", "TrayA2_2"}},
    {"20", {"ジョブ設定を使用", "TrayJobSameTray"}},
    {"25", {"メディア", "TrayStk"}},
    {"27", {"システム設定に従う", "TraySystemSetting"}},
};

// Goes through all four pairs of flags. isInputSlot changes the keys of "0" and "5" but not their
// labels, and interposer decides whether "9" exists at all.
TEST(InputSlots, TableForEachPairOfFlags) {
    for (bool isInputSlot : {false, true}) {
        for (bool interposer : {false, true}) {
            SCOPED_TRACE(std::string("input slot ") + (isInputSlot ? "yes" : "no") +
                         ", interposer " + (interposer ? "yes" : "no"));
            Table expected = kInputSlots;
            expected["0"] = {"自動選択", isInputSlot ? "AutoSelect" : "TrayAuto"};
            expected["5"] = {"手差しトレイ", isInputSlot ? "Manual" : "TrayMSI"};
            if (interposer) expected["9"] = {"インターポーザー", "TrayInterposer"};

            Table table{{"keep", {"x", "y"}}};
            IOTOptionUpdater::getInputSlotDict(table, isInputSlot, interposer);
            EXPECT_EQ(table.at("keep"), (Entry{"x", "y"}));
            // Once the marker is gone the whole table can be compared, which catches an entry too
            // many as well as one missing.
            table.erase("keep");
            EXPECT_EQ(table, expected);
            // Gaps in the run of codes. A record that names one, like "6" in the list test below,
            // must find no entry.
            for (const char* absent : {"6", "10", "13", "18", "19", "21"})
                EXPECT_FALSE(table.count(absent)) << absent;
        }
    }
}

// The result is prefix, records, suffix, each given as codes and looked up in the input slot
// table; codes without an entry are dropped. If the records do not yield Tray1, it goes in after
// the prefix and before the record trays: prefix "0" and record "5" give AutoSelect, Tray1,
// Manual.
TEST(InputSlots, ListFromPrefixRecordsAndSuffix) {
    const struct {
        const char* what;
        // In the cases below a bare {} is an empty optional and so a null pointer in the call,
        // while Strings{} is a list that is present but empty. Both must give the same result.
        std::optional<Records> records;
        std::optional<Strings> prefix, suffix;
        bool isInputSlot, interposer;
        Strings expected;
    } cases[] = {
        {"nothing given", std::nullopt, std::nullopt, std::nullopt, false, false, {"Tray1"}},
        {"empty lists", Records{}, Strings{}, Strings{}, false, false, {"Tray1"}},
        {"Tray1 keeps its place",
         Records{{"2"}, {"1"}, {"3"}},
         {},
         {},
         false,
         false,
         {"Tray2", "Tray1", "Tray3"}},
        {"Tray1 added first",
         Records{{"2"}, {"3"}},
         {},
         {},
         false,
         false,
         {"Tray1", "Tray2", "Tray3"}},
        {"prefix and suffix",
         Records{{"1"}, {"2"}},
         Strings{"0"},
         Strings{"20", "27"},
         false,
         false,
         {"TrayAuto", "Tray1", "Tray2", "TrayJobSameTray", "TraySystemSetting"}},
        {"input slot keys",
         Records{{"5"}},
         Strings{"0"},
         {},
         true,
         false,
         {"AutoSelect", "Tray1", "Manual"}},
        {"no interposer", Records{{"9"}}, Strings{"9"}, Strings{"9"}, false, false, {"Tray1"}},
        {"interposer",
         Records{{"9"}},
         Strings{"9"},
         Strings{"9"},
         false,
         true,
         {"TrayInterposer", "Tray1", "TrayInterposer", "TrayInterposer"}},
        {"unknown codes and names are not codes",
         Records{{"6"}, {"7"}, {}, {"13"}, {"Tray2"}},
         {},
         {},
         false,
         false,
         {"Tray1", "Tray6"}},
        {"prefix Tray1 twice",
         Records{{"2"}},
         Strings{"1"},
         {},
         false,
         false,
         {"Tray1", "Tray1", "Tray2"}},
    };
    // A Tray1 from the prefix does not stand in for the one the records should give: prefix "1"
    // with record "2" yields Tray1, Tray1, Tray2. A record {"Tray2"} yields nothing, because the
    // lookup goes by code and not by option key.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        std::vector<Entry> out;
        IOTOptionUpdater::getInputSlotArray(
            out, c.records ? &*c.records : nullptr, c.prefix ? &*c.prefix : nullptr,
            c.suffix ? &*c.suffix : nullptr, c.isInputSlot, c.interposer);
        EXPECT_EQ(keys(out), c.expected);
        if (!c.isInputSlot) {  // the short form is the input-slot flag false
            std::vector<Entry> shortForm;
            // In this form the fifth argument is the interposer flag, while in the long form that
            // place holds the input-slot flag. Both are bool, so a long call that loses its last
            // argument still compiles but means something else.
            IOTOptionUpdater::getInputSlotArray(shortForm, c.records ? &*c.records : nullptr,
                                                c.prefix ? &*c.prefix : nullptr,
                                                c.suffix ? &*c.suffix : nullptr, c.interposer);
            EXPECT_EQ(shortForm, out);
        }
    }
    // Labels do not depend on the flag; entries are appended to what is there.
    std::vector<Entry> out{{"earlier", "Earlier"}};
    // The prefix keeps its own order, and Tray1 follows it even when there are no records at all.
    const Strings prefix{"0", "5"};
    IOTOptionUpdater::getInputSlotArray(out, nullptr, &prefix, nullptr, true, false);
    EXPECT_EQ(out, (std::vector<Entry>{{"earlier", "Earlier"},
                                       {"自動選択", "AutoSelect"},
                                       {"手差しトレイ", "Manual"},
                                       {"トレイ1", "Tray1"}}));
}

}  // namespace
