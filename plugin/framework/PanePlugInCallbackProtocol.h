#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "kit/foundation/NSBundle.h"
#include "kit/foundation/NSObject.h"

namespace kit {
class NSView;
}

namespace ComNORVESTAX4MORAV1ProductionPress_Plugin {

class PPSPUI;
class PanePlugInInterface;

// A list row, read by position: 0 name, 1 comment, 2 time stamp, 3 calibration type. A short
// row simply lacks the positions it does not have.
using ListRow = std::vector<std::string>;
using ListRows = std::vector<ListRow>;

// The host callback object: reads and writes option values and supplies the printer's lists.
// A list answered as nothing means "no list" (callers keep what they had).
class PanePlugInCallbackProtocol : public kit::NSObject {
  public:
    // Once, after the pane's nib has loaded; the host completes the pane's controls.
    virtual void buildPaneUi(PanePlugInInterface* pane, kit::NSBundle* bundle) = 0;
    // The print-option controls under a view, or nothing.
    virtual std::optional<std::vector<PPSPUI*>> getPPSPUIControls(kit::NSView* view) = 0;
    // The control descriptions' path, or nothing (then the bundle resource "UI" of type "plist").
    virtual std::optional<std::string> getUIFilePath() = 0;

    virtual std::optional<std::string> getStringValueFromKey(const std::string& key) = 0;
    virtual void setStringValue(const std::string& value, const std::string& key) = 0;

    // Only "DOM" is told apart.
    virtual std::optional<std::string> isPOD() = 0;
    // Nothing: no list is fetched.
    virtual std::optional<std::string> destinationAddress() = 0;

    // 0: measurement list, 1: ICC list.
    virtual std::optional<ListRows> getCMYKInputProfileFileList(std::int32_t kind) = 0;
    virtual std::optional<ListRows> getOutputProfileFileList(std::int32_t kind) = 0;

    virtual std::optional<ListRows> getDeviceLinkFileList() = 0;
    virtual std::optional<ListRows> getRGBInputProfileFileList() = 0;
    virtual std::optional<ListRows> getUserTrcProfileList() = 0;
    virtual std::optional<ListRows> getDensityAdjustProfileList() = 0;

    // Spot colour rows of ten positions, or nothing.
    virtual std::optional<ListRows> getCmsSpotGetAllListData() = 0;
};

}  // namespace ComNORVESTAX4MORAV1ProductionPress_Plugin
