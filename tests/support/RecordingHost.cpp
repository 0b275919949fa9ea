/*
 * Stands in for the host and its option controls in tests, answering from fields the test fills
 * and recording what it is asked. Pane code reaches options through the host, which logs each
 * access in `calls`; controls bound to a host read and write the same `values` map directly,
 * without a log entry. Building the pane's interface binds its controls, and binding passes down
 * to their children. The simulated user actions change a value and announce it through the default
 * notification center.
 */
#include "tests/support/RecordingHost.h"

#include <memory>

#include "kit/appkit/NibClassRegistry.h"
#include "kit/foundation/NSNotificationCenter.h"

namespace colorpane_test {

// A key written twice appears twice.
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

bool RecordingHost::anySet() const { return !keysSet().empty(); }

// The controls are bound before the callback runs, so the callback already finds them showing the
// host's values. A null pane is recorded and counted but binds nothing.
void RecordingHost::buildPaneUi(PanePlugInInterface* pane, kit::NSBundle* bundle) {
    ++buildPaneUiCount;
    builtPane = pane;
    builtBundle = bundle;
    if (bindOnBuild && pane != nullptr) {
        if (const PPSPUIList* list = pane->getListPPSPUI()) {
            bindControls(*list);
        }
    }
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
    // An absent key is logged with no value, while an option set to "" is logged and answered as
    // an empty string.
    if (auto it = values.find(key); it != values.end()) {
        answer = it->second;
    }
    calls.push_back({Call::Get, key, answer});
    return answer;
}

void RecordingHost::setStringValue(const std::string& value, const std::string& key) {
    // Logged before `onSet` runs, so if that callback sets further options, their entries follow
    // this one.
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
    // The request is noted before the lookup, so a kind that has no list leaves a trace too.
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

void RecordingHost::bindControls(const PPSPUIList& list) {
    for (const auto& [key, control] : list) {
        if (auto* recording = dynamic_cast<RecordingPPSPUI*>(control)) {
            // The keyword has to be in place before binding, since bindToHost stores a value the
            // control already holds under that keyword. A control's own keyword wins over the
            // list's key.
            if (recording->mainKeyword().empty()) {
                recording->setMainKeyword(key);
            }
            recording->bindToHost(this);
        }
    }
}

// --- RecordingPPSPUI.

void RecordingPPSPUI::registerWithNibLoader() {
    kit::NibClassRegistry::shared().registerClass<RecordingPPSPUI>(kClassName);
}

RecordingPPSPUI::RecordingPPSPUI(kit::NSRect frame) { setFrame(frame); }

// Rebuilds the control from a description, recursing for its children. Children from an earlier
// description go in any case, even when the new one is null; the keyword stays as it was unless
// the new description has one that is a string.
void RecordingPPSPUI::setControlDictionary(const kit::PropertyList* desc,
                                           kit::NSBundle* pluginBundle) {
    ++setControlDictionaryCount;
    description = desc != nullptr ? std::optional<kit::PropertyList>(*desc) : std::nullopt;
    descriptionBundle = pluginBundle;
    // The children belong to the view as subviews, and `_children` merely points to them. The
    // pointers must not be used once removed, so the list is emptied straight afterwards.
    for (RecordingPPSPUI* old : _children) {
        old->removeFromSuperview();
    }
    _children.clear();
    if (desc == nullptr) {
        return;
    }
    if (const kit::PropertyList* keyword = desc->objectForKey("MainKeyword")) {
        if (const std::string* text = keyword->string()) {
            _keyword = *text;
        }
    }
    const kit::PropertyList* children = desc->objectForKey("Children");
    if (children == nullptr || children->array() == nullptr) {
        return;
    }
    for (const kit::PropertyList& childDescription : *children->array()) {
        const kit::PropertyList* keyword = childDescription.objectForKey("MainKeyword");
        // An entry without a string keyword is skipped along with everything under its own
        // "Children".
        if (keyword == nullptr || keyword->string() == nullptr) {
            continue;
        }
        auto child = std::make_unique<RecordingPPSPUI>();
        // The child reads its description while still unbound, which gives it its keyword and its
        // own children; bindToHost then reaches that whole branch. addSubview takes ownership, and
        // the pointer it returns is what is kept.
        child->setControlDictionary(&childDescription, pluginBundle);
        child->bindToHost(_host);
        _children.push_back(static_cast<RecordingPPSPUI*>(addSubview(std::move(child))));
    }
}

void RecordingPPSPUI::updateControl() { ++updateControlCount; }

std::string RecordingPPSPUI::mainKeyword() const { return _keyword; }

std::vector<PPSPUI*> RecordingPPSPUI::childControls() const {
    return std::vector<PPSPUI*>(_children.begin(), _children.end());
}

std::vector<RecordingPPSPUI*> RecordingPPSPUI::children() const { return _children; }

// Looks among the direct children, not deeper, and gives the first match or null.
RecordingPPSPUI* RecordingPPSPUI::child(const std::string& mainKeyword) const {
    for (RecordingPPSPUI* c : _children) {
        if (c->mainKeyword() == mainKeyword) {
            return c;
        }
    }
    return nullptr;
}

// Once bound, the host's map alone decides: an option absent there answers nothing, even if the
// control still holds a value of its own.
std::optional<std::string> RecordingPPSPUI::getStringValue() const {
    if (_host != nullptr) {
        if (auto it = _host->values.find(_keyword); it != _host->values.end()) {
            return it->second;
        }
        return std::nullopt;
    }
    return _ownValue;
}

void RecordingPPSPUI::setStringValue(const std::string& value) {
    ++setStringValueCount;
    write(value);
}

// Writes into the host's map without going through its setStringValue, so `calls`, anySet() and
// `onSet` show nothing of values set by a control.
void RecordingPPSPUI::write(const std::string& value) {
    if (_host != nullptr) {
        _host->values[_keyword] = value;
    } else {
        _ownValue = value;
    }
}

void RecordingPPSPUI::setEnabled(bool enabled) {
    enabledCalls.push_back(enabled);
    _enabled = enabled;
}

void RecordingPPSPUI::removePopupButtonArray(const std::vector<std::string>& values) {
    removedPopupValues.push_back(values);
}

void RecordingPPSPUI::setPopupButtonArray(const std::vector<PopupEntry>& entries) {
    popupArrays.push_back(entries);
}

bool RecordingPPSPUI::updateWithPrintOption() { return updateWithPrintOptionAnswer; }

void RecordingPPSPUI::setDefault() { ++setDefaultCount; }

void RecordingPPSPUI::setToolTip(const std::string& toolTip) {
    toolTipCalls.push_back(toolTip);
    PPSPUI::setToolTip(toolTip);
}

// A control's own value is handed over when it goes from no host to one, not when it moves between
// hosts. It is also kept, so after unbinding with null the control answers with it again.
void RecordingPPSPUI::bindToHost(RecordingHost* host) {
    if (host != nullptr && _host == nullptr && _ownValue) {
        // A value set before binding becomes the option's value, as when a host adopts a
        // control that kept its value itself.
        host->values[_keyword] = *_ownValue;
    }
    _host = host;
    for (RecordingPPSPUI* c : _children) {
        c->bindToHost(host);
    }
}

bool RecordingPPSPUI::userSetsValue(const std::string& value) {
    if (!_enabled) {
        return false;
    }
    // Read before writing, to tell a real change. Choosing the present value again returns true
    // but posts nothing; setting "" on an option that had no value does post. The write comes
    // before the post so that observers read the new value.
    const std::optional<std::string> before = getStringValue();
    write(value);
    if (before != value) {
        kit::NSNotificationCenter::defaultCenter().postNotificationName(_keyword, nullptr);
    }
    return true;
}

bool RecordingPPSPUI::userPressesButton() {
    if (!_enabled) {
        return false;
    }
    kit::NSNotificationCenter::defaultCenter().postNotificationName(_keyword + "_Button", nullptr);
    return true;
}

}  // namespace colorpane_test
