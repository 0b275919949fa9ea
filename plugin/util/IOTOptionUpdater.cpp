/*
 * Turns device codes and capability flags into pop-up lists and applies them to print-option
 * controls. Tray and slot lists are built by looking codes up in a table made for the call, so
 * their order comes from the records and code lists, not from the table. Finishing choices take
 * another path: a getter fills two parallel lists, capability keys and option values, and
 * updatePopupButtonComponent matches them by index against the device and removes the values of
 * unsupported groups. The tray and slot builders append to the caller's array, while the finishing
 * getters replace what their lists held.
 */
#include "plugin/util/IOTOptionUpdater.h"

#include <algorithm>

namespace {

using PopupEntry = IOTOptionUpdater::PopupEntry;
using GroupList = IOTOptionUpdater::GroupList;

// The code becomes the map key; label and key become the PopupEntry in that order.
// isDocumentfinishing and convertArrayToDict read the key at index 1, so the order must hold.
struct TrayRow {
    const char* code;
    const char* label;
    const char* key;
};

// Output trays, by the device's tray code.
constexpr TrayRow kOutputTrays[] = {
    {"2", "自動選択", "Auto"},
    {"5", "Top Tray", "Toptray"},
    {"6", "スタッカートレイ", "Stackertray"},
    {"8", "スタッカートレイ2", "Stackertray2"},
    {"9", "スタッカートレイ(自動切替え)", "Autochange"},
    {"12", "外部フィニッシャー", "Documentfinishing"},
    {"13", "スタッカー排出トレイ", "Stackertoptray"},
    {"14", "フィニッシャートレイ", "Q8finishertray"},
    {"15", "フィニッシャー排出トレイ", "Q8finishertoptray"},
    {"16", "スタッカー排出トレイ2", "Stackertoptray2"},
    {"26", "バイパストランスポート", "BypassTransport"},
    {"24", "BIN", "Bin"},
    {"25", "PDL設定に従う", "Pdl"},
};

// The device's destination type to the tray code it shows as. "2" (auto) leads every list and
// "9" (auto change between the stackers) is added by rule; "5", "24" and "25" have no
// destination type.
constexpr std::pair<const char*, const char*> kDestinationTypes[] = {
    {"9", "6"},  {"10", "8"}, {"16", "12"}, {"4", "13"},
    {"6", "14"}, {"3", "15"}, {"5", "16"},  {"17", "26"},
};
// These two are destination types, while the two constants after them are tray codes. The same
// text differs in meaning: type "9" maps to tray "6", but tray "9" is the "Autochange" entry.
constexpr const char* kFirstStackerType = "9";
constexpr const char* kSecondStackerType = "10";
constexpr const char* kAutoTray = "2";
constexpr const char* kAutoChangeTray = "9";

// Keeps the capability keys and the values they govern side by side in the table literals, so that
// fill can give both the same index.
struct Group {
    std::vector<std::string> keys;
    std::vector<std::string> options;
};

// Both lists are emptied first because group i of one must answer to group i of the other;
// leftovers in either would shift the pairing.
void fill(const std::vector<Group>& table, GroupList& keyDevices, GroupList& keyOptions) {
    keyDevices.clear();
    keyOptions.clear();
    for (const auto& g : table) {
        keyDevices.push_back(g.keys);
        keyOptions.push_back(g.options);
    }
}

// A missing key and a key with another value, such as "True" or "1", both count as absent.
bool isPresent(const IOTOptionUpdater::CapabilityDictionary& dict, const std::string& key) {
    auto it = dict.find(key);
    return it != dict.end() && it->second == "true";
}

bool hasSingleCapability(const IOTOptionUpdater::CapabilityDictionary* dict, const char* key) {
    return dict && !dict->empty() && isPresent(*dict, key);
}

// A code the table lacks adds nothing, and a code asked for twice is added twice; no duplicates
// are filtered here.
void appendFrom(const IOTOptionUpdater::TrayTable& table, const std::string& code,
                std::vector<PopupEntry>& out) {
    auto it = table.find(code);
    if (it != table.end()) out.push_back(it->second);
}

}  // namespace

// ---- Output trays.

void IOTOptionUpdater::getOutputTrayDict(TrayTable& dict) {
    for (const auto& row : kOutputTrays)
        dict.insert_or_assign(row.code, PopupEntry{row.label, row.key});
}

void IOTOptionUpdater::getDstTypeMap(std::map<std::string, std::string>& dict) {
    for (const auto& [type, tray] : kDestinationTypes) dict.insert_or_assign(type, tray);
}

void IOTOptionUpdater::getOutputTrayArray(std::vector<PopupEntry>& array,
                                          const std::vector<Record>* input) {
    TrayTable trays;
    std::map<std::string, std::string> types;
    getOutputTrayDict(trays);
    getDstTypeMap(types);

    // Added before the null check, so a call without records still yields the automatic choice.
    appendFrom(trays, kAutoTray, array);
    if (!input) return;
    // Records of types "9", "10", "4" give trays "2", "6", "8", "9", "13": Auto, Stackertray,
    // Stackertray2, Autochange, Stackertoptray. With just "10" and then "9", the flag is still
    // false when "10" comes, and Autochange is left out.
    bool firstStackerSeen = false;
    for (const Record& record : *input) {
        // front() on an empty record would be undefined, so such a record is passed over.
        if (record.empty()) continue;
        const std::string& type = record.front();
        auto mapped = types.find(type);
        if (mapped == types.end()) continue;
        appendFrom(trays, mapped->second, array);
        // Switching between the two stackers is offered once both are there, the first
        // before the second.
        if (type == kFirstStackerType)
            firstStackerSeen = true;
        else if (type == kSecondStackerType && firstStackerSeen)
            appendFrom(trays, kAutoChangeTray, array);
    }
}

bool IOTOptionUpdater::isDocumentfinishing(const std::vector<PopupEntry>* array) {
    if (!array) return false;
    return std::any_of(array->begin(), array->end(), [](const PopupEntry& e) {
        return e.size() > 1 && e[1] == "Documentfinishing";
    });
}

// ---- Finishing.

void IOTOptionUpdater::getStapleOptionsWithKeyDevices(GroupList& keyDevices,
                                                      GroupList& keyOptions) {
    // Keys within a group are alternatives: "singleTop" alone keeps all five corner values, even
    // without "singleBottom".
    fill({{{"singleTop", "singleBottom"},
           {"TopLeftCorner", "TopRightCorner", "BottomLeftCorner", "BottomRightCorner",
            "MixSizeCorner"}},
          {{"doubleStitch"}, {"TopEdge", "BottomEdge", "LeftEdge", "RightEdge", "MixSizeEdge"}},
          {{"saddleFoldStaple"}, {"SaddleInside", "SaddleOutside", "Saddle"}},
          {{"singleStitch"}, {"TopCenter", "BottomCenter", "LeftCenter", "RightCenter"}},
          {{"quadStitch"}, {"TopEdge4", "BottomEdge4", "LeftEdge4", "RightEdge4"}}},
         keyDevices, keyOptions);
}

void IOTOptionUpdater::getPunchOptionsWithKeyDevices(GroupList& keyDevices, GroupList& keyOptions) {
    fill({{{"doublePunch", "usDoublePunch"},
           {"LeftHoles2", "RightHoles2", "TopHoles2", "BottomHoles2", "MixSizeHoles2"}},
          {{"triplePunch"},
           {"LeftHoles3", "RightHoles3", "TopHoles3", "BottomHoles3", "MixSizeHoles3"}},
          {{"quadPunch"},
           {"LeftHoles4", "RightHoles4", "TopHoles4", "BottomHoles4", "MixSizeHoles4"}},
          {{"a4CoilPunch", "letterPunch", "isoCoilPunch", "ansiCoilPunch"},
           {"LeftHolesMulti", "RightHolesMulti", "TopHolesMulti", "BottomHolesMulti"}}},
         keyDevices, keyOptions);
}

void IOTOptionUpdater::getFoldOptionsWithKeyDevices(GroupList& keyDevices, GroupList& keyOptions) {
    // The Z-fold group holds the empty value too: it goes with the group when the device
    // cannot Z-fold.
    fill({{{"saddleFoldNoStaple"}, {"BifoldInside", "BifoldOutside", "Bifold"}},
          {{"zFold"}, {"ZfoldRightBind", "ZfoldLeftBind", "MixSizeZfold", ""}},
          {{"triFoldC"}, {"C_TrifoldInside", "C_TrifoldOutside"}},
          {{"triFoldZ"}, {"Z_TrifoldInside", "Z_TrifoldOutside"}}},
         keyDevices, keyOptions);
}

// One capability governs all ten fold values together, so they stay or go as a block; "Custom"
// depends on its own key.
void IOTOptionUpdater::getCreaseModeOptionsWithKeyDevices(GroupList& keyDevices,
                                                          GroupList& keyOptions) {
    // "ZFold..." with a capital F: values of the crease mode, not of the fold option.
    fill({{{"creaserFoldAbility"},
           {"SaddleFold", "CTriFold", "ZTriFold", "ZFoldRightBind", "ZFoldLeftBind",
            "DoubleGateFold", "ParallelFold", "3LineAccordionFold", "4LineAccordionFold",
            "5LineAccordionFold"}},
          {{"specifiedPositionCreaseAbility"}, {"Custom"}}},
         keyDevices, keyOptions);
}

// ---- Capability tests.

bool IOTOptionUpdater::isEnableWithDict(const CapabilityDictionary* deviceDict,
                                        const std::vector<std::string>* keyArray) {
    // The null test on keyArray matters to updatePopupButtonComponent, which passes null for a
    // group beyond the end of the key list and counts on false.
    if (!deviceDict || deviceDict->empty() || !keyArray || keyArray->empty()) return false;
    return std::any_of(keyArray->begin(), keyArray->end(),
                       [&](const std::string& key) { return isPresent(*deviceDict, key); });
}

// Tests the same key that governs the saddle group of the staple table, so the answer agrees with
// whether those values survive in the pop-up.
bool IOTOptionUpdater::hasStapleForTCBMWithDevice(const CapabilityDictionary* deviceDict) {
    return hasSingleCapability(deviceDict, "saddleFoldStaple");
}

bool IOTOptionUpdater::isFoldForTCBM(const CapabilityDictionary* deviceDict) {
    return hasSingleCapability(deviceDict, "saddleFoldNoStaple");
}

// ---- Controls.

bool IOTOptionUpdater::updatePopupButtonComponent(PPSPUI* control,
                                                  const CapabilityDictionary* deviceDict,
                                                  const GroupList* keyDevices,
                                                  const GroupList* keyOptions) {
    if (!control) return false;
    if (!deviceDict || !keyDevices || !keyOptions) {
        control->setHidden(true);
        return false;
    }
    // Values are gathered over all groups and removed in one call, so the control's value is saved
    // and restored once. With only "doubleStitch" present, the staple table puts 5 + 3 + 4 + 4 =
    // 16 values here and the five edge values stay.
    std::vector<std::string> removal;
    bool anySupported = false;
    const std::size_t groups = std::max(keyDevices->size(), keyOptions->size());
    for (std::size_t i = 0; i < groups; ++i) {
        const std::vector<std::string>* keys = i < keyDevices->size() ? &(*keyDevices)[i] : nullptr;
        if (isEnableWithDict(deviceDict, keys)) {
            anySupported = true;
        } else if (i < keyOptions->size()) {
            const auto& options = (*keyOptions)[i];
            // Removal goes by value, not by group: a value listed in both a supported and an
            // unsupported group would be taken out, so groups in one table must not share values.
            removal.insert(removal.end(), options.begin(), options.end());
        }
    }
    if (!anySupported) {
        control->setHidden(true);
        return false;
    }
    // An earlier call for another configuration may have hidden the control, so it has to be shown
    // again explicitly.
    control->setHidden(false);
    // When every group is supported the list is empty, and the overload returns without touching
    // the control.
    updatePopupButtonComponent(control, &removal);
    return true;
}

void IOTOptionUpdater::updatePopupButtonComponent(PPSPUI* control,
                                                  const std::vector<std::string>* removeItems) {
    if (!control || !removeItems || removeItems->empty()) return;
    // Read before the removal, since taking entries out can change what the control has selected.
    const std::optional<std::string> value = control->getStringValue();
    control->removePopupButtonArray(*removeItems);
    // The value is set again even when it was among the removed ones: what the control shows
    // then is the host's affair.
    if (!value)
        control->setDefault();
    else
        control->setStringValue(*value);
}

// Turns the pairs round: the entry "トレイ1", "Tray1" is stored under "Tray1" with "トレイ1" as its
// value. Elements of another shape are skipped without failing the whole conversion.
std::optional<std::map<std::string, std::string>> IOTOptionUpdater::convertArrayToDict(
    const kit::NSArray* array) {
    if (!array) return std::nullopt;
    std::map<std::string, std::string> dict;
    for (const auto& element : *array) {
        const kit::NSArray* pair = element.array();
        if (!pair || pair->size() != 2) continue;
        const std::string* label = (*pair)[0].string();
        const std::string* key = (*pair)[1].string();
        if (!label || !key) continue;
        dict.insert_or_assign(*key, *label);
    }
    // A list without one usable pair gives an empty map, which callers can tell from the nullopt
    // of a missing list.
    return dict;
}

std::optional<std::map<std::string, std::string>> IOTOptionUpdater::convertArrayToDict(
    const std::vector<PopupEntry>* array) {
    if (!array) return std::nullopt;
    std::map<std::string, std::string> dict;
    // Exactly two parts are required here, whereas isDocumentfinishing also accepts longer
    // entries.
    for (const auto& entry : *array)
        if (entry.size() == 2) dict.insert_or_assign(entry[1], entry[0]);
    return dict;
}

// ---- Input slots.

void IOTOptionUpdater::getInputSlotDict(TrayTable& dict, bool isInputSlot, bool hasTrayInterposer) {
    // The codes are the device's tray numbers, not the digits of the tray names.
    const TrayRow rows[] = {
        {"0", "自動選択", isInputSlot ? "AutoSelect" : "TrayAuto"},
        {"5", "手差しトレイ", isInputSlot ? "Manual" : "TrayMSI"},
        {"1", "トレイ1", "Tray1"},
        {"2", "トレイ2", "Tray2"},
        {"3", "トレイ3", "Tray3"},
        {"4", "トレイ4", "Tray4"},
        {"7", "トレイ6", "Tray6"},
        {"8", "トレイ7", "Tray7"},
        {"11", "トレイ8", "Tray8"},
        {"12", "トレイ9", "Tray9"},
        {"14", "トレイA1_1", "TrayA1_1"},
        {"15", "トレイA1_2", "TrayA1_2"},
        {"16", "トレイA2_1", "TrayA2_1"},
        {"17", "トレイA2_2", "TrayA2_2"},
        {"20", "ジョブ設定を使用", "TrayJobSameTray"},
        {"25", "メディア", "TrayStk"},
        {"27", "システム設定に従う", "TraySystemSetting"},
    };
    for (const auto& row : rows) dict.insert_or_assign(row.code, PopupEntry{row.label, row.key});
    // Without this entry, a "9" in the records or code lists finds nothing in the table and is
    // dropped by appendFrom.
    if (hasTrayInterposer)
        dict.insert_or_assign("9", PopupEntry{"インターポーザー", "TrayInterposer"});
}

void IOTOptionUpdater::getInputSlotArray(std::vector<PopupEntry>& array,
                                         const std::vector<Record>* input,
                                         const std::vector<std::string>* preKey,
                                         const std::vector<std::string>* suffKey, bool isInputSlot,
                                         bool hasTrayInterposer) {
    TrayTable table;
    getInputSlotDict(table, isInputSlot, hasTrayInterposer);

    if (preKey)
        for (const auto& code : *preKey) appendFrom(table, code, array);
    // Tray 1 is in every list: where the device's records lack it, right after the prefix.
    const bool recordsHaveTray1 =
        input && std::any_of(input->begin(), input->end(),
                             [](const Record& r) { return !r.empty() && r.front() == "1"; });
    // Only the records are searched for "1", not the prefix or suffix. With prefix "0", records
    // "2" and "3" and suffix "27", the list runs automatic, Tray1, Tray2, Tray3,
    // TraySystemSetting.
    if (!recordsHaveTray1) appendFrom(table, "1", array);
    if (input)
        for (const Record& record : *input)
            if (!record.empty()) appendFrom(table, record.front(), array);
    if (suffKey)
        for (const auto& code : *suffKey) appendFrom(table, code, array);
}

void IOTOptionUpdater::getInputSlotArray(std::vector<PopupEntry>& array,
                                         const std::vector<Record>* input,
                                         const std::vector<std::string>* preKey,
                                         const std::vector<std::string>* suffKey,
                                         bool hasTrayInterposer) {
    // The false flag gives codes "0" and "5" the keys "TrayAuto" and "TrayMSI" instead of
    // "AutoSelect" and "Manual".
    getInputSlotArray(array, input, preKey, suffKey, false, hasTrayInterposer);
}

void IOTOptionUpdater::updateInputSlotPPSPUI(PPSPUI* control,
                                             const std::vector<PopupEntry>* array) {
    if (!control || !array) return;
    // Must be read before the new list is loaded, which may change the selection.
    const std::optional<std::string> value = control->getStringValue();
    control->setPopupButtonArray(*array);
    // The print option takes precedence: on true the function ends here, so the earlier value
    // cannot overwrite it.
    if (control->updateWithPrintOption()) return;
    if (!value)
        control->setDefault();
    else
        control->setStringValue(*value);
}
