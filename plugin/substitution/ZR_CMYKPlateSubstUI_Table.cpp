// The replacement table of the substitution editor: its rows, the selection, adding with the
// overwrite question, deleting, and Cancel with the discard question.

#include <array>

#include "kit/appkit/NSAlertPanel.h"
#include "kit/appkit/NSButton.h"
#include "kit/appkit/NSComboBox.h"
#include "kit/appkit/NSPopUpButton.h"
#include "kit/appkit/NSStepper.h"
#include "kit/appkit/NSTableColumn.h"
#include "kit/appkit/NSTableView.h"
#include "kit/appkit/NSTextField.h"
#include "kit/appkit/NSWindow.h"
#include "kit/foundation/Exception.h"
#include "kit/foundation/NSString.h"
#include "plugin/substitution/SubstitutionOptionString.h"
#include "plugin/substitution/ZR_CMYKPlateSubstUI.h"

namespace ComNORVESTAX4MORAV1ProductionPress_Plugin {

namespace {

// An entry stands for the source name when it starts with the name and "=" in any case, or
// is the name alone (exactly).
bool entryHasSource(std::string_view entry, const std::string& source) {
    return kit::hasPrefixCaseInsensitive(entry, source + "=") || entry == source;
}

}  // namespace

kit::NSInteger ZR_CMYKPlateSubstUI::selectedEntryRow() const {
    if (tableReplace == nullptr) {
        return kit::NSNotFoundIndex;
    }
    const kit::NSInteger row = tableReplace->selectedRow();
    if (row < 0 || row >= static_cast<kit::NSInteger>(_spot_replace_data.size())) {
        return kit::NSNotFoundIndex;
    }
    return row;
}

void ZR_CMYKPlateSubstUI::reloadTable(bool scrollToEnd) {
    if (tableReplace == nullptr) {
        return;
    }
    tableReplace->reloadData();
    if (scrollToEnd && tableReplace->numberOfRows() > 0) {
        tableReplace->scrollRowToVisible(tableReplace->numberOfRows() - 1);
    }
    tableReplace->display();
}

void ZR_CMYKPlateSubstUI::selectLastRow() {
    if (tableReplace == nullptr || tableReplace->numberOfRows() == 0) {
        return;
    }
    const kit::NSInteger last = tableReplace->numberOfRows() - 1;
    // When the last row is the selected one already (an entry that replaced it, a deleted row
    // before it) the table sees no change and tells nobody, though the row now holds another
    // entry: its selection change runs all the same, so the boxes and buttons follow the row.
    const bool unchanged =
        tableReplace->selectedRow() == last && tableReplace->numberOfSelectedRows() == 1;
    tableReplace->selectRow(last, false);
    if (unchanged) {
        tableViewSelectionDidChange(kit::NSNotification(
            kit::NSTableViewSelectionDidChangeNotification, tableReplace, std::nullopt));
    }
}

void ZR_CMYKPlateSubstUI::updateOKButton() {
    if (okButton != nullptr) {
        okButton->setEnabled(isChanged());
    }
}

kit::NSInteger ZR_CMYKPlateSubstUI::runAlert(const std::string& titleKey,
                                             const std::string& messageKey, bool withCancel) const {
    return kit::NSRunAlertPanel(
        localized(titleKey), messageKey.empty() ? std::string() : localized(messageKey),
        localized("LABEL_OK"),
        withCancel ? std::optional<std::string>(localized("LABEL_CANCEL")) : std::nullopt,
        std::nullopt);
}

// --- Data source and delegate.

kit::NSInteger ZR_CMYKPlateSubstUI::numberOfRowsInTableView(kit::NSTableView* /*tableView*/) {
    return static_cast<kit::NSInteger>(_spot_replace_data.size());
}

kit::ObjectValue ZR_CMYKPlateSubstUI::tableView(kit::NSTableView* /*tableView*/,
                                                kit::NSTableColumn* column, kit::NSInteger row) {
    if (column == nullptr || row < 0 ||
        row >= static_cast<kit::NSInteger>(_spot_replace_data.size())) {
        return {};
    }
    const std::string_view entry = _spot_replace_data[static_cast<std::size_t>(row)];
    const std::string& identifier = column->identifier();
    if (identifier == "index") {
        return kit::ObjectValue(row + 1);
    }
    if (identifier == "src") {
        return kit::ObjectValue(sourceCellText(entry, spotLabel()));
    }
    if (identifier == "dest") {
        return kit::ObjectValue::fromOptional(destinationCellText(entry, spotLabel()));
    }
    return {};
}

void ZR_CMYKPlateSubstUI::tableViewSelectionDidChange(const kit::NSNotification& /*n*/) {
    const kit::NSInteger row = selectedEntryRow();
    if (buttonDel != nullptr) {
        buttonDel->setEnabled(tableReplace != nullptr &&
                              tableReplace->selectedRow() != kit::NSNotFoundIndex);
    }
    updateOKButton();
    if (row != kit::NSNotFoundIndex) {
        const auto pieces =
            substitutionEntryPieces(_spot_replace_data[static_cast<std::size_t>(row)]);
        if (spotColorTextSrc != nullptr) {
            spotColorTextSrc->setStringValue(pieces[0]);
        }
        if (spotColorText != nullptr && (pieces.size() == 1 || pieces.size() == 2)) {
            spotColorText->setStringValue(pieces.back());
        }
    }
    replaceTableAction(nullptr);
}

bool ZR_CMYKPlateSubstUI::selectedEntryIsInBoxes() const {
    const kit::NSInteger row = selectedEntryRow();
    return row != kit::NSNotFoundIndex && _entryInBoxes && _entryInBoxes->first == row &&
           _entryInBoxes->second == _spot_replace_data[static_cast<std::size_t>(row)];
}

void ZR_CMYKPlateSubstUI::replaceTableAction(kit::NSObject* sender) {
    try {
        if (!isSpotPlate()) {
            return;
        }
        const kit::NSInteger row = selectedEntryRow();
        if (row == kit::NSNotFoundIndex) {
            return;
        }
        const std::string_view entry = _spot_replace_data[static_cast<std::size_t>(row)];
        _entryInBoxes = std::make_pair(row, std::string(entry));
        const auto pieces = substitutionEntryPieces(entry);
        const SpotColorTable& table = SpotColorTable::shared();
        if (table.containsName(pieces[0])) {
            changeSpotColorSrc();
        }
        if (pieces.size() == 1 || pieces.size() == 2) {
            const std::string& name = pieces.back();
            selectColorSpace(kColorSpaceSpot);
            changeColorSpaceButton(sender);
            if (table.containsName(name)) {
                selectComboBoxWithColorName(name, spotColorCombo);
            } else {
                showNameInCombo(spotColorCombo, name);
            }
            changeSpotColorSrc();
        } else if (pieces.size() == 3) {
            double c = 0, m = 0, y = 0, k = 0;
            getValueFromCMYKString(pieces[2], c, m, y, k);
            setEditStepperColor(c, m, y, k);
            selectColorSpace(kColorSpaceCMYK);
        }
        changeColorSpaceButton(sender);
    } catch (const kit::Exception&) {
        // What was changed before stays.
    }
}

// --- Adding and deleting.

void ZR_CMYKPlateSubstUI::tableReplaceAdd(kit::NSObject* sender) {
    try {
        if (!isSpotPlate()) {
            return;
        }
        // As OK does, Add first ends an edit in progress: a CMYK value typed without Return is
        // limited and written as a number text before the entry is formed from it.
        if (theWindow != nullptr) {
            theWindow->makeFirstResponder(nullptr);
        }
        const std::string source =
            spotColorTextSrc != nullptr ? spotColorTextSrc->stringValue() : std::string();
        if (source.empty()) {
            runAlert("LABEL_ALERT_SRCCOLOR_ERR", "LABEL_ALERT_SELECT_SPOTCOLOR", false);
            return;
        }
        const bool spotDestination = selectedColorSpace() == kColorSpaceSpot;
        const std::string destinationName =
            spotColorText != nullptr ? spotColorText->stringValue() : std::string();
        if (spotDestination && destinationName.empty()) {
            runAlert("LABEL_ALERT_DESTCOLOR_ERR", "LABEL_ALERT_SELECT_SPOTCOLOR", false);
            return;
        }
        // Refused only where the string would not read back as what the user composed: a
        // separator of the number format in use, or an "=" in a spot name.
        if (!substitutionEntryReadsBack(source, getColorDestString(), !spotDestination,
                                        isEurope())) {
            runAlert("LABEL_ALERT_CANT_USE_NAME", "", false);
            return;
        }

        std::vector<std::size_t> marked;
        for (std::size_t i = 0; i < _spot_replace_data.size(); ++i) {
            if (!entryHasSource(_spot_replace_data[i], source)) {
                continue;
            }
            // The window becomes main again when the alert closes. Whatever its activation
            // does, what the user composed is put back afterwards, the steppers with the
            // texts, so that the next step starts from the value shown.
            std::array<std::string, 4> texts;
            std::array<double, 4> steps{};
            const kit::NSInteger tags[] = {kCyanTag, kMagentaTag, kYellowTag, kBlackTag};
            for (std::size_t f = 0; f < 4; ++f) {
                const kit::NSTextField* field = colorTextOutlet(tags[f]);
                const kit::NSStepper* stepper = stepperOutlet(tags[f]);
                texts[f] = field != nullptr ? field->stringValue() : std::string();
                steps[f] = stepper != nullptr ? stepper->doubleValue() : 0;
            }
            const kit::NSInteger colorSpace = selectedColorSpace();

            const kit::NSInteger answer =
                runAlert("LABEL_ALERT_SAMEREPLACETABLE", "LABEL_ASK_OVERWRITE", true);

            for (std::size_t f = 0; f < 4; ++f) {
                if (kit::NSTextField* field = colorTextOutlet(tags[f])) {
                    field->setStringValue(texts[f]);
                }
                if (kit::NSStepper* stepper = stepperOutlet(tags[f])) {
                    stepper->setDoubleValue(steps[f]);
                }
            }
            if (colorSpace >= 0) {
                selectColorSpace(colorSpace);
            }
            changeColorSpaceButton(sender);
            if (answer != kit::NSAlertDefaultReturn) {
                return;
            }
            marked.push_back(i);
        }
        for (auto it = marked.rbegin(); it != marked.rend(); ++it) {
            _spot_replace_data.erase(*it);
        }

        _spot_replace_data.push_back(formSubstitutionEntry(source, getColorDestString()));

        reloadTable(true);
        setPrintOptionString();
        selectLastRow();
        replaceTableAction(sender);
    } catch (const kit::Exception&) {
        // What was changed before stays.
    }
}

void ZR_CMYKPlateSubstUI::tableReplaceDel(kit::NSObject* sender) {
    try {
        if (!isSpotPlate()) {
            return;
        }
        const kit::NSInteger row = selectedEntryRow();
        if (row == kit::NSNotFoundIndex) {
            return;
        }
        if (runAlert("LABEL_ASK_DELETE", "", true) != kit::NSAlertDefaultReturn) {
            return;
        }
        _spot_replace_data.erase(static_cast<std::size_t>(row));
        if (_spot_replace_data.empty() && buttonDel != nullptr) {
            buttonDel->setEnabled(false);
        }
        reloadTable(false);
        setPrintOptionString();
        // With no row left, nothing is selected any more; OK follows the string all the same.
        updateOKButton();
        if (!_spot_replace_data.empty()) {
            selectLastRow();
            replaceTableAction(sender);
        }
    } catch (const kit::Exception&) {
        // What was changed before stays.
    }
}

// --- Closing.

void ZR_CMYKPlateSubstUI::cancelButtonAction(kit::NSObject* /*sender*/) {
    // An edit in progress ends before the question, as for OK and Add: once answered, the
    // dialog closes with nothing of the edit still to run.
    if (theWindow != nullptr) {
        theWindow->makeFirstResponder(nullptr);
    }
    if (isSpotPlate() && isChanged()) {
        if (runAlert("LABEL_ASK_DISCARDCHANGE", "", true) == kit::NSAlertAlternateReturn) {
            return;
        }
    }
    stopModal(cancelButton);
}

}  // namespace ComNORVESTAX4MORAV1ProductionPress_Plugin
