#pragma once

#include <map>
#include <optional>
#include <string>
#include <vector>

#include "kit/appkit/AppKitTypes.h"
#include "kit/appkit/NSWindowController.h"
#include "kit/foundation/NSBundle.h"
#include "kit/foundation/NSNotificationCenter.h"
#include "kit/foundation/PropertyList.h"
#include "plugin/framework/ControlDescriptionsFile.h"
#include "plugin/framework/PanePlugInCallbackProtocol.h"
#include "plugin/framework/PanePlugInInterface.h"

namespace kit {
class NSButton;
}

namespace ComNORVESTAX4MORAV1ProductionPress_Plugin {

class PPSPUI;

// The dialog of the four CMYK conversion options. Its controls change the print options
// directly while it is open; OK keeps the changes, Cancel puts every option back to the value
// it had when the dialog was opened and announces each option it put back, so that everyone
// who follows those options sees the restored state.
class CMYKWindowController : public kit::NSWindowController {
  public:
    static constexpr const char* kNibName = "CMYKWindow";

    CMYKWindowController();
    // Removes the dialog's notification registrations before anything else goes.
    ~CMYKWindowController() override;

    // Loads the nib "CMYKWindow" with the dialog as owner, keeps the bundle and the host
    // callback object (a null argument keeps the earlier one), binds the four controls and
    // saves their values. Answers the dialog. `descriptions` are the control descriptions the
    // pane has already read from the same file (the host's, else the bundle's UI.plist): the
    // dialog takes its four from them rather than reading the file again; without them it
    // reads the file itself.
    CMYKWindowController* initWithBundle(kit::NSBundle* bundle,
                                         PanePlugInCallbackProtocol* callback,
                                         const kit::NSDictionary* descriptions = nullptr);

    // The four controls under their main keywords.
    const PPSPUIList& getListPPSPUI() const { return _ppspuiList; }

    // Saves the values, then runs the dialog application-modal. Answers the tag of the button
    // that closed it; without a window, 0 (as Cancel), and nothing is shown.
    kit::NSInteger runModal(kit::NSObject* sender);
    // Action of OK and Cancel (tag 0 is Cancel: the saved values are put back first).
    void stopModal(kit::NSObject* sender);

    // The K reset options only make sense while K is preserved and no quick profile is made;
    // on "CmykQuickProfileGeneration" and "CmykKPreservation".
    void changeCMYKParam(const kit::NSNotification& notification);

    void doBackup();
    void doBackupPPSPUI(PPSPUI* ppspui);
    void doRestore();
    void doRestorePPSPUI(PPSPUI* ppspui, std::vector<std::string>& notificationNames);

    // The first control (or child, depth first) with the main keyword, or nothing.
    PPSPUI* findPPSPUI(const std::string& mainKeyword) const;
    PPSPUI* findPPSPUI(const std::string& mainKeyword, PPSPUI* ppspui) const;

    // The saved values, main keyword to value.
    const std::map<std::string, std::string>& backupSettings() const { return _backupSettings; }

    const kit::NibConnections& nibConnections() const override;
    // The dialog's nib has nothing to wire once loaded.
    void awakeFromNib() override {}

  protected:
    void initializeUI(const kit::NSDictionary* descriptions = nullptr);

    kit::NSButton* _cmykOk = nullptr;
    kit::NSButton* _cmykCancel = nullptr;
    PPSPUI* _ppsp_CmykQuickProfileGeneration = nullptr;
    PPSPUI* _ppsp_CmykKPreservation = nullptr;
    PPSPUI* _ppsp_CmykKReset = nullptr;
    PPSPUI* _ppsp_CmykK100Reset = nullptr;
    PPSPUIList _ppspuiList;
    std::map<std::string, std::string> _backupSettings;
    // The bundle outlives every pane made from it (the host keeps it), so it is only referred
    // to.
    kit::NSBundle* _plugInBundle = nullptr;
    PanePlugInCallbackProtocol* _pluginCallbackObject = nullptr;
    // The control descriptions handed to the four controls, kept while the controls may still
    // look at them (the bundle's own are the bundle's).
    ControlDescriptions _uiDict;
};

}  // namespace ComNORVESTAX4MORAV1ProductionPress_Plugin
