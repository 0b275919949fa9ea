#pragma once

#include <map>
#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "kit/appkit/AppKitTypes.h"
#include "kit/appkit/NSAttributedString.h"
#include "kit/appkit/NSColor.h"
#include "kit/appkit/NSTableViewDataSource.h"
#include "kit/appkit/NSTableViewDelegate.h"
#include "kit/appkit/NSWindowController.h"
#include "kit/appkit/NSWindowDelegate.h"
#include "kit/appkit/ObjectValue.h"
#include "kit/foundation/NSBundle.h"
#include "kit/foundation/NSNotificationCenter.h"
#include "kit/foundation/NSObject.h"
#include "plugin/dialogs/IconProperty.h"
#include "plugin/substitution/SpotColorLibrary.h"
#include "plugin/substitution/SubstitutionEntryList.h"

namespace kit {
class NSBox;
class NSButton;
class NSComboBox;
class NSImageView;
class NSPopUpButton;
class NSScrollView;
class NSStepper;
class NSTableColumn;
class NSTableView;
class NSTextField;
class NSWindow;
}  // namespace kit

namespace ComNORVESTAX4MORAV1ProductionPress_Plugin {

class ColorOptionsPaneController;
class SelectSpotColorWindowController;

// The spot colour substitution editor: the modal dialog in which the user edits one plate's
// substitution option string. A process plate (C, M, Y, K) gets one destination colour, a CMYK
// value or a spot colour name; the spot plate gets a replacement table that maps source spot
// colours to spot or CMYK destinations. The pane keeps one editor per plate, hands it the
// option's current value with setPrintOptions, runs it and takes the edited value back with
// printOptions.
//
// The grammar of the string and the spot colour libraries live in SubstitutionOptionString and
// SpotColorLibrary; the editor's string operations are thin calls on them.
//
// The window comes from the nib "ZR_CMYKPlateSubstUI", loaded once with the editor as owner
// (loadWindowNib). The editor is its window's delegate, its table's data source and delegate,
// and the icon property of the table's two swatch cells.
//
// Choices of this editor:
// - Each side's name field and combo box are two controls: the name field holds the colour
//   that an entry is formed from; the combo box offers the loaded library colours and shows
//   the picked one's colour. A programmatic choice of a library item (a received name, a
//   selected row) shows the item's text with its five leading spaces, as the toolkit does.
// - The CMYK fields also send their action when editing ends, so a value typed without Return
//   is limited and written as a number text before OK takes it; the steppers run from 0 to
//   100 by 1. The option string field only shows the string and cannot be edited.
// - A list index outside the combo box's items (negative in a damaged table, or from a
//   selection dialog's table) selects nothing.
// - After Add and Delete the last row's selection change always runs, also when the table
//   sees no change because the selected row keeps its number but now holds another entry.
// - Cancel's tag is 0. Options without an entry under the unique name give the empty string.
class ZR_CMYKPlateSubstUI : public kit::NSWindowController,
                            public IconProperty,
                            public kit::NSTableViewDataSource,
                            public kit::NSTableViewDelegate,
                            public kit::NSWindowDelegate,
                            public LibraryItemSink {
  public:
    // The editor options: plate key to option string, and the spot colour data entries.
    using EditorOptions = std::map<std::string, std::string>;

    static constexpr const char* kNibName = "ZR_CMYKPlateSubstUI";

    // Tags of the OK button (the run's result when the user saves) and of the CMYK fields and
    // steppers (cyan, magenta, yellow, black).
    static constexpr kit::NSInteger kOKTag = 1;
    static constexpr kit::NSInteger kCyanTag = 100;
    static constexpr kit::NSInteger kMagentaTag = 101;
    static constexpr kit::NSInteger kYellowTag = 102;
    static constexpr kit::NSInteger kBlackTag = 103;

    // Items of the colour space button.
    static constexpr kit::NSInteger kColorSpaceCMYK = 0;
    static constexpr kit::NSInteger kColorSpaceSpot = 1;

    // The process plate layout's window size.
    static constexpr kit::CGFloat kProcessPlateWidth = 323;
    static constexpr kit::CGFloat kProcessPlateHeight = 365;

    // initWithName: the plate key becomes the editor's unique name.
    explicit ZR_CMYKPlateSubstUI(std::string name);
    ~ZR_CMYKPlateSubstUI() override;

    // Loads the window from the nib named by nibName in the bundle (the plug-in bundle, whose
    // "Localizable" table also gives the editor's texts; not owned), with the editor as owner.
    // False when there is no bundle or the nib cannot be loaded (loadError says why); the
    // editor then has no window and runModal answers kit::NSModalResponseAbort.
    bool loadWindowNib(kit::NSBundle* bundle);

    // --- What the pane asks of the editor.
    const std::string& uniqueName() const { return _uniqueName; }
    std::string nibName() const { return kNibName; }
    std::vector<std::string> supportedMainKeywords() const { return {_uniqueName}; }
    // Takes the value under the unique name as the string to edit (an empty string when the
    // options have none), loads the spot colour libraries the options name and shows the
    // string.
    void setPrintOptions(const EditorOptions& options);
    // Rebuilds the string from the dialog and answers it under the unique name.
    EditorOptions printOptions();
    // Keeps the pane as the callback object (getBundle, getCmsSpotGetAllListData; not owned)
    // and runs the window application-modally: 1 when the user saved.
    kit::NSInteger runModal(ColorOptionsPaneController* sender);

    // --- The string.
    void setPrintOptionString();
    std::string getColorDestString() const;
    std::optional<kit::NSColor> iconColorWithString(const std::string& text) override;
    bool isSpotPlate() const;
    // The string differs from the received value.
    bool isChanged() const { return !(_printOptionString == _printOptionStringOrg); }
    const std::string& printOptionString() const { return _printOptionString.get(); }
    const std::string& printOptionStringOrg() const { return _printOptionStringOrg.get(); }
    const SubstitutionEntryList& spotReplaceData() const { return _spot_replace_data; }

    // --- Set-up and layout.
    void awakeFromNib() override;
    void setInitialData();
    void update();
    void windowDidBecomeMain(const kit::NSNotification& notification) override;

    // --- Colour entry (actions; the sender is the control).
    void changeColorSpaceButton(kit::NSObject* sender);
    void stepColorVal(kit::NSObject* sender);
    void textColorVal(kit::NSObject* sender);
    void changeSpotColorCombo(kit::NSObject* sender);
    void changeSpotColorComboSrc(kit::NSObject* sender);
    void selectSpotColor(kit::NSObject* sender);
    void selectSpotColorSrc(kit::NSObject* sender);

    void setEditStepperColor(double c, double m, double y, double k);
    void setPanelColor();
    void setPanelColor(double c, double m, double y, double k);
    void setPanelColorSrc(double c, double m, double y, double k);
    void changeSpotColor();
    void changeSpotColorSrc();
    void selectComboBoxWithColorName(const std::string& name, kit::NSComboBox* combo);

    // --- The replacement table.
    kit::NSInteger numberOfRowsInTableView(kit::NSTableView* tableView) override;
    kit::ObjectValue tableView(kit::NSTableView* tableView, kit::NSTableColumn* column,
                               kit::NSInteger row) override;
    using kit::NSTableViewDelegate::tableView;
    void tableViewSelectionDidChange(const kit::NSNotification& notification) override;
    void replaceTableAction(kit::NSObject* sender);
    void tableReplaceAdd(kit::NSObject* sender);
    void tableReplaceDel(kit::NSObject* sender);
    void cancelButtonAction(kit::NSObject* sender);
    void stopModal(kit::NSObject* sender);

    const kit::NibConnections& nibConnections() const override;

    // --- The window's parts, for those who show or check the dialog.
    kit::NSWindow* theWindowOutlet() const { return theWindow; }
    kit::NSTextField* editFieldOutlet() const { return editField; }
    kit::NSButton* okButtonOutlet() const { return okButton; }
    kit::NSButton* cancelButtonOutlet() const { return cancelButton; }
    kit::NSPopUpButton* colorSpaceButtonOutlet() const { return colorSpaceButton; }
    kit::NSTextField* colorTextOutlet(kit::NSInteger tag) const;
    kit::NSStepper* stepperOutlet(kit::NSInteger tag) const;
    kit::NSComboBox* spotColorComboOutlet() const { return spotColorCombo; }
    kit::NSComboBox* spotColorComboSrcOutlet() const { return spotColorComboSrc; }
    kit::NSTextField* spotColorTextOutlet() const { return spotColorText; }
    kit::NSTextField* spotColorTextSrcOutlet() const { return spotColorTextSrc; }
    kit::NSButton* selectButtonOutlet() const { return selectButton; }
    kit::NSButton* selectButtonSrcOutlet() const { return selectButtonSrc; }
    kit::NSTextField* colorSrcOutlet() const { return colorSrc; }
    kit::NSTextField* colorDestOutlet() const { return colorDest; }
    kit::NSBox* boxSrcOutlet() const { return boxSrc; }
    kit::NSBox* boxDestOutlet() const { return boxDest; }
    kit::NSTableView* tableReplaceOutlet() const { return tableReplace; }
    kit::NSImageView* imageArrowOutlet() const { return imageArrow; }
    kit::NSButton* buttonAddOutlet() const { return buttonAdd; }
    kit::NSButton* buttonDelOutlet() const { return buttonDel; }
    kit::NSScrollView* tebleScrollReplaceOutlet() const { return tebleScrollReplace; }
    SelectSpotColorWindowController* selectSpotColorWindowController() const {
        return selectSpotColorWindow.get();
    }
    SelectSpotColorWindowController* selectSpotColorSrcWindowController() const {
        return selectSpotColorSrcWindow.get();
    }
    ColorOptionsPaneController* callbackObjectOfRun() const { return callbackObject; }

    // The combo box item of a loaded library colour: four spaces on the colour's background in
    // the system font at 14 points, then a space and the name.
    // The item is placed in the arena when one is given.
    static kit::NSAttributedString libraryItemString(
        const LibraryItem& item, kit::NSAttributedString::Arena* arena = nullptr);

  private:
    // LibraryItemSink: the loading pass hands over every loaded colour.
    void addSourceItem(const LibraryItem& item) override;
    void addDestinationItem(const LibraryItem& item) override;

    std::string localized(const std::string& key) const;
    std::string spotLabel() const { return localized("LABEL_SPOTCOLOR"); }
    kit::NSInteger selectedColorSpace() const;
    void selectColorSpace(kit::NSInteger index);
    // A CMYK field's value: its text with every "," read as "." (always, or only in European
    // mode), as a double; 0 when it holds no number.
    double fieldValue(const kit::NSTextField* field, bool commaAsPoint) const;
    void showColor(kit::NSTextField* field, double c, double m, double y, double k);
    // Gives the combo box a name as its text, without a selected item.
    static void showNameInCombo(kit::NSComboBox* combo, const std::string& name);
    // The combo box's text without the five spaces of a picked library item.
    static void stripLibraryItemPrefix(kit::NSComboBox* combo);
    // The selected row when it lies within the table, else -1.
    kit::NSInteger selectedEntryRow() const;
    // The selected row, holding the entry it held, is the one last put into the boxes.
    bool selectedEntryIsInBoxes() const;
    void reloadTable(bool scrollToEnd);
    // Selects the last row without extending the selection; its selection change always runs.
    void selectLastRow();
    void updateOKButton();
    SelectSpotColorWindowController* spotColorDialog(
        std::unique_ptr<SelectSpotColorWindowController>& dialog);
    kit::NSInteger runAlert(const std::string& titleKey, const std::string& messageKey,
                            bool withCancel) const;

    // Outlets (the nib's, not owned).
    kit::NSTextField* editField = nullptr;
    kit::NSButton* okButton = nullptr;
    kit::NSButton* cancelButton = nullptr;
    kit::NSTextField* colorTextC = nullptr;
    kit::NSTextField* colorTextM = nullptr;
    kit::NSTextField* colorTextY = nullptr;
    kit::NSTextField* colorTextK = nullptr;
    kit::NSPopUpButton* colorSpaceButton = nullptr;
    kit::NSComboBox* spotColorCombo = nullptr;
    kit::NSComboBox* spotColorComboSrc = nullptr;
    kit::NSTextField* spotColorText = nullptr;
    kit::NSTextField* spotColorTextSrc = nullptr;
    kit::NSButton* selectButton = nullptr;
    kit::NSButton* selectButtonSrc = nullptr;
    kit::NSStepper* stepperC = nullptr;
    kit::NSStepper* stepperM = nullptr;
    kit::NSStepper* stepperY = nullptr;
    kit::NSStepper* stepperK = nullptr;
    kit::NSTextField* colorSrc = nullptr;
    kit::NSTextField* colorDest = nullptr;
    kit::NSWindow* theWindow = nullptr;
    kit::NSBox* boxSrc = nullptr;
    kit::NSBox* boxDest = nullptr;
    kit::NSTableView* tableReplace = nullptr;
    kit::NSImageView* imageArrow = nullptr;
    kit::NSButton* buttonAdd = nullptr;
    kit::NSButton* buttonDel = nullptr;
    kit::NSScrollView* tebleScrollReplace = nullptr;

    std::string _uniqueName;
    SubstitutionEntryList _spot_replace_data;
    // The string being edited, the one received, and the option string field's value share one
    // text until an edit replaces it: a spot plate's table of many thousand entries is held
    // once, not three times.
    using SharedText = kit::ObjectValue::Held<std::string>;
    void showPrintOptionString();
    SharedText _printOptionString{std::string()};
    SharedText _printOptionStringOrg{std::string()};
    // The row and entry that replaceTableAction last put into the boxes.
    std::optional<std::pair<kit::NSInteger, std::string>> _entryInBoxes;
    // The spot plate's source item of the colour being loaded, which its destination item
    // shares: the pass hands every colour to the source list first.
    std::optional<kit::NSAttributedString> _sourceLibraryItem;
    // The loading pass's items are placed side by side, for the pass only.
    std::optional<kit::NSAttributedString::Arena> _itemArena;
    ColorOptionsPaneController* callbackObject = nullptr;  // not owned
    std::unique_ptr<SelectSpotColorWindowController> selectSpotColorWindow;
    std::unique_ptr<SelectSpotColorWindowController> selectSpotColorSrcWindow;
    kit::NSBundle* _bundle = nullptr;  // not owned
};

}  // namespace ComNORVESTAX4MORAV1ProductionPress_Plugin
