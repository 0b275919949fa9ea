#include "plugin/dialogs/SelectProfileWindowController.h"

#include <utility>

#include "kit/appkit/NSAlertPanel.h"
#include "kit/appkit/NSApplication.h"
#include "kit/appkit/NSButton.h"
#include "kit/appkit/NSTabView.h"
#include "kit/appkit/NSTabViewItem.h"
#include "kit/appkit/NSTableColumn.h"
#include "kit/appkit/NSTableView.h"
#include "kit/appkit/NSWindow.h"
#include "kit/foundation/NSLog.h"
#include "plugin/dialogs/SelectWindowController.h"
#include "plugin/pane/ColorOptionsPaneController.h"

namespace ComNORVESTAX4MORAV1ProductionPress_Plugin {

namespace {

constexpr const char* kNibName = "SelectProfileWindow";
constexpr kit::NSInteger kMeasurementPage = 0;
constexpr kit::NSInteger kICCPage = 1;

void selectPage(kit::NSTabView* tabView, kit::NSInteger index) {
    if (tabView != nullptr && index < tabView->numberOfTabViewItems()) {
        tabView->selectTabViewItemAtIndex(index);
    }
}

void switchOff(kit::NSButton* button) {
    if (button != nullptr) button->setState(kit::NSControlStateValueOff);
}

}  // namespace

SelectProfileWindowController::SelectProfileWindowController() = default;

SelectProfileWindowController::~SelectProfileWindowController() {
    // The tables belong to the nib objects of the base class and outlive these fields.
    if (_measurementTableView != nullptr) _measurementTableView->setDataSource(nullptr);
    if (_iccTableView != nullptr) _iccTableView->setDataSource(nullptr);
}

const kit::NibConnections& SelectProfileWindowController::nibConnections() const {
    using C = SelectProfileWindowController;
    static const kit::NibConnections table =
        kit::NibConnections()
            .include(kit::NSWindowController::windowControllerConnections())
            .outlet("_okButton", &C::_okButton)
            .outlet("_canselButton", &C::_canselButton)
            .outlet("_measurementButton", &C::_measurementButton)
            .outlet("_iccButton", &C::_iccButton)
            .outlet("_tabView", &C::_tabView)
            .outlet("_updateButton", &C::_updateButton)
            .outlet("_measurementTableView", &C::_measurementTableView)
            .outlet("_iccTableView", &C::_iccTableView)
            .action("clickedFakeTabButton:", &C::clickedFakeTabButton)
            .action("updateFileList:", &C::updateFileList)
            .action("stopModal:", &C::stopModal);
    return table;
}

void SelectProfileWindowController::awakeFromNib() {
    // A nib names a table's columns by identifier; the column fields follow from them.
    if (_measurementTableView != nullptr) {
        _tableName = _measurementTableView->tableColumnWithIdentifier("name");
        _tableComment = _measurementTableView->tableColumnWithIdentifier("comment");
    }
    if (_iccTableView != nullptr) {
        _tableIccName = _iccTableView->tableColumnWithIdentifier("name");
        _tableIccComment = _iccTableView->tableColumnWithIdentifier("comment");
    }
    initCtrl();
}

void SelectProfileWindowController::initCtrl() {
    if (_tabView != nullptr) _tabView->setTabViewType(kit::NSNoTabsNoBorder);
    if (_measurementButton != nullptr) _measurementButton->setState(kit::NSControlStateValueOn);
    switchOff(_iccButton);
    selectPage(_tabView, kMeasurementPage);
}

void SelectProfileWindowController::initializeWindow(std::optional<ListRows> measurementList,
                                                     std::optional<ListRows> defaultICCList,
                                                     const std::string& keyword,
                                                     const kit::NSBundle* nibBundle) {
    if (nibBundle == nullptr) {
        kit::NSLog(
            "### SelectProfileWindowController: no bundle to load the nib "
            "SelectProfileWindow from");
    } else if (!initWithWindowNibName(kNibName, this, *nibBundle)) {
        kit::NSLog("### SelectProfileWindowController: " + loadError());
    }

    _defaultMeasurementList = measurementList;
    _currentMeasurementList = std::move(measurementList);
    _defaultICCList = defaultICCList;
    _currentICCList = std::move(defaultICCList);
    _keyword = keyword;

    // The tables counted their rows when the nib gave them their data source, before there
    // were lists.
    if (_measurementTableView != nullptr) _measurementTableView->reloadData();
    if (_iccTableView != nullptr) _iccTableView->reloadData();
}

std::string SelectProfileWindowController::localized(const std::string& key) const {
    if (_plugInBundle == nullptr) return std::string();
    return _plugInBundle->localizedStringForKey(key, "", "");
}

kit::NSInteger SelectProfileWindowController::runModal(ColorOptionsPaneController* pane) {
    callbackObject = pane;
    _plugInBundle = pane != nullptr ? pane->getBundle() : nullptr;

    if (_okButton != nullptr) _okButton->setTitle(localized("LABEL_OK"));
    if (_canselButton != nullptr) _canselButton->setTitle(localized("LABEL_CANCEL"));
    if (_updateButton != nullptr) _updateButton->setTitle(localized("LABEL_UPDATING_LIST"));
    for (kit::NSTableColumn* column : {_tableName, _tableIccName}) {
        if (column != nullptr) column->setTitle(localized("LABEL_NAME"));
    }
    for (kit::NSTableColumn* column : {_tableComment, _tableIccComment}) {
        if (column != nullptr) column->setTitle(localized("LABEL_COMMENT"));
    }
    if (_measurementButton != nullptr) _measurementButton->setTitle(localized("Colorimetric"));
    if (_iccButton != nullptr) _iccButton->setTitle(localized("Icc"));

    if (window() == nullptr) {
        // Without its window the dialog cannot be shown; the caller reads this as a cancel.
        kit::NSLog("### SelectProfileWindowController: no window to run");
        return 0;
    }
    // The title names the dialog as a person sees it, in the session's language.
    window()->setTitle(localized("SelectProfileWindowController"));
    return kit::NSApplication::sharedApplication().runModalForWindow(window());
}

bool SelectProfileWindowController::isMeasurementPageShown() const {
    if (_tabView == nullptr) return false;
    const kit::NSTabViewItem* item = _tabView->selectedTabViewItem();
    return item != nullptr && item->label() == kMeasurementLabel;
}

kit::NSTableView* SelectProfileWindowController::shownTableView() const {
    return isMeasurementPageShown() ? _measurementTableView : _iccTableView;
}

const std::optional<ListRows>& SelectProfileWindowController::listForTable(
    kit::NSTableView* tableView) const {
    // Each table shows its own page's list. Only the shown page's table can be seen, but the
    // kit also asks a hidden table (when it gets its data source, when it reloads); answering
    // it with the other page's list would leave it with a wrong row count and cost it its
    // selection.
    if (tableView != nullptr && tableView == _measurementTableView) return _currentMeasurementList;
    if (tableView != nullptr && tableView == _iccTableView) return _currentICCList;
    return isMeasurementPageShown() ? _currentMeasurementList : _currentICCList;
}

void SelectProfileWindowController::clickedFakeTabButton(kit::NSObject* sender) {
    // The clicked button sets its own state; only the other one is switched off here.
    if (sender != nullptr && sender == _measurementButton) {
        selectPage(_tabView, kMeasurementPage);
    } else {
        switchOff(_measurementButton);
    }
    if (sender != nullptr && sender == _iccButton) {
        selectPage(_tabView, kICCPage);
    } else {
        switchOff(_iccButton);
    }
}

void SelectProfileWindowController::updateFileList(kit::NSObject* /*sender*/) {
    // Without a known printer destination there is nothing to fetch from.
    if (callbackObject == nullptr || !callbackObject->destinationAddress()) return;

    const bool measurement = isMeasurementPageShown();
    const std::int32_t kind = measurement ? 0 : 1;
    std::optional<ListRows> fetched;
    if (_keyword == "CmykImageProfileName") {
        fetched = callbackObject->getCMYKInputProfileFileList(kind);
    } else if (_keyword == "RenderingProfileName" || _keyword == "SpotColorCorrectionProfileName") {
        fetched = callbackObject->getOutputProfileFileList(kind);
    } else {
        return;
    }
    // No list from the host: the page keeps what it shows.
    if (!fetched) return;

    if (measurement) {
        _currentMeasurementList = std::move(fetched);
        if (_measurementTableView != nullptr) _measurementTableView->reloadData();
    } else {
        _currentICCList = std::move(fetched);
        if (_iccTableView != nullptr) _iccTableView->reloadData();
    }
}

void SelectProfileWindowController::stopModal(kit::NSObject* sender) {
    const auto* control = dynamic_cast<const kit::NSView*>(sender);
    const kit::NSInteger tag = control != nullptr ? control->tag() : 0;
    // An edit in progress ends before anything is checked: what was typed counts for OK.
    if (kit::NSWindow* w = window()) w->makeFirstResponder(nullptr);

    if (tag == kOKTag) {
        const bool measurement = isMeasurementPageShown();
        const kit::NSTableView* table = shownTableView();
        const std::optional<ListRows>& list =
            measurement ? _currentMeasurementList : _currentICCList;
        const kit::NSInteger row = table != nullptr ? table->selectedRow() : kit::NSNotFoundIndex;
        if (row < 0 || !list || static_cast<std::size_t>(row) >= list->size()) {
            kit::NSRunAlertPanel(localized("FILE_NON_SELECT_MSG"), localized("FILE_SELECT_MSG"),
                                 localized("LABEL_OK"), std::nullopt, std::nullopt);
            return;
        }
        const ListRow& selected = (*list)[static_cast<std::size_t>(row)];
        _selectedTabIndex = measurement ? kMeasurementKind : kICCKind;
        // A row without positions has no name to answer.
        _selectedFileName =
            selected.empty() ? std::nullopt : std::optional<std::string>(selected.front());
    }

    if (kit::NSWindow* w = window()) {
        w->orderOut(nullptr);
    }
    kit::NSApplication::sharedApplication().stopModalWithCode(tag);
}

kit::NSInteger SelectProfileWindowController::numberOfRowsInTableView(kit::NSTableView* tableView) {
    const std::optional<ListRows>& list = listForTable(tableView);
    return list ? static_cast<kit::NSInteger>(list->size()) : 0;
}

kit::ObjectValue SelectProfileWindowController::tableView(kit::NSTableView* tableView,
                                                          kit::NSTableColumn* column,
                                                          kit::NSInteger row) {
    const std::optional<ListRows>& list = listForTable(tableView);
    return SelectWindowController::cellValue(list ? &*list : nullptr, column, row);
}

}  // namespace ComNORVESTAX4MORAV1ProductionPress_Plugin
