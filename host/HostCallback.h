#pragma once

#include <optional>
#include <string>
#include <vector>

#include "host/HostClasses.h"
#include "host/OptionStore.h"
#include "host/PrinterDescription.h"
#include "plugin/framework/PPSPUI.h"
#include "plugin/framework/PanePlugInCallbackProtocol.h"
#include "plugin/framework/PanePlugInInterface.h"

namespace ComNORVESTAX4MORAV1ProductionPress_Plugin {
class PPSPUIControl;
}

namespace host {

using ComNORVESTAX4MORAV1ProductionPress_Plugin::PanePlugInCallbackProtocol;
using ComNORVESTAX4MORAV1ProductionPress_Plugin::PanePlugInInterface;
using ComNORVESTAX4MORAV1ProductionPress_Plugin::PPSPUI;
using ComNORVESTAX4MORAV1ProductionPress_Plugin::PPSPUIControl;

// The print-option controls under a view (the view itself not included), depth first, every
// page of a tab view included; a control's children come right after it.
std::vector<PPSPUI*> printOptionControlsUnder(kit::NSView* view);

// The host callback object: option values through an option store, the printer's lists and
// answers from a printer description. Neither is owned; both must outlive the pane.
class HostCallback : public PanePlugInCallbackProtocol {
  public:
    HostCallback(OptionStore& store, const PrinterDescription& printer);

    OptionStore& store() const { return _store; }
    const PrinterDescription& printer() const { return _printer; }
    // The pane handed to buildPaneUi, and the root views of its controls; nothing before.
    PanePlugInInterface* builtPane() const { return _builtPane; }
    const std::vector<kit::NSView*>& builtRootViews() const { return _rootViews; }
    int buildCount() const { return _buildCount; }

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

  private:
    void complete(PPSPUIControl* control, const std::string& listKey);

    OptionStore& _store;
    const PrinterDescription& _printer;
    PanePlugInInterface* _builtPane = nullptr;
    std::vector<kit::NSView*> _rootViews;
    int _buildCount = 0;
};

}  // namespace host
