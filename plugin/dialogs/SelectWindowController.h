#pragma once

#include <functional>
#include <optional>
#include <string>
#include <type_traits>

#include "kit/appkit/AppKitTypes.h"
#include "kit/appkit/NSTableViewDataSource.h"
#include "kit/appkit/NSWindowController.h"
#include "kit/foundation/NSBundle.h"
#include "kit/foundation/NSObject.h"
#include "plugin/framework/PanePlugInCallbackProtocol.h"

namespace kit {
class NSButton;
class NSTableColumn;
class NSTableView;
}  // namespace kit

namespace ComNORVESTAX4MORAV1ProductionPress_Plugin {

// The list selection dialog: shows a list of named files for one print option, fetches the
// current list from its list source when the user presses the update button, and answers the
// name of the row the user picked. Its window comes from the nib "SelectWindow".
//
// The dialog knows nothing of what its list means: the owner binds it once to a list source
// (an object and one of its operations that answers the whole list) and stores the name it
// answers. The list and the table's selection survive from one run to the next.
//
// Calling order: construct, initializeWindow once, then any number of times runModal followed,
// when it answered 1, by selectedFile.
class SelectWindowController : public kit::NSWindowController, public kit::NSTableViewDataSource {
  public:
    // The list source's operation, bound to its object: no argument, the whole list or nothing.
    using ListSource = std::function<std::optional<ListRows>()>;

    // The tag of the OK button; runModal answers it after a confirmed choice.
    static constexpr kit::NSInteger kOKTag = 1;
    // Part of the first element's text that turns a set-up list into a calibration display
    // type (the list itself is then replaced by an empty one).
    static constexpr const char* kCalibrationTypeMarker = "_CalibrationType";

    SelectWindowController();
    ~SelectWindowController() override;

    // Loads the nib "SelectWindow" from the bundle with the dialog as owner, detects a
    // calibration display type (the first element's text holds kCalibrationTypeMarker; a row of
    // one position reads as that text, a longer one as "(a, b, ...)"), keeps the list as both
    // the default and the current list, and
    // keeps the bundle, the source object and its operation (none of them owned). A null
    // source object or an empty operation makes every fetch answer nothing (an empty table).
    void initializeWindow(std::optional<ListRows> list, kit::NSBundle* plugInBundle,
                          kit::NSObject* callbackObject, ListSource callbackSelector);
    // The same with the operation named as a member function of the source object's class,
    // such as &PanePlugInCallbackProtocol::getDeviceLinkFileList.
    template <class T>
    void initializeWindow(std::optional<ListRows> list, kit::NSBundle* plugInBundle,
                          std::type_identity_t<T>* callbackObject,
                          std::optional<ListRows> (T::*callbackSelector)()) {
        ListSource source;
        if (callbackObject != nullptr && callbackSelector != nullptr) {
            source = [callbackObject, callbackSelector]() {
                return (callbackObject->*callbackSelector)();
            };
        }
        initializeWindow(std::move(list), plugInBundle, callbackObject, std::move(source));
    }

    // Sets the localised titles and runs the window application-modal; answers the tag of the
    // button that closed it (1 for OK). Neither fetches nor changes the selection. Answers 0
    // without showing anything when the window could not be loaded.
    kit::NSInteger runModal(kit::NSObject* sender);

    // The name (position 0) of the selected row; nothing when no row is selected or the row
    // has no name.
    std::optional<std::string> selectedFile() const;

    // Action of the update button: fetches the list from the source and shows it.
    void updateFileList(kit::NSObject* sender);
    // Action of OK and cancel; the sender's tag is the result. OK without a selected row shows
    // an alert and leaves the dialog open.
    void stopModal(kit::NSObject* sender);

    // The table's data source.
    kit::NSInteger numberOfRowsInTableView(kit::NSTableView* tableView) override;
    kit::ObjectValue tableView(kit::NSTableView* tableView, kit::NSTableColumn* column,
                               kit::NSInteger row) override;

    // What a list row shows in a column, by the column's identifier: "name" position 0,
    // "comment" position 1, "time" position 2, any other column "T.B.D". A position the row
    // lacks, or a row outside the list, shows nothing. Shared by both selection dialogs.
    static kit::ObjectValue cellValue(const ListRows* list, const kit::NSTableColumn* column,
                                      kit::NSInteger row);

    // Sent by the nib loader once the outlets are connected.
    void awakeFromNib() override;
    // Does nothing in this dialog; kept so that both selection dialogs read alike.
    void initCtrl();

    const kit::NibConnections& nibConnections() const override;

    // What the dialog holds, for its owner and for tests.
    const ListRows& defaultList() const { return _defaultList; }
    const ListRows& currentList() const { return _currentList; }
    const std::optional<std::string>& displayType() const { return _displayType; }
    kit::NSTableView* tableView() const { return _tableView; }
    kit::NSButton* okButton() const { return _ok; }
    kit::NSButton* cancelButton() const { return _cansel; }
    kit::NSButton* updateButton() const { return _updateButton; }
    kit::NSTableColumn* nameColumn() const { return _tableName; }
    kit::NSTableColumn* commentColumn() const { return _tableComment; }

  private:
    std::string localized(const std::string& key) const;

    kit::NSTableView* _tableView = nullptr;
    kit::NSButton* _ok = nullptr;
    kit::NSButton* _cansel = nullptr;
    kit::NSButton* _updateButton = nullptr;
    kit::NSTableColumn* _tableName = nullptr;
    kit::NSTableColumn* _tableComment = nullptr;
    kit::NSObject* _callbackObject = nullptr;
    ListSource _callbackSelector;
    ListRows _defaultList;
    ListRows _currentList;
    std::optional<std::string> _displayType;
    kit::NSBundle* _plugInBundle = nullptr;
};

}  // namespace ComNORVESTAX4MORAV1ProductionPress_Plugin
