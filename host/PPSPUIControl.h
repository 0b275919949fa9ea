#pragma once

#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "host/ControlDescription.h"
#include "host/OptionStore.h"
#include "kit/appkit/NSButton.h"
#include "kit/appkit/NSPopUpButton.h"
#include "kit/appkit/NSTextField.h"
#include "plugin/framework/PPSPUI.h"

namespace host {
class SliderControl;
}

namespace ComNORVESTAX4MORAV1ProductionPress_Plugin {

// The host's print-option control: a view bound to one main keyword, built from its control
// description (host/README.md), holding ordinary kit controls: a label, and a pop-up button, a
// check box, a slider or a text field, and a push button when the description names one.
//
// It shows and changes its option in an option store. A control made while a StoreScope is
// active (the nib loader making the pane's controls while a host builds the pane) belongs to
// that scope's store; child controls belong to their parent's store; the host binds any other
// control it is handed (`bindToStore`). Until then a control keeps its value itself.
class PPSPUIControl : public PPSPUI, public host::OptionStore::Observer {
  public:
    // The class name under which the nib loader makes these controls.
    static constexpr const char* kClassName = "ComNORVESTAX4MORAV1ProductionPress_PluginPPSPUI";

    // While one exists, new controls belong to its store. Scopes nest.
    class StoreScope {
      public:
        explicit StoreScope(host::OptionStore* store);
        ~StoreScope();
        StoreScope(const StoreScope&) = delete;
        StoreScope& operator=(const StoreScope&) = delete;

      private:
        host::OptionStore* _previous;
    };

    explicit PPSPUIControl(kit::NSRect frame = kit::NSZeroRect);
    ~PPSPUIControl() override;

    // --- PPSPUI.
    void setControlDictionary(const kit::PropertyList* description,
                              kit::NSBundle* pluginBundle) override;
    void updateControl() override;
    std::string mainKeyword() const override { return _mainKeyword; }
    std::vector<PPSPUI*> childControls() const override;
    std::optional<std::string> getStringValue() const override;
    void setStringValue(const std::string& value) override;
    void setEnabled(bool enabled) override;
    bool isEnabled() const override { return _enabled; }
    void removePopupButtonArray(const std::vector<std::string>& values) override;
    void setPopupButtonArray(const std::vector<PopupEntry>& entries) override;
    bool updateWithPrintOption() override;
    void setDefault() override;
    void setToolTip(const std::string& toolTip) override;

    // --- The host's side.
    // Binds the control and its children to a store (nullptr: keeps its value itself); the
    // store's value is then what the control shows.
    void bindToStore(host::OptionStore* store);
    host::OptionStore* store() const { return _store; }
    // The keyword a control has when its description names none.
    void setMainKeyword(const std::string& keyword);
    bool hasMainKeyword() const { return !_mainKeyword.empty(); }
    // The description the control was made from. Its `children` are empty once the control is
    // made: each child's description is that child control's own (`children()`).
    const host::ControlDescription& description() const { return _description; }
    bool hasDescription() const { return _hasDescription; }
    std::vector<PPSPUIControl*> children() const { return _children; }

    // What a person sees.
    kit::NSTextField* label() const { return _label; }
    kit::NSPopUpButton* popUpButton() const { return _popUp; }
    kit::NSButton* checkBox() const { return _checkBox; }
    host::SliderControl* slider() const { return _slider; }
    kit::NSTextField* textField() const { return _textField; }
    kit::NSButton* button() const { return _button; }
    // The pop-up's entries as shown: (label, key), in the pop-up's order.
    const std::vector<PopupEntry>& popUpEntries() const { return _entries; }
    // What the control shows of its value, as text (the selected label, "on"/"off"/"mixed",
    // the slider's number, the text).
    std::string displayedValue() const;
    // The title a person reads beside the control (its label, or its check box's title),
    // without a trailing colon; empty when it has none.
    std::string shownTitle() const;

    // --- What the user does, one method per action. Each answers false, and nothing changes,
    // when the control cannot be operated (disabled, hidden, no such part or item). After the
    // value has changed the control posts its main keyword; the button posts the keyword
    // followed by "_Button".
    bool pickItem(long index);
    bool pickItemWithTitle(const std::string& title);
    bool clickCheckBox();
    bool moveSlider(double value);
    bool typeText(const std::string& text);
    bool pressButton();

    // --- OptionStore::Observer.
    void optionDidChange(const std::string& key) override;
    void optionStoreWillClose() override;

  private:
    // A child control is laid out by its parent once all its siblings are made
    // (`laidOutByParent`), not once by itself and again by the parent.
    // The description is taken over, not copied: the control is its only keeper.
    void apply(host::ControlDescription&& description, bool hasDescription,
               bool laidOutByParent = false);
    void clearParts();
    // An entry of the pop-up as given: its label and its key, held by the caller.
    using LabelAndKey = std::pair<const std::string*, const std::string*>;
    // Fills the pop-up (which exists) with entries; the caller shows the value. `labels`, when
    // given, are the entries' labels (entry i's label is labels[i]), which the pop-up may take
    // over.
    void fillPopUp(const std::vector<LabelAndKey>& entries,
                   std::vector<std::string>* labels = nullptr);
    // Lays the parts and the children out in the control's width; the control keeps its top
    // edge and takes the height its rows need, at least the height the nib gave it.
    void layOut();
    // Moves the views below the control by as much as its bottom edge moved.
    void flowSiblingsBelow(const kit::NSRect& before);
    void showValue();
    // The value as getStringValue answers it, read where it is held (nullptr: none); valid
    // until the value is written.
    const std::string* heldValue() const;
    // The text part's tool tip: its whole text while the text is wider than the part, else the
    // control's own.
    void updateTextToolTip();
    void writeValue(const std::string& value);
    // The user's change: writes the value and posts the keyword when it differs.
    void userChanged(const std::string& value);
    std::string localized(const std::string& key) const;
    std::optional<std::string> defaultValue() const;
    std::string sliderText(double value) const;

    void popUpAction(kit::NSObject* sender);
    void checkBoxAction(kit::NSObject* sender);
    void sliderAction(kit::NSObject* sender);
    void textAction(kit::NSObject* sender);
    void buttonAction(kit::NSObject* sender);

    std::string _mainKeyword;
    host::ControlDescription _description;
    bool _hasDescription = false;
    kit::NSBundle* _bundle = nullptr;      // not owned
    host::OptionStore* _store = nullptr;   // not owned
    std::optional<std::string> _ownValue;  // the value while no store is bound
    bool _enabled = true;
    std::optional<double> _roomHeight;  // the height the nib gave, set at the first layout

    // Parts, owned as subviews.
    kit::NSTextField* _label = nullptr;
    kit::NSPopUpButton* _popUp = nullptr;
    kit::NSButton* _checkBox = nullptr;
    host::SliderControl* _slider = nullptr;
    kit::NSTextField* _textField = nullptr;
    kit::NSButton* _button = nullptr;
    std::vector<PPSPUIControl*> _children;
    std::vector<PopupEntry> _entries;
};

}  // namespace ComNORVESTAX4MORAV1ProductionPress_Plugin
