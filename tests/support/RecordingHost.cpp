#include "tests/support/RecordingHost.h"

namespace colorpane_test {

std::vector<std::string> RecordingHost::keysSet() const {
    std::vector<std::string> keys;
    for (const Call& call : calls) {
        if (call.kind == Call::Set) {
            keys.push_back(call.key);
        }
    }
    return keys;
}

std::vector<std::string> RecordingHost::valuesSetFor(const std::string& key) const {
    std::vector<std::string> written;
    for (const Call& call : calls) {
        if (call.kind == Call::Set && call.key == key && call.value) {
            written.push_back(*call.value);
        }
    }
    return written;
}

bool RecordingHost::anySet() const {
    return !keysSet().empty();
}

void RecordingHost::buildPaneUi(PanePlugInInterface* pane, kit::NSBundle* bundle) {
    ++buildPaneUiCount;
    builtPane = pane;
    builtBundle = bundle;
    if (onBuildPaneUi) {
        onBuildPaneUi(pane, bundle);
    }
}

std::optional<std::vector<PPSPUI*>> RecordingHost::getPPSPUIControls(kit::NSView* view) {
    ++getPPSPUIControlsCount;
    controlsView = view;
    return controls;
}

std::optional<std::string> RecordingHost::getUIFilePath() {
    ++getUIFilePathCount;
    return uiFilePath;
}

std::optional<std::string> RecordingHost::getStringValueFromKey(const std::string& key) {
    std::optional<std::string> answer;
    if (auto it = values.find(key); it != values.end()) {
        answer = it->second;
    }
    calls.push_back({Call::Get, key, answer});
    return answer;
}

void RecordingHost::setStringValue(const std::string& value, const std::string& key) {
    calls.push_back({Call::Set, key, value});
    values[key] = value;
    if (onSet) {
        onSet(value, key);
    }
}

std::optional<std::string> RecordingHost::isPOD() {
    ++isPODCount;
    return pod;
}

std::optional<std::string> RecordingHost::destinationAddress() {
    ++destinationAddressCount;
    return destination;
}

std::optional<ListRows> RecordingHost::getCMYKInputProfileFileList(std::int32_t kind) {
    cmykInputListRequests.push_back(kind);
    if (auto it = cmykInputLists.find(kind); it != cmykInputLists.end()) {
        return it->second;
    }
    return std::nullopt;
}

std::optional<ListRows> RecordingHost::getOutputProfileFileList(std::int32_t kind) {
    outputListRequests.push_back(kind);
    if (auto it = outputLists.find(kind); it != outputLists.end()) {
        return it->second;
    }
    return std::nullopt;
}

std::optional<ListRows> RecordingHost::getDeviceLinkFileList() {
    ++deviceLinkListCount;
    return deviceLinkList;
}

std::optional<ListRows> RecordingHost::getRGBInputProfileFileList() {
    ++rgbInputListCount;
    return rgbInputList;
}

std::optional<ListRows> RecordingHost::getUserTrcProfileList() {
    ++userTrcListCount;
    return userTrcList;
}

std::optional<ListRows> RecordingHost::getDensityAdjustProfileList() {
    ++densityAdjustListCount;
    return densityAdjustList;
}

std::optional<ListRows> RecordingHost::getCmsSpotGetAllListData() {
    ++spotListCount;
    return spotList;
}

}  // namespace colorpane_test
