// The editor's life, its nib, the string it edits and the two layouts. Colour entry lives in
// ZR_CMYKPlateSubstUI_ColorEntry.cpp, the replacement table in ZR_CMYKPlateSubstUI_Table.cpp.

#include "plugin/substitution/ZR_CMYKPlateSubstUI.h"

#include "kit/appkit/NSApplication.h"
#include "kit/appkit/NSAttributedString.h"
#include "kit/appkit/NSBox.h"
#include "kit/appkit/NSButton.h"
#include "kit/appkit/NSCell.h"
#include "kit/appkit/NSComboBox.h"
#include "kit/appkit/NSFont.h"
#include "kit/appkit/NSImageView.h"
#include "kit/appkit/NSPopUpButton.h"
#include "kit/appkit/NSScrollView.h"
#include "kit/appkit/NSStepper.h"
#include "kit/appkit/NSTableColumn.h"
#include "kit/appkit/NSTableView.h"
#include "kit/appkit/NSTextField.h"
#include "kit/appkit/NSTextFieldCell.h"
#include "kit/appkit/NSWindow.h"
#include "kit/foundation/Exception.h"
#include "plugin/dialogs/IconedCell.h"
#include "plugin/dialogs/SelectSpotColorWindowController.h"
#include "plugin/substitution/SubstitutionOptionString.h"

namespace ComNORVESTAX4MORAV1ProductionPress_Plugin {

namespace {

// Labels and buttons of the window that are found by their tag and titled at set-up.
struct TaggedText {
    kit::NSInteger tag;
    const char* key;
};
constexpr TaggedText kTaggedTexts[] = {
    {1001, "LABEL_SPOTCOLOR_TITLE"},
    {1011, "LABEL_COLORSPACE_TITLE"},
    {1012, "LABEL_SPOTCOLOR_TITLE"},
    {1021, "LABEL_OUTPUT_TITLE"},
    {2001, "LABEL_ADD"},
    {2002, "LABEL_DELETE"},
    {3001, "LABEL_SELECT"},
    {3002, "LABEL_SELECT"},
    {4001, "LABEL_SOURCE"},
    {4002, "LABEL_DEST"},
};

// Where the spot plate layout puts OK and Cancel: the window is wider than the process plate's.
constexpr kit::NSPoint kSpotPlateCancelOrigin{567, 12};
constexpr kit::NSPoint kSpotPlateOKOrigin{462, 12};
// The option string's line spans the window with its margins, in either layout.
constexpr kit::CGFloat kEditFieldMargins = 40;

}  // namespace

ZR_CMYKPlateSubstUI::ZR_CMYKPlateSubstUI(std::string name) : _uniqueName(std::move(name)) {}

ZR_CMYKPlateSubstUI::~ZR_CMYKPlateSubstUI() {
    // The window and its table outlive this part of the object (the base class keeps the nib's
    // objects): they must not call back into an editor that is going away.
    if (tableReplace != nullptr) {
        tableReplace->setDelegate(nullptr);
        tableReplace->setDataSource(nullptr);
    }
    if (theWindow != nullptr) {
        theWindow->setDelegate(nullptr);
    }
    selectSpotColorWindow.reset();
    selectSpotColorSrcWindow.reset();
}

bool ZR_CMYKPlateSubstUI::loadWindowNib(kit::NSBundle* bundle) {
    if (bundle == nullptr) {
        return false;
    }
    _bundle = bundle;
    return initWithWindowNibName(nibName(), this, *bundle);
}

const kit::NibConnections& ZR_CMYKPlateSubstUI::nibConnections() const {
    using E = ZR_CMYKPlateSubstUI;
    static const kit::NibConnections table =
        kit::NibConnections()
            .include(kit::NSWindowController::windowControllerConnections())
            .outlet("editField", &E::editField)
            .outlet("okButton", &E::okButton)
            .outlet("cancelButton", &E::cancelButton)
            .outlet("colorTextC", &E::colorTextC)
            .outlet("colorTextM", &E::colorTextM)
            .outlet("colorTextY", &E::colorTextY)
            .outlet("colorTextK", &E::colorTextK)
            .outlet("colorSpaceButton", &E::colorSpaceButton)
            .outlet("spotColorCombo", &E::spotColorCombo)
            .outlet("spotColorComboSrc", &E::spotColorComboSrc)
            .outlet("spotColorText", &E::spotColorText)
            .outlet("spotColorTextSrc", &E::spotColorTextSrc)
            .outlet("selectButton", &E::selectButton)
            .outlet("selectButtonSrc", &E::selectButtonSrc)
            .outlet("stepperC", &E::stepperC)
            .outlet("stepperM", &E::stepperM)
            .outlet("stepperY", &E::stepperY)
            .outlet("stepperK", &E::stepperK)
            .outlet("colorSrc", &E::colorSrc)
            .outlet("colorDest", &E::colorDest)
            .outlet("theWindow", &E::theWindow)
            .outlet("boxSrc", &E::boxSrc)
            .outlet("boxDest", &E::boxDest)
            .outlet("tableReplace", &E::tableReplace)
            .outlet("imageArrow", &E::imageArrow)
            .outlet("buttonAdd", &E::buttonAdd)
            .outlet("buttonDel", &E::buttonDel)
            .outlet("tebleScrollReplace", &E::tebleScrollReplace)
            .action("stopModal:", &E::stopModal)
            .action("cancelButtonAction:", &E::cancelButtonAction)
            .action("textColorVal:", &E::textColorVal)
            .action("stepColorVal:", &E::stepColorVal)
            .action("changeColorSpaceButton:", &E::changeColorSpaceButton)
            .action("changeSpotColorCombo:", &E::changeSpotColorCombo)
            .action("changeSpotColorComboSrc:", &E::changeSpotColorComboSrc)
            .action("selectSpotColor:", &E::selectSpotColor)
            .action("selectSpotColorSrc:", &E::selectSpotColorSrc)
            .action("tableReplaceAdd:", &E::tableReplaceAdd)
            .action("tableReplaceDel:", &E::tableReplaceDel)
            .action("replaceTableAction:", &E::replaceTableAction);
    return table;
}

std::string ZR_CMYKPlateSubstUI::localized(const std::string& key) const {
    if (_bundle == nullptr) {
        return key;
    }
    return _bundle->localizedStringForKey(key, "", "Localizable");
}

bool ZR_CMYKPlateSubstUI::isSpotPlate() const { return _uniqueName == kSpotPlateKey; }

// --- Set-up.

void ZR_CMYKPlateSubstUI::awakeFromNib() {
    if (theWindow != nullptr) {
        theWindow->center();
    }
    if (cancelButton != nullptr) {
        cancelButton->setTitle(localized("LABEL_CANCEL"));
    }
    if (okButton != nullptr) {
        okButton->setTitle(localized("LABEL_OK"));
    }
    if (theWindow != nullptr) {
        theWindow->setTitle(localized(isSpotPlate() ? "LABEL_SPOTCOLOR_EDIT" : "LABEL_CMYK_EDIT"));
        for (const TaggedText& t : kTaggedTexts) {
            kit::NSView* view = theWindow->viewWithTag(t.tag);
            if (auto* button = dynamic_cast<kit::NSButton*>(view)) {
                button->setTitle(localized(t.key));
            } else if (auto* label = dynamic_cast<kit::NSTextField*>(view)) {
                label->setStringValue(localized(t.key));
            }
        }
    }
    if (editField != nullptr) {
        // A spot plate's string grows with every entry and soon outgrows its one line: its end,
        // where Add puts the newest entry, stays in view behind an ellipsis, and the whole
        // string is the field's tool tip.
        editField->setLineBreakMode(kit::NSLineBreakByTruncatingHead);
    }
    if (colorSpaceButton != nullptr) {
        colorSpaceButton->removeAllItems();
        colorSpaceButton->addItemWithTitle(localized("LABEL_CMYK"));
        colorSpaceButton->addItemWithTitle(localized("LABEL_SPOTCOLOR"));
    }
    if (tableReplace != nullptr) {
        const std::pair<const char*, const char*> columns[] = {{"src", "LABEL_SOURCE"},
                                                               {"dest", "LABEL_DEST"}};
        for (const auto& [identifier, key] : columns) {
            kit::NSTableColumn* column = tableReplace->tableColumnWithIdentifier(identifier);
            if (column == nullptr) {
                continue;
            }
            auto header = std::make_unique<kit::NSTextFieldCell>(localized(key));
            header->setAlignment(kit::NSTextAlignmentLeft);
            column->setHeaderCell(std::move(header));
            column->setDataCell(std::make_unique<IconedCell>(this));
        }
    }
}

// --- The string.

void ZR_CMYKPlateSubstUI::setPrintOptions(const EditorOptions& options) {
    const auto value = options.find(_uniqueName);
    _printOptionString = SharedText(value != options.end() ? value->second : std::string());
    _printOptionStringOrg = _printOptionString;
    showPrintOptionString();
    _spot_replace_data.clear();
    _entryInBoxes.reset();

    SpotColorTable& table = SpotColorTable::shared();
    table.createIfNeeded();
    reloadTable(false);
    if (spotColorComboSrc != nullptr) {
        spotColorComboSrc->removeAllItems();
    }
    if (spotColorCombo != nullptr) {
        spotColorCombo->removeAllItems();
    }
    table.setListIndex(0);

    _itemArena.emplace();
    loadSpotColorLibraries(options, LibraryLoadTarget{_uniqueName, this});
    _itemArena.reset();

    setInitialData();
    update();
}

ZR_CMYKPlateSubstUI::EditorOptions ZR_CMYKPlateSubstUI::printOptions() {
    setPrintOptionString();
    return EditorOptions{{_uniqueName, _printOptionString.get()}};
}

void ZR_CMYKPlateSubstUI::setPrintOptionString() {
    try {
        std::string text;
        if (isSpotPlate()) {
            text = _spot_replace_data.joined(substitutionSeparator(isEurope()));
        } else {
            text = getColorDestString();
        }
        _printOptionString = SharedText(std::move(text));
        showPrintOptionString();
    } catch (const kit::Exception&) {
        // The string keeps what it held.
    }
}

void ZR_CMYKPlateSubstUI::showPrintOptionString() {
    if (editField != nullptr) {
        editField->setObjectValue(kit::ObjectValue(_printOptionString));
        editField->setToolTip(_printOptionString.get());
    }
}

std::string ZR_CMYKPlateSubstUI::getColorDestString() const {
    auto text = [](const kit::NSTextField* field) {
        return field != nullptr ? field->stringValue() : std::string();
    };
    return colorDestString(selectedColorSpace() == kColorSpaceCMYK, text(colorTextC),
                           text(colorTextM), text(colorTextY), text(colorTextK),
                           text(spotColorText));
}

std::optional<kit::NSColor> ZR_CMYKPlateSubstUI::iconColorWithString(const std::string& text) {
    double c = 0, m = 0, y = 0, k = 0;
    getValueFromReplaceString(text, spotLabel(), c, m, y, k);
    return kit::NSColor::colorWithDeviceCyan(c, m, y, k, 1.0);
}

// --- Showing the received string and laying the dialog out.

void ZR_CMYKPlateSubstUI::setInitialData() {
    // 0.004 shows as 0.00 and is no exact zero, as a value read back from a field never is.
    setEditStepperColor(0.004, 0.004, 0.004, 0.004);
    if (spotColorCombo != nullptr && spotColorCombo->numberOfItems() > 0) {
        spotColorCombo->selectItemAtIndex(0);
        if (isSpotPlate() && spotColorComboSrc != nullptr &&
            spotColorComboSrc->numberOfItems() > 0) {
            spotColorComboSrc->selectItemAtIndex(0);
        }
    }
    selectColorSpace(kColorSpaceCMYK);

    if (isSpotPlate() && !printOptionString().empty()) {
        _spot_replace_data =
            SubstitutionEntryList(_printOptionString, substitutionSeparator(isEurope()));
        reloadTable(true);
        selectColorSpace(kColorSpaceSpot);
        if (_spot_replace_data.empty()) {
            for (kit::NSComboBox* combo : {spotColorCombo, spotColorComboSrc}) {
                if (combo != nullptr && combo->numberOfItems() > 0) {
                    combo->selectItemAtIndex(0);
                }
            }
        }
        return;
    }

    const ProcessPlateDestination destination = parseProcessPlateString(printOptionString());
    switch (destination.kind) {
        case ProcessPlateDestination::Kind::CMYK:
            setEditStepperColor(destination.cyan, destination.magenta, destination.yellow,
                                destination.black);
            selectColorSpace(kColorSpaceCMYK);
            break;
        case ProcessPlateDestination::Kind::Spot:
            selectColorSpace(kColorSpaceSpot);
            if (spotColorText != nullptr) {
                spotColorText->setStringValue(destination.name);
            }
            if (SpotColorTable::shared().containsName(destination.name)) {
                selectComboBoxWithColorName(destination.name, spotColorCombo);
            } else {
                showNameInCombo(spotColorCombo, destination.name);
            }
            break;
        case ProcessPlateDestination::Kind::None:
            // No destination: the name fields let go of what an earlier string put there, or
            // saving unchanged would write that name back; a combo box without a selected
            // library item lets go of the name it was given as its text.
            for (kit::NSTextField* name : {spotColorText, spotColorTextSrc}) {
                if (name != nullptr) {
                    name->setStringValue("");
                }
            }
            for (kit::NSComboBox* combo : {spotColorCombo, spotColorComboSrc}) {
                if (combo != nullptr && combo->indexOfSelectedItem() == kit::NSNotFoundIndex) {
                    combo->setStringValue("");
                }
            }
            showColor(colorDest, 0, 0, 0, 0);
            showColor(colorSrc, 0, 0, 0, 0);
            selectColorSpace(kColorSpaceSpot);
            break;
    }
}

void ZR_CMYKPlateSubstUI::update() {
    if (!isSpotPlate()) {
        for (kit::NSView* view : std::initializer_list<kit::NSView*>{
                 boxSrc, tebleScrollReplace, imageArrow, buttonAdd, buttonDel}) {
            if (view != nullptr) {
                view->setHidden(true);
            }
        }
        if (boxDest != nullptr && boxSrc != nullptr) {
            boxDest->setFrameOrigin(boxSrc->frame().origin);
        }
        if (theWindow != nullptr) {
            const kit::NSRect frame = theWindow->frame();
            theWindow->setFrame(kit::NSMakeRect(frame.origin.x, frame.origin.y, kProcessPlateWidth,
                                                kProcessPlateHeight),
                                true, true);
        }
        return;
    }
    if (editField != nullptr && theWindow != nullptr) {
        editField->setFrameSize(kit::NSMakeSize(theWindow->frame().size.width - kEditFieldMargins,
                                                editField->frame().size.height));
    }
    if (cancelButton != nullptr) {
        cancelButton->setFrameOrigin(kSpotPlateCancelOrigin);
    }
    if (okButton != nullptr) {
        okButton->setFrameOrigin(kSpotPlateOKOrigin);
        okButton->setEnabled(false);
    }
    if (buttonDel != nullptr) {
        buttonDel->setEnabled(false);
    }
}

// --- The modal run.

kit::NSInteger ZR_CMYKPlateSubstUI::runModal(ColorOptionsPaneController* sender) {
    callbackObject = sender;
    if (theWindow == nullptr) {
        return kit::NSModalResponseAbort;
    }
    return kit::NSApplication::sharedApplication().runModalForWindow(theWindow);
}

void ZR_CMYKPlateSubstUI::windowDidBecomeMain(const kit::NSNotification& /*notification*/) {
    changeColorSpaceButton(nullptr);
    // The window also becomes main again when a selection dialog or an alert above it closes;
    // the selected row is already in the boxes then, and putting it back would undo what the
    // user has set since selecting it.
    if (!selectedEntryIsInBoxes()) {
        replaceTableAction(nullptr);
    }
    changeSpotColorSrc();
}

void ZR_CMYKPlateSubstUI::stopModal(kit::NSObject* sender) {
    const auto* control = dynamic_cast<const kit::NSView*>(sender);
    const kit::NSInteger tag = control != nullptr ? control->tag() : 0;
    if (theWindow != nullptr) {
        // Ends an edit in progress, so that a value typed without Return counts.
        theWindow->makeFirstResponder(nullptr);
    }
    // A process plate's string is the destination name itself: only a name that begins with
    // "=" would read back as something else (a CMYK destination). Any other name, the
    // received one left as it came included ("A=C1"), is saved as it stands.
    if (tag == kOKTag && !isSpotPlate() && selectedColorSpace() == kColorSpaceSpot &&
        spotColorText != nullptr && !processPlateNameReadsBack(spotColorText->stringValue())) {
        runAlert("LABEL_ALERT_CANT_USE_NAME", "", false);
        return;
    }
    if (theWindow != nullptr) {
        theWindow->orderOut(sender);
    }
    kit::NSApplication::sharedApplication().stopModalWithCode(tag);
}

// --- Small helpers shared by the editor's files.

kit::NSInteger ZR_CMYKPlateSubstUI::selectedColorSpace() const {
    return colorSpaceButton != nullptr ? colorSpaceButton->indexOfSelectedItem()
                                       : kit::NSNotFoundIndex;
}

void ZR_CMYKPlateSubstUI::selectColorSpace(kit::NSInteger index) {
    if (colorSpaceButton != nullptr && index < colorSpaceButton->numberOfItems()) {
        colorSpaceButton->selectItemAtIndex(index);
    }
}

void ZR_CMYKPlateSubstUI::showColor(kit::NSTextField* field, double c, double m, double y,
                                    double k) {
    if (field != nullptr) {
        field->setBackgroundColor(
            kit::NSColor::colorWithDeviceCyan(c * 0.01, m * 0.01, y * 0.01, k * 0.01, 1.0));
    }
}

void ZR_CMYKPlateSubstUI::showNameInCombo(kit::NSComboBox* combo, const std::string& name) {
    if (combo == nullptr) {
        return;
    }
    const kit::NSInteger selected = combo->indexOfSelectedItem();
    if (selected != kit::NSNotFoundIndex) {
        combo->deselectItemAtIndex(selected);
    }
    combo->setStringValue(name);
}

kit::NSTextField* ZR_CMYKPlateSubstUI::colorTextOutlet(kit::NSInteger tag) const {
    switch (tag) {
        case kCyanTag: return colorTextC;
        case kMagentaTag: return colorTextM;
        case kYellowTag: return colorTextY;
        case kBlackTag: return colorTextK;
        default: return nullptr;
    }
}

kit::NSStepper* ZR_CMYKPlateSubstUI::stepperOutlet(kit::NSInteger tag) const {
    switch (tag) {
        case kCyanTag: return stepperC;
        case kMagentaTag: return stepperM;
        case kYellowTag: return stepperY;
        case kBlackTag: return stepperK;
        default: return nullptr;
    }
}

}  // namespace ComNORVESTAX4MORAV1ProductionPress_Plugin
