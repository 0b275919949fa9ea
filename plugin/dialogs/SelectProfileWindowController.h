#pragma once

#include <cstdint>
#include <optional>
#include <string>

#include "kit/appkit/AppKitTypes.h"
#include "kit/appkit/NSTableViewDataSource.h"
#include "kit/appkit/NSWindowController.h"
#include "kit/foundation/NSBundle.h"
#include "kit/foundation/NSObject.h"
#include "plugin/framework/PanePlugInCallbackProtocol.h"

namespace kit {
class NSButton;
class NSTabView;
class NSTableColumn;
class NSTableView;
}  // namespace kit

namespace ComNORVESTAX4MORAV1ProductionPress_Plugin {

class ColorOptionsPaneController;

// The profile selection dialog: the user picks a colour profile for one profile option of the
// pane, either a measurement-based profile or an ICC profile, each kind on a page of its own.
// The pages are the items of a tab view that draws no tabs; two fake tab buttons switch them.
// Its window comes from the nib "SelectProfileWindow".
//
// The lists are fetched through the pane, which forwards to the host, and only when the user
// presses the update button. Between runs the dialog keeps its page, both lists, both buttons'
// states and both tables' selections.
//
// Calling order: construct, initializeWindow once, then any number of times runModal with the
// pane, followed, when it answered 1, by selectedTab and selectedFile.
class SelectProfileWindowController : public kit::NSWindowController,
                                      public kit::NSTableViewDataSource {
  public:
    static constexpr kit::NSInteger kOKTag = 1;
    // The label of the measurement page: which page is shown is decided by the label of the
    // tab view's selected item, so the label serves as the page's name.
    static constexpr const char* kMeasurementLabel = "Measurement";
    // Kinds answered by selectedTab and handed to the pane's list operations.
    static constexpr std::int64_t kMeasurementKind = 0;
    static constexpr std::int64_t kICCKind = 1;

    SelectProfileWindowController();
    ~SelectProfileWindowController() override;

    // Loads the nib "SelectProfileWindow" with the dialog as owner from nibBundle (the bundle
    // that holds the dialog's resources; the texts are taken from the pane's bundle on every
    // run), keeps the measurement list and the ICC list as both default and current lists, and
    // keeps the keyword of the profile-name option the dialog serves:
    // "CmykImageProfileName", "SpotColorCorrectionProfileName" or "RenderingProfileName".
    void initializeWindow(std::optional<ListRows> measurementList,
                          std::optional<ListRows> defaultICCList, const std::string& keyword,
                          const kit::NSBundle* nibBundle);

    // Keeps the pane as the dialog's callback object, takes the pane's bundle for the texts,
    // sets the localised titles and runs the window application-modal; answers the tag of the
    // button that closed it (1 for OK). Neither fetches nor resets the page, the lists or the
    // selections. Answers 0 without showing anything when the window could not be loaded.
    kit::NSInteger runModal(ColorOptionsPaneController* pane);

    // The kind chosen at the last OK: 0 measurement, 1 ICC; 0 before any OK.
    std::int64_t selectedTab() const { return _selectedTabIndex; }
    // The name chosen at the last OK; nothing before any OK.
    const std::optional<std::string>& selectedFile() const { return _selectedFileName; }

    // Action of both fake tab buttons.
    void clickedFakeTabButton(kit::NSObject* sender);
    // Action of the update button: fetches the list of the page shown through the pane.
    void updateFileList(kit::NSObject* sender);
    // Action of OK and cancel; the sender's tag is the result. OK without a selected row on
    // the page shown shows an alert and leaves the dialog open.
    void stopModal(kit::NSObject* sender);

    // The data source of both tables.
    kit::NSInteger numberOfRowsInTableView(kit::NSTableView* tableView) override;
    kit::ObjectValue tableView(kit::NSTableView* tableView, kit::NSTableColumn* column,
                               kit::NSInteger row) override;

    // Sent by the nib loader once the outlets are connected; runs initCtrl.
    void awakeFromNib() override;
    // Once, at nib load: no tabs and no border, the measurement button on and the ICC button
    // off, the measurement page shown.
    void initCtrl();

    const kit::NibConnections& nibConnections() const override;

    // Whether the measurement page is shown (the selected item's label is "Measurement").
    bool isMeasurementPageShown() const;

    // What the dialog holds, for its owner and for tests.
    const std::string& keyword() const { return _keyword; }
    const std::optional<ListRows>& defaultMeasurementList() const {
        return _defaultMeasurementList;
    }
    const std::optional<ListRows>& currentMeasurementList() const {
        return _currentMeasurementList;
    }
    const std::optional<ListRows>& defaultICCList() const { return _defaultICCList; }
    const std::optional<ListRows>& currentICCList() const { return _currentICCList; }
    kit::NSButton* okButton() const { return _okButton; }
    kit::NSButton* cancelButton() const { return _canselButton; }
    kit::NSButton* measurementButton() const { return _measurementButton; }
    kit::NSButton* iccButton() const { return _iccButton; }
    kit::NSTabView* tabView() const { return _tabView; }
    kit::NSButton* updateButton() const { return _updateButton; }
    kit::NSTableView* measurementTableView() const { return _measurementTableView; }
    kit::NSTableView* iccTableView() const { return _iccTableView; }

  private:
    std::string localized(const std::string& key) const;
    const std::optional<ListRows>& listForTable(kit::NSTableView* tableView) const;
    kit::NSTableView* shownTableView() const;

    kit::NSButton* _okButton = nullptr;
    kit::NSButton* _canselButton = nullptr;
    kit::NSButton* _measurementButton = nullptr;
    kit::NSButton* _iccButton = nullptr;
    kit::NSTabView* _tabView = nullptr;
    kit::NSButton* _updateButton = nullptr;
    kit::NSTableView* _measurementTableView = nullptr;
    kit::NSTableView* _iccTableView = nullptr;
    kit::NSTableColumn* _tableName = nullptr;
    kit::NSTableColumn* _tableComment = nullptr;
    kit::NSTableColumn* _tableIccName = nullptr;
    kit::NSTableColumn* _tableIccComment = nullptr;
    std::string _keyword;
    // The pane that ran the dialog; set on every run.
    ColorOptionsPaneController* callbackObject = nullptr;
    std::optional<ListRows> _defaultMeasurementList;
    std::optional<ListRows> _currentMeasurementList;
    std::optional<ListRows> _defaultICCList;
    std::optional<ListRows> _currentICCList;
    std::int64_t _selectedTabIndex = kMeasurementKind;
    std::optional<std::string> _selectedFileName;
    kit::NSBundle* _plugInBundle = nullptr;
};

}  // namespace ComNORVESTAX4MORAV1ProductionPress_Plugin
