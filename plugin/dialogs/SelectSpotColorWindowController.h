#pragma once

#include <functional>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "kit/appkit/AppKitTypes.h"
#include "kit/appkit/NSTableViewDataSource.h"
#include "kit/appkit/NSWindowController.h"
#include "kit/appkit/ObjectValue.h"
#include "kit/foundation/NSBundle.h"
#include "kit/foundation/NSObject.h"
#include "plugin/framework/PanePlugInCallbackProtocol.h"

namespace kit {
class NSButton;
class NSPopUpButton;
class NSTableColumn;
class NSTableView;
class NSTextField;
}  // namespace kit

namespace ComNORVESTAX4MORAV1ProductionPress_Plugin {

// The modal dialog from which the user picks one named spot colour of the printer's spot colour
// list, one colour library (category) at a time, each colour shown with its name and a patch of
// its CMYK colour. It answers the chosen colour's name and CMYK values, and turns the whole
// fetched list into a spot colour table for the substitution editor.
//
// A spot colour row is read by position:
//   0      a number, carried into field 9 of the spot record string
//   1      category: the colour library's name, or "USER"
//   2      spot colour name
//   3..5   three numbers, carried into fields 1 to 3 of the spot record string
//   6..9   cyan, magenta, yellow, black in per cent
// A position that a short row lacks reads as an empty text (0 as a number, so its patch shows no
// ink), and the table shows nothing in a column whose position the row lacks. Such rows are
// listed like any other, with three limits: a row without a category is listed under "All"
// only, a row without a name gives no entry in the spot colour table, and OK refuses a row
// without a name (with the alert for names that cannot be selected).
//
// The window comes from the nib "SelectSpotColorWindow", loaded once with the dialog as owner.
class SelectSpotColorWindowController : public kit::NSWindowController,
                                        public kit::NSTableViewDataSource {
  public:
    // The list source: the operation that fetches the spot colour rows, bound to its object.
    // Nothing means "no list": the dialog then keeps what it has.
    using ListSource = std::function<std::optional<ListRows>()>;
    // The spot colour table: colour name to spot record string (the shape of the process-wide
    // spot colour table, which this one can replace as a whole).
    using SpotDataDictionary = std::map<std::string, std::string>;

    // Position of each field in a spot colour row.
    static constexpr std::size_t kRowNumberPosition = 0;
    static constexpr std::size_t kRowCategoryPosition = 1;
    static constexpr std::size_t kRowNamePosition = 2;
    static constexpr std::size_t kRowFirstFurtherPosition = 3;  // 3, 4, 5
    static constexpr std::size_t kRowCyanPosition = 6;          // 6, 7, 8, 9: C, M, Y, K
    static constexpr std::size_t kRowPositions = 10;

    // The tag of the OK button; stopModal ends the run with the sender's tag.
    static constexpr kit::NSInteger kOKTag = 1;

    static constexpr const char* kNibName = "SelectSpotColorWindow";

    SelectSpotColorWindowController();
    ~SelectSpotColorWindowController() override;

    // Called once after creation. Loads the nib with the dialog as owner (awakeFromNib runs
    // initCtrl); then the list becomes the set-up list, the whole list and the shown list. The
    // bundle (whose "Localizable" table gives the dialog's texts) and the source object are
    // not owned. The source object is kept for identity only: callbackSelector already carries
    // it. An empty callbackSelector fetches nothing. When the nib cannot be loaded (or there is
    // no bundle) the failure is logged, `window()` stays null and runModal answers
    // kit::NSModalResponseAbort.
    void initializeWindow(std::optional<ListRows> list, kit::NSBundle* plugInBundle,
                          kit::NSObject* callbackObject, ListSource callbackSelector);
    // The same with the source given as an object and its member operation; a null object
    // fetches nothing (a message to nothing answers nothing).
    template <class T>
    void initializeWindow(std::optional<ListRows> list, kit::NSBundle* plugInBundle,
                          T* callbackObject, std::optional<ListRows> (T::*callbackSelector)()) {
        ListSource source;
        if (callbackObject != nullptr && callbackSelector != nullptr) {
            source = [callbackObject, callbackSelector] {
                return (callbackObject->*callbackSelector)();
            };
        }
        initializeWindow(std::move(list), plugInBundle, callbackObject, std::move(source));
    }

    // At nib load only: the fixed category items ("All", the standard libraries, "USER", each
    // as its localised text) and the colour count hidden. These items stand until the first
    // fetch replaces them.
    void initCtrl();
    void awakeFromNib() override;

    // Sets the dialog's texts, runs the window application-modally and answers the code with
    // which stopModal ended the run: 1 after OK, the cancel button's tag after cancel. It
    // neither fetches nor changes the category or the selection.
    kit::NSInteger runModal(kit::NSObject* sender);

    // Name (position 2) of the selected row of the shown list; nothing when no row is selected.
    std::optional<std::string> selectedFile() const;
    // Positions 6 to 9 (cyan, magenta, yellow, black) of the selected row, in this order and as
    // the list source gave them; nothing when no row is selected. Always four texts: a
    // position the row lacks gives an empty text.
    std::optional<std::vector<std::string>> cmykValueOfSelectedFile() const;
    // The spot colour table of the whole list (every category), keyed by name, a later row of
    // the same name replacing an earlier one; a row too short to hold a name gives no entry.
    // Values keep the list source's number texts. Nothing when there is no list.
    std::optional<SpotDataDictionary> spotDataDictionary() const;

    // Actions.
    // The update button: fetches the list from the list source, rebuilds the category pop-up
    // ("All", each category once at its last row, "USER" last), selects "All" and shows all
    // rows. A source that answers nothing changes nothing.
    void updateFileList(kit::NSObject* sender);
    // The category pop-up.
    void changeCategory(kit::NSObject* sender);
    // OK and cancel: OK needs a selected row whose name can stand in a substitution option
    // string (no ",", ";" or "="), else an alert says why and the dialog stays open.
    void stopModal(kit::NSObject* sender);

    // Rebuilds the shown list for the chosen category and reloads the table.
    void updateCurrentFileList();

    // Table data source.
    kit::NSInteger numberOfRowsInTableView(kit::NSTableView* tableView) override;
    kit::ObjectValue tableView(kit::NSTableView* tableView, kit::NSTableColumn* column,
                               kit::NSInteger row) override;

    const kit::NibConnections& nibConnections() const override;

    // The lists as they stand: given at set-up, fetched last (at first the set-up list), shown.
    const std::optional<ListRows>& defaultList() const { return _defaultList; }
    const std::optional<ListRows>& fileList() const { return _fileList; }
    const std::optional<ListRows>& currentList() const { return _currentList; }
    kit::NSObject* callbackObject() const { return _callbackObject; }

    // The window's parts, for those who show or check the dialog.
    kit::NSPopUpButton* categoryPopUp() const { return _category; }
    kit::NSTableView* spotTableView() const { return _tableView; }
    kit::NSTextField* colorCountLabel() const { return _labelColorCount; }
    kit::NSTextField* colorCountField() const { return _colorCount; }

    // The spot record string that the dialog builds from one row (empty texts for positions the
    // row lacks): positions 3 to 9, "0", position 0, "0", "0", joined by ",". A comma inside a
    // text is written as a full stop, so that every value keeps its eleven fields.
    static std::string spotRecordStringOfRow(const ListRow& row);
    // The device CMYK colour of a row's patch: positions 6 to 9, each read as an integer
    // (fraction dropped), times 0.01, alpha 1.
    static kit::NSColor patchColorOfRow(const ListRow& row);

  private:
    std::string localized(const std::string& key) const;
    const ListRow* selectedRow() const;

    // Outlets (the nib's).
    kit::NSTextField* _label = nullptr;
    kit::NSPopUpButton* _category = nullptr;
    kit::NSTableView* _tableView = nullptr;
    kit::NSButton* _ok = nullptr;
    kit::NSButton* _cansel = nullptr;
    kit::NSButton* _updateButton = nullptr;
    // Found by their identifiers "category", "color" and "name" once the nib has loaded.
    kit::NSTableColumn* _tableCategory = nullptr;
    kit::NSTableColumn* _tableColor = nullptr;
    kit::NSTableColumn* _tableSpot = nullptr;
    kit::NSTextField* _labelColorCount = nullptr;
    kit::NSTextField* _colorCount = nullptr;

    kit::NSObject* _callbackObject = nullptr;  // not owned
    ListSource _callbackSelector;
    kit::NSBundle* _plugInBundle = nullptr;  // not owned

    std::optional<ListRows> _defaultList;
    std::optional<ListRows> _currentList;
    std::optional<ListRows> _fileList;
};

}  // namespace ComNORVESTAX4MORAV1ProductionPress_Plugin
