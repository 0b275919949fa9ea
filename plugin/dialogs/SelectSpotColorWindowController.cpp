#include "plugin/dialogs/SelectSpotColorWindowController.h"

#include <memory>
#include <string_view>

#include "kit/appkit/NSAlertPanel.h"
#include "kit/appkit/NSApplication.h"
#include "kit/appkit/NSButton.h"
#include "kit/appkit/NSColor.h"
#include "kit/appkit/NSPopUpButton.h"
#include "kit/appkit/NSTableColumn.h"
#include "kit/appkit/NSTableView.h"
#include "kit/appkit/NSTextField.h"
#include "kit/appkit/NSTextFieldCell.h"
#include "kit/appkit/NSWindow.h"
#include "kit/foundation/NSLog.h"
#include "kit/foundation/NSString.h"

namespace ComNORVESTAX4MORAV1ProductionPress_Plugin {

namespace {

// The items of the category pop-up until the first fetch: "All", the standard libraries and
// "USER", each shown as its localised text.
constexpr std::string_view kInitialCategories[] = {
    "All",
    "DIC",
    "PANTONE+ Metallics Coated",
    "PANTONE+ Pastels & Neons Coated",
    "PANTONE+ Pastels & Neons Uncoated",
    "PANTONE+ Premium Metallics Coated",
    "PANTONE+ Solid Coated-V3",
    "PANTONE+ Solid Uncoated-V3",
    "TOYO",
    "USER",
};

constexpr const char* kAllKey = "All";
constexpr const char* kUserKey = "USER";

// Column identifiers of the colour table.
constexpr std::string_view kCategoryColumn = "category";
constexpr std::string_view kColorColumn = "color";
constexpr std::string_view kNameColumn = "name";

// The characters that separate entries, pieces and sides in a substitution option string; a
// colour name holding one of them could not be written into it.
constexpr std::string_view kOptionStringSeparators = ",;=";

// A position of a row, or nothing when the row is too short to have it.
const std::string* positionOf(const ListRow& row, std::size_t position) {
    return position < row.size() ? &row[position] : nullptr;
}

// A position of a row as text; a position the row lacks reads as an empty text.
std::string textAt(const ListRow& row, std::size_t position) {
    const std::string* text = positionOf(row, position);
    return text != nullptr ? *text : std::string();
}

}  // namespace

SelectSpotColorWindowController::SelectSpotColorWindowController() = default;

SelectSpotColorWindowController::~SelectSpotColorWindowController() {
    // The table lives in the nib's objects, which the window controller releases after this
    // object's own part is gone: it must not ask a data source that no longer exists.
    if (_tableView != nullptr) _tableView->setDataSource(nullptr);
}

const kit::NibConnections& SelectSpotColorWindowController::nibConnections() const {
    using Self = SelectSpotColorWindowController;
    static const kit::NibConnections table =
        kit::NibConnections()
            .include(kit::NSWindowController::windowControllerConnections())
            .outlet("_label", &Self::_label)
            .outlet("_category", &Self::_category)
            .outlet("_tableView", &Self::_tableView)
            .outlet("_ok", &Self::_ok)
            .outlet("_cansel", &Self::_cansel)
            .outlet("_updateButton", &Self::_updateButton)
            .outlet("_labelColorCount", &Self::_labelColorCount)
            .outlet("_colorCount", &Self::_colorCount)
            .action("changeCategory:", &Self::changeCategory)
            .action("updateFileList:", &Self::updateFileList)
            .action("stopModal:", &Self::stopModal);
    return table;
}

void SelectSpotColorWindowController::initializeWindow(std::optional<ListRows> list,
                                                       kit::NSBundle* plugInBundle,
                                                       kit::NSObject* callbackObject,
                                                       ListSource callbackSelector) {
    // The bundle must be known before the nib loads: awakeFromNib localises the pop-up items.
    _plugInBundle = plugInBundle;
    if (!isWindowLoaded()) {
        if (plugInBundle == nullptr) {
            kit::NSLog(std::string("### SelectSpotColorWindowController: no bundle for the nib ") +
                       kNibName);
        } else if (!initWithWindowNibName(kNibName, this, *plugInBundle)) {
            kit::NSLog("### SelectSpotColorWindowController: " + loadError());
        }
    }
    _defaultList = list;
    _fileList = list;
    _currentList = std::move(list);
    _callbackObject = callbackObject;
    _callbackSelector = std::move(callbackSelector);
    // The table shows the set-up list until the first fetch.
    if (_tableView != nullptr) _tableView->reloadData();
}

void SelectSpotColorWindowController::awakeFromNib() {
    // Table columns are no nib objects of their own: the dialog finds its three by their
    // identifiers.
    if (_tableView != nullptr) {
        _tableCategory = _tableView->tableColumnWithIdentifier(std::string(kCategoryColumn));
        _tableColor = _tableView->tableColumnWithIdentifier(std::string(kColorColumn));
        _tableSpot = _tableView->tableColumnWithIdentifier(std::string(kNameColumn));
    }
    initCtrl();
    // The colour column shows a plain patch: its data cell draws the background colour that
    // the data source gives it for each row.
    if (_tableColor != nullptr) {
        auto* cell = dynamic_cast<kit::NSTextFieldCell*>(_tableColor->dataCell());
        if (cell == nullptr) {
            cell = static_cast<kit::NSTextFieldCell*>(
                _tableColor->setDataCell(std::make_unique<kit::NSTextFieldCell>()));
        }
        cell->setDrawsBackground(true);
    }
}

void SelectSpotColorWindowController::initCtrl() {
    if (_category != nullptr) {
        _category->removeAllItems();
        for (std::string_view key : kInitialCategories) {
            _category->addItemWithTitle(localized(std::string(key)));
        }
    }
    // The count is kept up to date for whoever reads it, but the dialog never shows it.
    if (_labelColorCount != nullptr) _labelColorCount->setHidden(true);
    if (_colorCount != nullptr) _colorCount->setHidden(true);
}

kit::NSInteger SelectSpotColorWindowController::runModal(kit::NSObject* /*sender*/) {
    kit::NSWindow* dialogWindow = window();
    if (dialogWindow == nullptr) return kit::NSModalResponseAbort;

    // The title names the dialog as a person sees it, in the session's language.
    dialogWindow->setTitle(localized("SelectSpotColorWindowController"));
    if (_label != nullptr) _label->setStringValue(localized("LABEL_SELECT_CATEGORY"));
    if (_ok != nullptr) _ok->setTitle(localized("LABEL_OK"));
    if (_cansel != nullptr) _cansel->setTitle(localized("LABEL_CANCEL"));
    if (_updateButton != nullptr) _updateButton->setTitle(localized("LABEL_UPDATING_LIST"));
    if (_tableCategory != nullptr) _tableCategory->setTitle(localized("LABEL_CATEGORY"));
    if (_tableColor != nullptr) _tableColor->setTitle(localized("Color"));
    if (_tableSpot != nullptr) _tableSpot->setTitle(localized("LABEL_SPOTCOLOR_NAME"));

    return kit::NSApplication::sharedApplication().runModalForWindow(dialogWindow);
}

const ListRow* SelectSpotColorWindowController::selectedRow() const {
    if (_tableView == nullptr || !_currentList) return nullptr;
    const kit::NSInteger row = _tableView->selectedRow();
    if (row < 0 || static_cast<std::size_t>(row) >= _currentList->size()) return nullptr;
    return &(*_currentList)[static_cast<std::size_t>(row)];
}

std::optional<std::string> SelectSpotColorWindowController::selectedFile() const {
    const ListRow* row = selectedRow();
    if (row == nullptr) return std::nullopt;
    return textAt(*row, kRowNamePosition);
}

std::optional<std::vector<std::string>> SelectSpotColorWindowController::cmykValueOfSelectedFile()
    const {
    const ListRow* row = selectedRow();
    if (row == nullptr) return std::nullopt;
    std::vector<std::string> cmyk;
    for (std::size_t i = 0; i < 4; ++i) cmyk.push_back(textAt(*row, kRowCyanPosition + i));
    return cmyk;
}

std::string SelectSpotColorWindowController::spotRecordStringOfRow(const ListRow& row) {
    // Fields 1 to 7 are positions 3 to 9 (4 to 7 the colour), field 9 is position 0; fields 8,
    // 10 and 11 have no source in the host's rows. The texts stay as the host wrote them, but
    // for one thing: a comma inside a number text (a decimal comma) would split it into two
    // fields and shift the colour out of place, so it is written as a full stop.
    auto field = [&row](std::size_t position) {
        return kit::stringByReplacingOccurrencesOfString(textAt(row, position), ",", ".");
    };
    std::vector<std::string> fields;
    for (std::size_t p = kRowFirstFurtherPosition; p < kRowPositions; ++p) {
        fields.push_back(field(p));
    }
    fields.push_back("0");
    fields.push_back(field(kRowNumberPosition));
    fields.push_back("0");
    fields.push_back("0");
    return kit::componentsJoinedByString(fields, ",");
}

std::optional<SelectSpotColorWindowController::SpotDataDictionary>
SelectSpotColorWindowController::spotDataDictionary() const {
    if (!_fileList) return std::nullopt;
    SpotDataDictionary table;
    for (const ListRow& row : *_fileList) {
        // A row too short to hold a name gives no entry: there is nothing to look it up by.
        const std::string* name = positionOf(row, kRowNamePosition);
        if (name == nullptr) continue;
        table[*name] = spotRecordStringOfRow(row);
    }
    return table;
}

kit::NSColor SelectSpotColorWindowController::patchColorOfRow(const ListRow& row) {
    kit::CGFloat c[4];
    for (std::size_t i = 0; i < 4; ++i) {
        c[i] = kit::intValue(textAt(row, kRowCyanPosition + i)) * 0.01;
    }
    return kit::NSColor::colorWithDeviceCyan(c[0], c[1], c[2], c[3], 1.0);
}

void SelectSpotColorWindowController::updateFileList(kit::NSObject* /*sender*/) {
    if (!_callbackSelector) return;
    std::optional<ListRows> fetched = _callbackSelector();
    if (!fetched) return;
    _fileList = std::move(fetched);

    if (_category != nullptr) {
        // The pop-up lists each title once: adding a title it already holds moves it to the
        // place of its last addition, so the categories follow their last row and "USER"
        // always ends the list.
        _category->removeAllItems();
        _category->addItemWithTitle(localized(kAllKey));
        for (const ListRow& row : *_fileList) {
            // A row without a category shows under "All" only.
            const std::string* category = positionOf(row, kRowCategoryPosition);
            if (category == nullptr || category->empty()) continue;
            _category->addItemWithTitle(localized(*category));
        }
        _category->addItemWithTitle(localized(kUserKey));
        _category->selectItemAtIndex(0);
    }
    updateCurrentFileList();
}

void SelectSpotColorWindowController::changeCategory(kit::NSObject* /*sender*/) {
    updateCurrentFileList();
}

void SelectSpotColorWindowController::updateCurrentFileList() {
    const std::optional<std::string> title =
        _category != nullptr ? _category->titleOfSelectedItem() : std::nullopt;

    std::optional<ListRows> shown;
    if (title && *title == localized(kAllKey)) {
        shown = _fileList;
    } else {
        // "USER" rows are told by the key itself, whatever its localised text; every other
        // category by the title, which is why library names are never translated.
        std::optional<std::string> category;
        if (title) category = *title == localized(kUserKey) ? std::string(kUserKey) : *title;
        shown.emplace();
        if (_fileList && category) {
            for (const ListRow& row : *_fileList) {
                const std::string* rowCategory = positionOf(row, kRowCategoryPosition);
                if (rowCategory != nullptr && *rowCategory == *category) shown->push_back(row);
            }
        }
    }
    _currentList = std::move(shown);

    if (_colorCount != nullptr) {
        _colorCount->setStringValue(
            kit::formatInt(_currentList ? static_cast<long long>(_currentList->size()) : 0));
    }
    if (_tableView != nullptr) _tableView->reloadData();
}

void SelectSpotColorWindowController::stopModal(kit::NSObject* sender) {
    const auto* button = dynamic_cast<const kit::NSView*>(sender);
    const kit::NSInteger tag = button != nullptr ? button->tag() : 0;
    // An edit in progress ends before anything is checked: what was typed counts for OK.
    if (kit::NSWindow* w = window()) w->makeFirstResponder(nullptr);

    if (tag == kOKTag) {
        const ListRow* row = selectedRow();
        if (row == nullptr) {
            kit::NSRunAlertPanel(localized("FILE_NON_SELECT_MSG"), localized("FILE_SELECT_MSG"),
                                 localized("LABEL_OK"), std::nullopt, std::nullopt);
            return;
        }
        // A colour without a name cannot be written into an option string either.
        const std::string name = textAt(*row, kRowNamePosition);
        if (name.empty() || name.find_first_of(kOptionStringSeparators) != std::string::npos) {
            kit::NSRunAlertPanel(localized("FILE_CANT_SELECT_MSG"), "", localized("LABEL_OK"),
                                 std::nullopt, std::nullopt);
            return;
        }
    }

    if (kit::NSWindow* dialogWindow = window()) {
        dialogWindow->orderOut(this);
    }
    kit::NSApplication::sharedApplication().stopModalWithCode(tag);
}

kit::NSInteger SelectSpotColorWindowController::numberOfRowsInTableView(
    kit::NSTableView* /*tableView*/) {
    return _currentList ? static_cast<kit::NSInteger>(_currentList->size()) : 0;
}

kit::ObjectValue SelectSpotColorWindowController::tableView(kit::NSTableView* /*tableView*/,
                                                            kit::NSTableColumn* column,
                                                            kit::NSInteger row) {
    if (!_currentList || row < 0 || static_cast<std::size_t>(row) >= _currentList->size()) {
        return kit::ObjectValue();
    }
    const ListRow& spot = (*_currentList)[static_cast<std::size_t>(row)];
    const std::string identifier = column != nullptr ? column->identifier() : std::string();

    if (identifier == kCategoryColumn) {
        const std::string* category = positionOf(spot, kRowCategoryPosition);
        return category != nullptr ? kit::ObjectValue(localized(*category)) : kit::ObjectValue();
    }
    if (identifier == kColorColumn) {
        if (auto* cell = dynamic_cast<kit::NSTextFieldCell*>(column->dataCell())) {
            cell->setBackgroundColor(patchColorOfRow(spot));
        }
        return kit::ObjectValue(std::string());
    }
    if (identifier == kNameColumn) {
        return kit::ObjectValue::fromOptional(
            positionOf(spot, kRowNamePosition) != nullptr
                ? std::optional<std::string>(spot[kRowNamePosition])
                : std::nullopt);
    }
    return kit::ObjectValue("T.B.D");
}

std::string SelectSpotColorWindowController::localized(const std::string& key) const {
    if (_plugInBundle == nullptr) return key;
    return _plugInBundle->localizedStringForKey(key, "", "Localizable");
}

}  // namespace ComNORVESTAX4MORAV1ProductionPress_Plugin
