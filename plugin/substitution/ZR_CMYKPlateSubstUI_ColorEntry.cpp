// Colour entry of the substitution editor: the colour space, the CMYK fields and steppers, the
// spot colour names and combo boxes, the selection dialogs and the colour fields.

#include <cmath>

#include "kit/appkit/NSButton.h"
#include "kit/appkit/NSComboBox.h"
#include "kit/appkit/NSPopUpButton.h"
#include "kit/appkit/NSStepper.h"
#include "kit/appkit/NSTextField.h"
#include "kit/foundation/Exception.h"
#include "kit/foundation/NSLog.h"
#include "kit/foundation/NSString.h"
#include "plugin/dialogs/SelectSpotColorWindowController.h"
#include "plugin/pane/ColorOptionsPaneController.h"
#include "plugin/substitution/SubstitutionOptionString.h"
#include "plugin/substitution/ZR_CMYKPlateSubstUI.h"

namespace ComNORVESTAX4MORAV1ProductionPress_Plugin {

namespace {

// Skips a null control, so the colour space switch can walk its whole list of outlets even when
// the nib has not connected one of them.
void setEnabled(kit::NSControl* control, bool enabled) {
    if (control != nullptr) {
        control->setEnabled(enabled);
    }
}

// Answers NSNotFoundIndex for a null sender or one that is not a view. The actions hand the result
// to colorTextOutlet and give up when that finds no field.
kit::NSInteger tagOf(const kit::NSObject* sender) {
    const auto* view = dynamic_cast<const kit::NSView*>(sender);
    return view != nullptr ? view->tag() : kit::NSNotFoundIndex;
}

// A value a CMYK field may hold: within 0 to 100, and never a nan.
double limitPercent(double value) {
    // This test has to be made explicitly: both comparisons below are false for a nan, so it would
    // otherwise be returned unchanged.
    if (std::isnan(value)) {
        return 0;
    }
    if (value > 100) {
        return 100;
    }
    if (value < 0) {
        return 0;
    }
    return value;
}

}  // namespace

// --- Colour space.

void ZR_CMYKPlateSubstUI::changeColorSpaceButton(kit::NSObject* /*sender*/) {
    // A kit exception ends the switch halfway and goes no further than this action; other
    // exception types still pass through.
    try {
        // Only destination controls are listed here and in spotControls. The source side's name
        // field, combo box and button are not touched by the colour space.
        kit::NSControl* cmykControls[] = {colorTextC, colorTextM, colorTextY, colorTextK,
                                          stepperC,   stepperM,   stepperY,   stepperK};
        kit::NSControl* spotControls[] = {spotColorCombo, spotColorText, selectButton};
        switch (selectedColorSpace()) {
            case kColorSpaceCMYK:
                for (kit::NSControl* c : cmykControls) {
                    setEnabled(c, true);
                }
                for (kit::NSControl* c : spotControls) {
                    setEnabled(c, false);
                }
                // Repaints from the four fields, since the panel may still show the spot colour
                // chosen before the switch.
                setPanelColor();
                break;
            case kColorSpaceSpot:
                for (kit::NSControl* c : cmykControls) {
                    setEnabled(c, false);
                }
                for (kit::NSControl* c : spotControls) {
                    setEnabled(c, true);
                }
                // The colour comes from the name field, not from the combo box. If the name has no
                // usable record, the panel keeps the colour it had.
                changeSpotColor();
                break;
            // An index that is neither item, such as that of an empty selection, is answered by
            // choosing CMYK.
            default: selectColorSpace(kColorSpaceCMYK); break;
        }
    } catch (const kit::Exception&) {
        // The controls keep the state they reached.
    }
}

// --- CMYK values.

void ZR_CMYKPlateSubstUI::stepColorVal(kit::NSObject* sender) {
    const kit::NSInteger tag = tagOf(sender);
    kit::NSTextField* field = colorTextOutlet(tag);
    const auto* stepper = dynamic_cast<const kit::NSStepper*>(sender);
    if (field == nullptr || stepper == nullptr) {
        kit::NSLog("###stepColorVal Error:");
        return;
    }
    field->setStringValue(numberText(stepper->doubleValue()));
    // Has to follow the write above: setPanelColor reads all four fields again rather than taking
    // the new value.
    setPanelColor();
}

// Brings a typed value into range, then writes it back to the field and its stepper so that both
// agree. A comma is read as a decimal point in every mode: "12,5" counts as 12.5, "-5" becomes 0
// and "250" becomes 100. The limit is applied after the tiny rounding amount is added, so 100
// stays exactly 100.
void ZR_CMYKPlateSubstUI::textColorVal(kit::NSObject* sender) {
    const kit::NSInteger tag = tagOf(sender);
    kit::NSTextField* field = colorTextOutlet(tag);
    if (field == nullptr) {
        kit::NSLog("###textColorVal Error:");
        return;
    }
    // The half hundredth rounds up when the value is written with two decimals.
    const double value = limitPercent(fieldValue(field, true) + 1e-11);
    field->setStringValue(numberText(value));
    if (kit::NSStepper* stepper = stepperOutlet(tag)) {
        stepper->setDoubleValue(value);
    }
    setPanelColor();
}

double ZR_CMYKPlateSubstUI::fieldValue(const kit::NSTextField* field, bool commaAsPoint) const {
    if (field == nullptr) {
        return 0;
    }
    std::string text = field->stringValue();
    if (commaAsPoint) {
        // Every comma is replaced, not just the first, so the text handed to the number parser
        // contains none.
        text = kit::stringByReplacingOccurrencesOfString(text, ",", ".");
    }
    return kit::doubleValue(text);
}

// Sets fields and steppers together but neither limits the values nor repaints the panel; a caller
// that wants the colour shown has to call setPanelColor as well.
void ZR_CMYKPlateSubstUI::setEditStepperColor(double c, double m, double y, double k) {
    const double values[] = {c, m, y, k};
    // Must stay in the same order as values, because the loop pairs the two arrays by index.
    const kit::NSInteger tags[] = {kCyanTag, kMagentaTag, kYellowTag, kBlackTag};
    for (std::size_t i = 0; i < 4; ++i) {
        if (kit::NSTextField* field = colorTextOutlet(tags[i])) {
            field->setStringValue(numberText(values[i]));
        }
        if (kit::NSStepper* stepper = stepperOutlet(tags[i])) {
            stepper->setDoubleValue(values[i]);
        }
    }
}

void ZR_CMYKPlateSubstUI::setPanelColor() {
    // Commas count as points here only in European mode, unlike in textColorVal, which accepts
    // them always.
    const bool europe = isEurope();
    setPanelColor(fieldValue(colorTextC, europe), fieldValue(colorTextM, europe),
                  fieldValue(colorTextY, europe), fieldValue(colorTextK, europe));
}

void ZR_CMYKPlateSubstUI::setPanelColor(double c, double m, double y, double k) {
    showColor(colorDest, c, m, y, k);
}

void ZR_CMYKPlateSubstUI::setPanelColorSrc(double c, double m, double y, double k) {
    showColor(colorSrc, c, m, y, k);
}

// --- Spot colour names.

void ZR_CMYKPlateSubstUI::changeSpotColor() {
    if (spotColorText == nullptr) {
        return;
    }
    const auto value = SpotColorTable::shared().valueForName(spotColorText->stringValue());
    const auto cmyk = value ? cmykOfSpotRecordString(*value) : std::nullopt;
    if (cmyk) {
        setPanelColor(cmyk->cyan, cmyk->magenta, cmyk->yellow, cmyk->black);
    }
}

// The source side's counterpart of changeSpotColor, with the same rule that a failed lookup
// changes nothing.
void ZR_CMYKPlateSubstUI::changeSpotColorSrc() {
    if (spotColorTextSrc == nullptr) {
        return;
    }
    const auto value = SpotColorTable::shared().valueForName(spotColorTextSrc->stringValue());
    const auto cmyk = value ? cmykOfSpotRecordString(*value) : std::nullopt;
    if (cmyk) {
        setPanelColorSrc(cmyk->cyan, cmyk->magenta, cmyk->yellow, cmyk->black);
    }
}

void ZR_CMYKPlateSubstUI::stripLibraryItemPrefix(kit::NSComboBox* combo) {
    const std::string text = combo->stringValue();
    // The length must exceed the prefix, so a text of just the five spaces stays as it is and is
    // never turned into an empty name. Five spaces followed by "Red" become "Red". The callers
    // have already checked that combo is not null.
    if (text.size() > LibraryItem::prefix.size() && kit::hasPrefix(text, LibraryItem::prefix)) {
        combo->setStringValue(text.substr(LibraryItem::prefix.size()));
    }
}

void ZR_CMYKPlateSubstUI::changeSpotColorCombo(kit::NSObject* /*sender*/) {
    try {
        if (spotColorCombo == nullptr) {
            return;
        }
        // Comes before the lookup because the table is keyed by the bare name, and before the
        // colour space test so that the text is tidied in CMYK mode too.
        stripLibraryItemPrefix(spotColorCombo);
        // In CMYK mode the panel shows the fields' values, so a picked spot colour must not paint
        // over them.
        if (selectedColorSpace() == kColorSpaceCMYK) {
            return;
        }
        const auto value = SpotColorTable::shared().valueForName(spotColorCombo->stringValue());
        const auto cmyk = value ? cmykOfSpotRecordString(*value) : std::nullopt;
        if (cmyk) {
            setPanelColor(cmyk->cyan, cmyk->magenta, cmyk->yellow, cmyk->black);
        } else {
            // Without a record the panel goes to zero in all four inks, so it does not keep
            // showing the previous pick's colour under the new name.
            setPanelColor(0, 0, 0, 0);
        }
    } catch (const kit::Exception&) {
    }
}

void ZR_CMYKPlateSubstUI::changeSpotColorComboSrc(kit::NSObject* /*sender*/) {
    try {
        // Only the spot plate has a source side, so on a process plate this action does nothing.
        if (!isSpotPlate() || spotColorComboSrc == nullptr) {
            return;
        }
        stripLibraryItemPrefix(spotColorComboSrc);
        const auto value = SpotColorTable::shared().valueForName(spotColorComboSrc->stringValue());
        const auto cmyk = value ? cmykOfSpotRecordStringAsFloat(*value) : std::nullopt;
        if (cmyk) {
            setPanelColorSrc(cmyk->cyan, cmyk->magenta, cmyk->yellow, cmyk->black);
        } else {
            setPanelColorSrc(0, 0, 0, 0);
        }
    } catch (const kit::Exception&) {
    }
}

// Goes from the name to its record and from there to a list index, which is used directly as the
// item's position; the combo box items must therefore be in the order the records count them. When
// nothing matches, the earlier selection is not cleared here.
void ZR_CMYKPlateSubstUI::selectComboBoxWithColorName(const std::string& name,
                                                      kit::NSComboBox* combo) {
    if (combo == nullptr) {
        return;
    }
    const auto value = SpotColorTable::shared().valueForName(name);
    const auto index = value ? listIndexOfSpotRecordString(*value) : std::nullopt;
    // A list index from a selection dialog's table, or from an earlier pass, may point past the
    // items of this pass (or be negative in a damaged table): such a colour selects nothing.
    if (index && *index >= 0 && *index < combo->numberOfItems()) {
        combo->selectItemAtIndex(*index);
    }
}

// --- The selection dialogs.

SelectSpotColorWindowController* ZR_CMYKPlateSubstUI::spotColorDialog(
    std::unique_ptr<SelectSpotColorWindowController>& dialog) {
    // Each dialog is created on first use and then kept in the member passed in, so later runs
    // reuse the same controller. The returned pointer stays owned by that member.
    if (!dialog) {
        dialog = std::make_unique<SelectSpotColorWindowController>();
        // The bundle is asked for only at creation, so callbackObject should already have been set
        // by runModal; without it the dialog is set up with a null bundle.
        kit::NSBundle* bundle = callbackObject != nullptr ? callbackObject->getBundle() : nullptr;
        dialog->initializeWindow(ListRows{}, bundle, callbackObject,
                                 &ColorOptionsPaneController::getCmsSpotGetAllListData);
    }
    return dialog.get();
}

void ZR_CMYKPlateSubstUI::selectSpotColor(kit::NSObject* /*sender*/) {
    SelectSpotColorWindowController* dialog = spotColorDialog(selectSpotColorWindow);
    // Any result but OK leaves the name, the colour and the shared table untouched.
    if (dialog->runModal(callbackObject) != SelectSpotColorWindowController::kOKTag) {
        return;
    }
    if (spotColorText != nullptr) {
        spotColorText->setStringValue(dialog->selectedFile().value_or(""));
    }
    // The size is checked before indexing; with fewer than four components the panel keeps its
    // colour. The colour comes from the dialog itself, so it does not depend on the shared table.
    if (const auto cmyk = dialog->cmykValueOfSelectedFile(); cmyk && cmyk->size() >= 4) {
        setPanelColor(kit::doubleValue((*cmyk)[0]), kit::doubleValue((*cmyk)[1]),
                      kit::doubleValue((*cmyk)[2]), kit::doubleValue((*cmyk)[3]));
    }
    // On a process plate the dialog's table takes the place of the shared one, so later name
    // lookups use it. On the spot plate, where the source side reads the same table, it stays as
    // it is.
    if (!isSpotPlate()) {
        if (auto table = dialog->spotDataDictionary()) {
            SpotColorTable::shared().replaceWith(*table);
        }
    }
}

void ZR_CMYKPlateSubstUI::selectSpotColorSrc(kit::NSObject* /*sender*/) {
    SelectSpotColorWindowController* dialog = spotColorDialog(selectSpotColorSrcWindow);
    if (dialog->runModal(callbackObject) != SelectSpotColorWindowController::kOKTag) {
        return;
    }
    if (spotColorTextSrc != nullptr) {
        spotColorTextSrc->setStringValue(dialog->selectedFile().value_or(""));
    }
    // The table must be replaced and the name field filled before changeSpotColorSrc, which looks
    // that name up in the shared table to find the colour.
    if (auto table = dialog->spotDataDictionary()) {
        SpotColorTable::shared().replaceWith(*table);
    }
    changeSpotColorSrc();
}

// --- The library items of the two combo boxes.

kit::NSAttributedString ZR_CMYKPlateSubstUI::libraryItemString(
    const LibraryItem& item, kit::NSAttributedString::Arena* arena) {
    kit::NSTextAttributes swatch;
    swatch.backgroundColor =
        kit::NSColor::colorWithDeviceCyan(item.cyanFraction(), item.magentaFraction(),
                                          item.yellowFraction(), item.blackFraction(), 1.0);
    // Made once: a font is looked up by name in the kit's table of names.
    static const kit::NSFont swatchFont = kit::NSFont::systemFontOfSize(14);
    swatch.font = swatchFont;
    // The space in front of the name follows the four of the swatch, and together they form the
    // five that stripLibraryItemPrefix removes. A change to one needs the same change to the
    // other.
    std::string name;
    name.reserve(1 + item.name.size());
    name.push_back(' ');
    name.append(item.name);
    // Both branches build the same two runs, the coloured swatch and the plain name; only the
    // placement differs.
    if (arena != nullptr) {
        return kit::NSAttributedString({{LibraryItem::swatch, swatch}, {name, {}}}, *arena);
    }
    return kit::NSAttributedString({{LibraryItem::swatch, swatch}, {name, {}}});
}

void ZR_CMYKPlateSubstUI::addSourceItem(const LibraryItem& item) {
    if (spotColorComboSrc != nullptr) {
        _sourceLibraryItem = libraryItemString(item, _itemArena ? &*_itemArena : nullptr);
        // The item is copied, not moved, because addDestinationItem still needs it for the same
        // colour.
        spotColorComboSrc->addItemWithObjectValue(kit::ObjectValue(*_sourceLibraryItem));
    }
}

void ZR_CMYKPlateSubstUI::addDestinationItem(const LibraryItem& item) {
    // The source item made for this colour just before is shared, runs and attributes alike.
    std::optional<kit::NSAttributedString> shared = std::move(_sourceLibraryItem);
    // A moved-from optional still holds a value. Without this reset, a later colour that had no
    // source item would pick up the emptied one instead of building its own.
    _sourceLibraryItem.reset();
    if (spotColorCombo != nullptr) {
        // Falls back to a new item when no source item was made, as happens when the source combo
        // box is absent.
        spotColorCombo->addItemWithObjectValue(kit::ObjectValue(
            shared ? std::move(*shared)
                   : libraryItemString(item, _itemArena ? &*_itemArena : nullptr)));
    }
}

}  // namespace ComNORVESTAX4MORAV1ProductionPress_Plugin
