#include "plugin/dialogs/SelectWindowController.h"

#include <string_view>
#include <utility>

#include "kit/appkit/NSAlertPanel.h"
#include "kit/appkit/NSApplication.h"
#include "kit/appkit/NSButton.h"
#include "kit/appkit/NSTableColumn.h"
#include "kit/appkit/NSTableView.h"
#include "kit/appkit/NSWindow.h"
#include "kit/foundation/NSLog.h"
#include "kit/foundation/NSString.h"

namespace ComNORVESTAX4MORAV1ProductionPress_Plugin {

namespace {

constexpr const char* kNibName = "SelectWindow";
constexpr const char* kNotApplicable = "T.B.D";

// The text form of a list element: a row of one position is that text, a longer row is shown
// as an array ("(a, b)"), so that a caller can name a display type with a one-position row.
std::string textForm(const ListRow& row) {
    if (row.size() == 1) return row.front();
    // Built front to back: prepending to the joined text would shift all of it once more.
    std::string text = "(";
    text += kit::componentsJoinedByString(row, ", ");
    text += ')';
    return text;
}

// The calibration type a display type keeps; nothing when every row is kept. The longer
// display types are tested in a fixed order and the first one contained decides.
std::optional<std::string_view> calibrationTypeKept(const std::optional<std::string>& displayType) {
    if (!displayType) return std::nullopt;
    if (kit::containsString(*displayType, "_CalibrationType_spTonerFront")) return "1";
    if (kit::containsString(*displayType, "_CalibrationType_spTonerBack")) return "2";
    if (kit::containsString(*displayType, "_CalibrationType_cmyk")) return "0";
    return std::nullopt;
}

// The position a column shows; nothing for a column the list has no position for.
std::optional<std::size_t> positionOfColumn(const kit::NSTableColumn* column) {
    if (column == nullptr) return std::nullopt;
    const std::string& identifier = column->identifier();
    if (identifier == "name") return 0;
    if (identifier == "comment") return 1;
    if (identifier == "time") return 2;
    return std::nullopt;
}

}  // namespace

SelectWindowController::SelectWindowController() = default;

SelectWindowController::~SelectWindowController() {
    // The table outlives this object's fields by a moment (the nib objects belong to the base
    // class); it must not ask a data source that is going away.
    if (_tableView != nullptr) _tableView->setDataSource(nullptr);
}

const kit::NibConnections& SelectWindowController::nibConnections() const {
    static const kit::NibConnections table =
        kit::NibConnections()
            .include(kit::NSWindowController::windowControllerConnections())
            .outlet("_tableView", &SelectWindowController::_tableView)
            .outlet("_ok", &SelectWindowController::_ok)
            .outlet("_cansel", &SelectWindowController::_cansel)
            .outlet("_updateButton", &SelectWindowController::_updateButton)
            .action("stopModal:", &SelectWindowController::stopModal)
            .action("updateFileList:", &SelectWindowController::updateFileList);
    return table;
}

void SelectWindowController::awakeFromNib() {
    // A nib names a table's columns by identifier; the column fields follow from them.
    if (_tableView != nullptr) {
        _tableName = _tableView->tableColumnWithIdentifier("name");
        _tableComment = _tableView->tableColumnWithIdentifier("comment");
    }
    initCtrl();
}

void SelectWindowController::initCtrl() {}

void SelectWindowController::initializeWindow(std::optional<ListRows> list,
                                              kit::NSBundle* plugInBundle,
                                              kit::NSObject* callbackObject,
                                              ListSource callbackSelector) {
    if (plugInBundle == nullptr) {
        kit::NSLog("### SelectWindowController: no bundle to load the nib SelectWindow from");
    } else if (!initWithWindowNibName(kNibName, this, *plugInBundle)) {
        kit::NSLog("### SelectWindowController: " + loadError());
    }

    // A list whose first element names a calibration display type is no list of files: the
    // table starts empty and the fetched list is filtered by that type.
    ListRows rows = list ? std::move(*list) : ListRows{};
    if (!rows.empty()) {
        std::string first = textForm(rows.front());
        if (kit::containsString(first, kCalibrationTypeMarker)) {
            _displayType = std::move(first);
            rows.clear();
        }
    }
    _defaultList = rows;
    _currentList = std::move(rows);

    _plugInBundle = plugInBundle;
    _callbackObject = callbackObject;
    _callbackSelector = std::move(callbackSelector);

    // The table counted its rows when the nib gave it its data source, before there was a list.
    if (_tableView != nullptr) _tableView->reloadData();
}

std::string SelectWindowController::localized(const std::string& key) const {
    if (_plugInBundle == nullptr) return std::string();
    return _plugInBundle->localizedStringForKey(key, "", "");
}

kit::NSInteger SelectWindowController::runModal(kit::NSObject* /*sender*/) {
    if (_ok != nullptr) _ok->setTitle(localized("LABEL_OK"));
    if (_cansel != nullptr) _cansel->setTitle(localized("LABEL_CANCEL"));
    if (_updateButton != nullptr) _updateButton->setTitle(localized("LABEL_UPDATING_LIST"));
    if (_tableName != nullptr) _tableName->setTitle(localized("LABEL_NAME"));
    if (_tableComment != nullptr) _tableComment->setTitle(localized("LABEL_COMMENT"));

    if (window() == nullptr) {
        // Without its window the dialog cannot be shown; the caller reads this as a cancel.
        kit::NSLog("### SelectWindowController: no window to run");
        return 0;
    }
    // The title names the dialog as a person sees it, in the session's language.
    window()->setTitle(localized("SelectWindowController"));
    return kit::NSApplication::sharedApplication().runModalForWindow(window());
}

std::optional<std::string> SelectWindowController::selectedFile() const {
    if (_tableView == nullptr) return std::nullopt;
    const kit::NSInteger row = _tableView->selectedRow();
    if (row < 0 || static_cast<std::size_t>(row) >= _currentList.size()) return std::nullopt;
    const ListRow& selected = _currentList[static_cast<std::size_t>(row)];
    if (selected.empty()) return std::nullopt;
    return selected.front();
}

void SelectWindowController::updateFileList(kit::NSObject* /*sender*/) {
    std::optional<ListRows> fetched;
    if (_callbackObject != nullptr && _callbackSelector) fetched = _callbackSelector();

    // Rows are kept by value, so the dialog's list never shares storage with the source's.
    ListRows kept;
    if (fetched) {
        const std::optional<std::string_view> type = calibrationTypeKept(_displayType);
        for (ListRow& row : *fetched) {
            // A substring test: a calibration type of "12" passes both toner filters. A row
            // without a calibration type passes none.
            if (type && (row.size() < 4 || !kit::containsString(row[3], *type))) continue;
            kept.push_back(std::move(row));
        }
    }
    _currentList = std::move(kept);
    if (_tableView != nullptr) _tableView->reloadData();
}

void SelectWindowController::stopModal(kit::NSObject* sender) {
    const auto* control = dynamic_cast<const kit::NSView*>(sender);
    const kit::NSInteger tag = control != nullptr ? control->tag() : 0;
    // An edit in progress ends before anything is checked: what was typed counts for OK.
    if (kit::NSWindow* w = window()) w->makeFirstResponder(nullptr);

    if (tag == kOKTag && (_tableView == nullptr || _tableView->selectedRow() < 0)) {
        kit::NSRunAlertPanel(localized("FILE_NON_SELECT_MSG"), localized("FILE_SELECT_MSG"),
                             localized("LABEL_OK"), std::nullopt, std::nullopt);
        return;
    }

    if (kit::NSWindow* w = window()) {
        w->orderOut(nullptr);
    }
    kit::NSApplication::sharedApplication().stopModalWithCode(tag);
}

kit::NSInteger SelectWindowController::numberOfRowsInTableView(kit::NSTableView* /*tableView*/) {
    return static_cast<kit::NSInteger>(_currentList.size());
}

kit::ObjectValue SelectWindowController::cellValue(const ListRows* list,
                                                   const kit::NSTableColumn* column,
                                                   kit::NSInteger row) {
    const std::optional<std::size_t> position = positionOfColumn(column);
    if (!position) return kit::ObjectValue(kNotApplicable);
    if (list == nullptr || row < 0 || static_cast<std::size_t>(row) >= list->size()) return {};
    // A short row shows nothing in the positions it lacks.
    const ListRow& values = (*list)[static_cast<std::size_t>(row)];
    if (*position >= values.size()) return {};
    return kit::ObjectValue(values[*position]);
}

kit::ObjectValue SelectWindowController::tableView(kit::NSTableView* /*tableView*/,
                                                   kit::NSTableColumn* column, kit::NSInteger row) {
    return cellValue(&_currentList, column, row);
}

}  // namespace ComNORVESTAX4MORAV1ProductionPress_Plugin
