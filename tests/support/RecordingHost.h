#pragma once

#include <cstdint>
#include <functional>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "kit/appkit/NSGeometry.h"
#include "kit/foundation/PropertyList.h"
#include "plugin/framework/PPSPUI.h"
#include "plugin/framework/PanePlugInCallbackProtocol.h"
#include "plugin/framework/PanePlugInInterface.h"

namespace colorpane_test {

using ComNORVESTAX4MORAV1ProductionPress_Plugin::ListRow;
using ComNORVESTAX4MORAV1ProductionPress_Plugin::ListRows;
using ComNORVESTAX4MORAV1ProductionPress_Plugin::PanePlugInCallbackProtocol;
using ComNORVESTAX4MORAV1ProductionPress_Plugin::PanePlugInInterface;
using ComNORVESTAX4MORAV1ProductionPress_Plugin::PopupEntry;
using ComNORVESTAX4MORAV1ProductionPress_Plugin::PPSPUI;
using ComNORVESTAX4MORAV1ProductionPress_Plugin::PPSPUIList;

class RecordingHost;

// A host callback object for unit tests. Option values live in `values` (a key that is absent
// answers nothing); every read and write of an option is recorded in order; every list answers
// what the test put there (nothing by default, so "no list" is the starting point); each call of
// the other operations is counted.
class RecordingHost : public PanePlugInCallbackProtocol {
  public:
    // One recorded option access.
    struct Call {
        enum Kind { Get, Set };
        Kind kind;
        std::string key;
        // Set: the value written. Get: the value answered (nothing when the option had none).
        std::optional<std::string> value;
        bool operator==(const Call&) const = default;
    };

    // --- Option values and their accesses.
    std::map<std::string, std::string> values;
    std::vector<Call> calls;
    // The keys written, in order (a filtered view of `calls`).
    std::vector<std::string> keysSet() const;
    // The values written to one key, in order.
    std::vector<std::string> valuesSetFor(const std::string& key) const;
    // Whether any option was written.
    bool anySet() const;
    // Runs after every setStringValue (the value is already in `values`), e.g. to post the key
    // the way the host's controls announce a change.
    std::function<void(const std::string& value, const std::string& key)> onSet;

    // --- Answers the test sets.
    std::optional<std::string> uiFilePath;
    std::optional<std::string> pod;
    std::optional<std::string> destination;
    // Answer of getPPSPUIControls (any view).
    std::optional<std::vector<PPSPUI*>> controls;
    std::optional<ListRows> deviceLinkList;
    std::optional<ListRows> rgbInputList;
    std::optional<ListRows> userTrcList;
    std::optional<ListRows> densityAdjustList;
    std::optional<ListRows> spotList;
    // By kind: 0 measurement, 1 ICC. A kind that is absent answers nothing.
    std::map<std::int32_t, ListRows> cmykInputLists;
    std::map<std::int32_t, ListRows> outputLists;

    // --- Counters and what the host was handed.
    int buildPaneUiCount = 0;
    PanePlugInInterface* builtPane = nullptr;
    kit::NSBundle* builtBundle = nullptr;
    // Runs inside buildPaneUi, after it has been counted.
    std::function<void(PanePlugInInterface*, kit::NSBundle*)> onBuildPaneUi;
    int getPPSPUIControlsCount = 0;
    kit::NSView* controlsView = nullptr;
    int getUIFilePathCount = 0;
    int isPODCount = 0;
    int destinationAddressCount = 0;
    std::vector<std::int32_t> cmykInputListRequests;
    std::vector<std::int32_t> outputListRequests;
    int deviceLinkListCount = 0;
    int rgbInputListCount = 0;
    int userTrcListCount = 0;
    int densityAdjustListCount = 0;
    int spotListCount = 0;

    // --- PanePlugInCallbackProtocol.
    void buildPaneUi(PanePlugInInterface* pane, kit::NSBundle* bundle) override;
    std::optional<std::vector<PPSPUI*>> getPPSPUIControls(kit::NSView* view) override;
    std::optional<std::string> getUIFilePath() override;
    std::optional<std::string> getStringValueFromKey(const std::string& key) override;
    void setStringValue(const std::string& value, const std::string& key) override;
    std::optional<std::string> isPOD() override;
    std::optional<std::string> destinationAddress() override;
    std::optional<ListRows> getCMYKInputProfileFileList(std::int32_t kind) override;
    std::optional<ListRows> getOutputProfileFileList(std::int32_t kind) override;
    std::optional<ListRows> getDeviceLinkFileList() override;
    std::optional<ListRows> getRGBInputProfileFileList() override;
    std::optional<ListRows> getUserTrcProfileList() override;
    std::optional<ListRows> getDensityAdjustProfileList() override;
    std::optional<ListRows> getCmsSpotGetAllListData() override;

    // Binds the controls of a control list, children included, to this host the way a real
    // host's buildPaneUi does: each shows and changes its option in `values`, and a control
    // without a main keyword takes its key in the list. Only RecordingPPSPUI controls are
    // bound; others are left alone.
    void bindControls(const PPSPUIList& list);
    // Whether buildPaneUi binds the pane's control list (true, as a real host does).
    bool bindOnBuild = true;
};

// A print-option control for unit tests, registered with the nib loader under the host's class
// name so that the bundle's real nibs make these. It records what the pane asks of it, keeps
// its value in the RecordingHost it is bound to (else in itself), builds a child control for
// each dictionary with a MainKeyword under its description's "Children", and offers the two
// user actions of the host's controls.
class RecordingPPSPUI : public PPSPUI {
  public:
    static constexpr const char* kClassName = "ComNORVESTAX4MORAV1ProductionPress_PluginPPSPUI";
    // Makes the nib loader create RecordingPPSPUI for the host's class name (replacing
    // whatever was registered under it).
    static void registerWithNibLoader();

    explicit RecordingPPSPUI(kit::NSRect frame = kit::NSZeroRect);

    // --- PPSPUI.
    void setControlDictionary(const kit::PropertyList* description,
                              kit::NSBundle* pluginBundle) override;
    void updateControl() override;
    std::string mainKeyword() const override;
    std::vector<PPSPUI*> childControls() const override;
    std::optional<std::string> getStringValue() const override;
    void setStringValue(const std::string& value) override;
    void setEnabled(bool enabled) override;
    bool isEnabled() const override { return _enabled; }
    void removePopupButtonArray(const std::vector<std::string>& values) override;
    void setPopupButtonArray(const std::vector<PopupEntry>& entries) override;
    bool updateWithPrintOption() override;
    void setDefault() override;
    void setToolTip(const std::string& toolTip) override;

    // --- The test's side.
    void bindToHost(RecordingHost* host);
    RecordingHost* host() const { return _host; }
    // The keyword used when the description names none.
    void setMainKeyword(const std::string& keyword) { _keyword = keyword; }
    std::vector<RecordingPPSPUI*> children() const;
    RecordingPPSPUI* child(const std::string& mainKeyword) const;

    // What a person does: the value changes and the main keyword is posted; the button posts
    // the main keyword followed by "_Button". Nothing happens on a disabled control.
    bool userSetsValue(const std::string& value);
    bool userPressesButton();

    // --- Records.
    int setControlDictionaryCount = 0;
    // The last description handed over (a copy); nothing when none was, or it was nil.
    std::optional<kit::PropertyList> description;
    kit::NSBundle* descriptionBundle = nullptr;
    int updateControlCount = 0;
    // setEnabled calls, in order.
    std::vector<bool> enabledCalls;
    std::vector<std::string> toolTipCalls;
    std::vector<std::vector<std::string>> removedPopupValues;
    std::vector<std::vector<PopupEntry>> popupArrays;
    int setDefaultCount = 0;
    int setStringValueCount = 0;
    bool updateWithPrintOptionAnswer = true;

  private:
    void write(const std::string& value);

    std::string _keyword;
    RecordingHost* _host = nullptr;
    std::optional<std::string> _ownValue;
    bool _enabled = true;
    std::vector<RecordingPPSPUI*> _children;  // owned as subviews
};

}  // namespace colorpane_test
