#include "plugin/pane/ColorOptionsPaneController.h"

#include <utility>

#include "kit/appkit/NSButton.h"
#include "kit/appkit/NSTabView.h"
#include "kit/appkit/NSTabViewItem.h"
#include "kit/appkit/NSTextField.h"
#include "kit/appkit/NSView.h"
#include "kit/appkit/NibLoader.h"
#include "kit/foundation/NSLog.h"
#include "kit/foundation/NSString.h"
#include "kit/foundation/NSUserDefaults.h"
#include "plugin/cmyk/CMYKWindowController.h"
#include "plugin/dialogs/SelectProfileWindowController.h"
#include "plugin/dialogs/SelectWindowController.h"
#include "plugin/framework/PPSPUI.h"
#include "plugin/substitution/ZR_CMYKPlateSubstUI.h"
#include "plugin/util/ControlDescriptions.h"
#include "plugin/util/NotifyUnit.h"

namespace ComNORVESTAX4MORAV1ProductionPress_Plugin {

namespace {

using Pane = ColorOptionsPaneController;

// The pane's thirty print-option controls, in the order they are bound. The main keyword is the
// description's key and the control list's key alike.
struct Binding {
    const char* mainKeyword;
    // A pointer to member instead of a control pointer: one static table then serves every pane
    // object, and it can be built before the nib has filled the fields.
    PPSPUI* Pane::*control;
};

}  // namespace

// The binding table and the nib's outlets and actions. Both name the pane's fields, so they are
// built by a friend of the pane.
struct ColorOptionsPaneControllerTables {
    // Built on the first call and shared from then on. The nib connections, the binding loop and
    // the control list are all driven by this table, so the three cannot drift apart.
    static const std::vector<Binding>& bindings() {
        static const std::vector<Binding> table = {
            {"ColorMode", &Pane::_ppsp_ColorMode},
            {"CmykColorCorrection", &Pane::_ppsp_CmykColorCorrection},
            {"CmykColorCorrectionSystem", &Pane::_ppsp_CmykColorCorrectionSystem},
            {"CmykSpotColorOverlapPriority", &Pane::_ppsp_CmykSpotColorOverlapPriority},
            {"CmykMakeUpPriority", &Pane::_ppsp_CmykMakeUpPriority},
            {"UsePdlCmykRenderingIntent", &Pane::_ppsp_UsePdlCmykRenderingIntent},
            {"PdfXIntent", &Pane::_ppsp_PdfXIntent},
            {"CmykRenderingIntent", &Pane::_ppsp_CmykRenderingIntent},
            {"CmykBlackPointCompensation", &Pane::_ppsp_CmykBlackPointCompensation},
            {"RgbColorCorrection", &Pane::_ppsp_RgbColorCorrection},
            {"RgbMakeUpPriority", &Pane::_ppsp_RgbMakeUpPriority},
            {"UsePdlRgbRenderingIntent", &Pane::_ppsp_UsePdlRgbRenderingIntent},
            {"RgbRenderingIntent", &Pane::_ppsp_RgbRenderingIntent},
            {"TextRgbRenderingIntent", &Pane::_ppsp_TextRgbRenderingIntent},
            {"RgbBlackPointCompensation", &Pane::_ppsp_RgbBlackPointCompensation},
            {"PreserveYellowPrimary", &Pane::_ppsp_PreserveYellowPrimary},
            {"ConvertCmyk", &Pane::_ppsp_ConvertCmyk},
            {"ImagePhotoAutoCorrection", &Pane::_ppsp_ImagePhotoAutoCorrection},
            {"RgbSkinImprovement", &Pane::_ppsp_RgbSkinImprovement},
            {"ImageBacklightCorrectionMode", &Pane::_ppsp_ImageBacklightCorrectionMode},
            {"ImageSRgbAutoBrightness", &Pane::_ppsp_ImageSRgbAutoBrightness},
            {"SpotColorCorrectionIntent", &Pane::_ppsp_SpotColorCorrectionIntent},
            {"SpotColorCorrection", &Pane::_ppsp_SpotColorCorrection},
            {"CmykAdjustmentSpotColor", &Pane::_ppsp_CmykAdjustmentSpotColor},
            {"RenderingProfile", &Pane::_ppsp_RenderingProfile},
            {"ImageUserAdjust", &Pane::_ppsp_ImageUserAdjust},
            {"ColorImageSettingToText", &Pane::_ppsp_ColorImageSettingToText},
            {"BrightnessControl", &Pane::_ppsp_BrightnessControl},
            {"ShadowTonePriority", &Pane::_ppsp_ShadowTonePriority},
            {"TwoColorPressSimulation", &Pane::_ppsp_TwoColorPressSimulation},
        };
        return table;
    }

    // Lists by hand the outlets that are not print-option controls, then derives the rest from
    // bindings(). The strings must match the outlet and action names in the nib.
    static kit::NibConnections connections() {
        kit::NibConnections table;
        table.outlet("_View", &Pane::_View)
            .outlet("_tabView", &Pane::_tabView)
            .outlet("_tabCMS", &Pane::_tabCMS)
            .outlet("_tabColorAdjustment", &Pane::_tabColorAdjustment)
            .outlet("_tabTwoColorPrint", &Pane::_tabTwoColorPrint)
            .outlet("_tabViewCMS", &Pane::_tabViewCMS)
            .outlet("_deviceSelectButton", &Pane::_deviceSelectButton)
            .outlet("_inputSelectButton", &Pane::_inputSelectButton)
            .outlet("_cmykEditButton", &Pane::_cmykEditButton)
            .outlet("_labelImageTextureWeak", &Pane::_labelImageTextureWeak)
            .outlet("_labelImageTextureStrong", &Pane::_labelImageTextureStrong)
            .outlet("_labelBrightnessDark", &Pane::_labelBrightnessDark)
            .outlet("_labelBrightnessBright", &Pane::_labelBrightnessBright)
            .outlet("_labelContrastWeak", &Pane::_labelContrastWeak)
            .outlet("_labelContrastStrong", &Pane::_labelContrastStrong)
            .outlet("_labelVividnessLow", &Pane::_labelVividnessLow)
            .outlet("_labelVividnessHigh", &Pane::_labelVividnessHigh)
            .outlet("_CmykAdjustmentSpotColorCommentField",
                    &Pane::_CmykAdjustmentSpotColorCommentField)
            .outlet("_labelBrightnessControlDark", &Pane::_labelBrightnessControlDark)
            .outlet("_labelBrightnessControlBright", &Pane::_labelBrightnessControlBright)
            .outlet("_cButton", &Pane::_cButton)
            .outlet("_mButton", &Pane::_mButton)
            .outlet("_yButton", &Pane::_yButton)
            .outlet("_kButton", &Pane::_kButton)
            .outlet("_sButton", &Pane::_sButton)
            .outlet("_TwoColorPressSimulationKPlateSampleField",
                    &Pane::_TwoColorPressSimulationKPlateSampleField)
            .outlet("_TwoColorPressSimulationSpotPlateSampleField",
                    &Pane::_TwoColorPressSimulationSpotPlateSampleField)
            .action("clickedFakeTabButton:", &Pane::clickedFakeTabButton)
            .action("clickedCMYKEditButton:", &Pane::clickedCMYKEditButton);
        // The outlet name comes from the main keyword: "ColorMode" becomes "_ppsp_ColorMode".
        // Renaming a keyword in the table therefore also changes the outlet name the nib has to
        // use.
        for (const Binding& binding : bindings()) {
            table.outlet(std::string("_ppsp_") + binding.mainKeyword, binding.control);
        }
        return table;
    }
};

namespace {

using Tables = ColorOptionsPaneControllerTables;

// The notifications the pane follows from the moment it is wired; willShow adds two more.
enum class Handler { PlateButton, ProfileButton, CMYKEditButton, ShadowTPColorM };
// Pairs a notification name with a kind of handler instead of a callback, because a callback
// captures a pane and no pane exists when this constant table is built.
struct Registration {
    const char* name;
    Handler handler;
};
// A name ending in "_Button" reports a press, a bare main keyword a changed value. The edit button
// rule and the ConvertCmyk rule each read two options, so both options are listed for each rule;
// with one left out, a change of that option would leave the control in a stale state.
constexpr Registration kRegistrations[] = {
    {"TwoColorPressSimulationCSpotName_Button", Handler::PlateButton},
    {"TwoColorPressSimulationMSpotName_Button", Handler::PlateButton},
    {"TwoColorPressSimulationYSpotName_Button", Handler::PlateButton},
    {"TwoColorPressSimulationKSpotName_Button", Handler::PlateButton},
    {"TwoColorPressSimulationSpotSpotName_Button", Handler::PlateButton},
    {"CmykDeviceLinkProfile_Button", Handler::ProfileButton},
    {"CmykImageProfileName_Button", Handler::ProfileButton},
    {"RgbImageCcModeCustomName_Button", Handler::ProfileButton},
    {"SpotColorCorrectionProfileName_Button", Handler::ProfileButton},
    {"RenderingProfileName_Button", Handler::ProfileButton},
    {"ImageUserAdjustName_Button", Handler::ProfileButton},
    {"ImageTonerCurveName_Button", Handler::ProfileButton},
    {"TextUserAdjustName_Button", Handler::ProfileButton},
    {"TextTonerCurveName_Button", Handler::ProfileButton},
    {"CmykColorCorrection", Handler::CMYKEditButton},
    {"CmykColorCorrectionProfileType", Handler::CMYKEditButton},
    {"ShadowTonePriority", Handler::ShadowTPColorM},
    {"ColorMode", Handler::ShadowTPColorM},
};

// Languages whose sample of the spot plate needs the European number form.
constexpr const char* kEuropeanLanguageParts[] = {"it", "de", "es", "fr"};

// The item of a tab view at an index, or nothing when the view or the item is not there.
kit::NSTabViewItem* itemAt(const kit::NSTabView* tabView, kit::NSInteger index) {
    // The upper bound is exclusive: with three items, indexes 0 to 2 pass and 3 answers nullptr.
    // The index may come straight from a button's tag, so it is checked here before the tab view
    // sees it.
    if (tabView == nullptr || index < 0 || index >= tabView->numberOfTabViewItems()) {
        return nullptr;
    }
    return tabView->tabViewItemAtIndex(index);
}

// Accepts a null item so that the answer of itemAt can be passed on without a check in between.
void setLabel(kit::NSTabViewItem* item, const std::string& label) {
    if (item != nullptr) {
        item->setLabel(label);
    }
}

void setTitle(kit::NSButton* button, const std::string& title) {
    if (button != nullptr) {
        button->setTitle(title);
    }
}

// The text is taken by value and moved into the field's object value, which spares a copy for the
// temporary strings awakeFromNib passes.
void setText(kit::NSTextField* field, std::string text) {
    if (field != nullptr) {
        field->setObjectValue(kit::ObjectValue(std::move(text)));
    }
}

kit::NSInteger tagOf(const kit::NSButton* button) { return button != nullptr ? button->tag() : 0; }

// A control that is not there counts as disabled and ignores being enabled.
bool isEnabled(const PPSPUI* control) { return control != nullptr && control->isEnabled(); }

void setEnabled(PPSPUI* control, bool enabled) {
    if (control != nullptr) {
        control->setEnabled(enabled);
    }
}

}  // namespace

ColorOptionsPaneController::ColorOptionsPaneController() = default;

ColorOptionsPaneController::~ColorOptionsPaneController() {
    // Registrations go first: the centre does not own its observers, and a post reaching a
    // half-torn-down pane would touch freed dialogs.
    NotifyUnit::removeObserver(this);
    // The divided-image controls belong to the host.
    _ppsp_ImageComposeDividedImage = nullptr;
    _ppsp_ImageComposeAppDividedImage = nullptr;
    if (_ppspuiList) {
        _ppspuiList->clear();
    }
    _cmykWindowController.reset();
    _ppspuiList.reset();
    _cmykInputWindow.reset();
    _spotColorCorrectionWindow.reset();
    _renderingWindow.reset();
    _deviceLinkWindow.reset();
    _rgbInputWindow.reset();
    _imageUserAdjustWindow.reset();
    _imageDensityAdjustWindow.reset();
    _textUserAdjustWindow.reset();
    _textDensityAdjustWindow.reset();
    _kw_CMYKPlateSubstUITable.reset();
    _uiDict = {};
}

const kit::NibConnections& ColorOptionsPaneController::nibConnections() const {
    // One table for all panes, built on the first call. This works because the entries are
    // pointers to members and hold no address of a particular pane.
    static const kit::NibConnections table = Tables::connections();
    return table;
}

// --- What the host asks of the pane.

bool ColorOptionsPaneController::initializePanel(kit::NSBundle* bundle,
                                                 PanePlugInCallbackProtocol* callback) {
    // Only the pointers are stored, so both objects must live as long as the pane uses them. A
    // later call changes what the pane reads from then on, but it does not repeat the wiring
    // awakeFromNib has already done.
    if (bundle != nullptr) {
        _plugInBundle = bundle;
    }
    if (callback != nullptr) {
        _pluginCallbackObject = callback;
    }
    return true;
}

kit::NSView* ColorOptionsPaneController::panelView() {
    // _View is both the answer and the mark that the pane is built, so repeated calls neither load
    // the nib again nor call buildPaneUi again.
    if (_View != nullptr) {
        return _View;
    }
    // Loading connects the outlets and runs awakeFromNib before it returns. Whether it worked
    // shows in _View alone: a failed load leaves the pane as it was, and the next call tries
    // again.
    if (_plugInBundle != nullptr) {
        kit::NibLoadResult result = kit::loadNibNamed(*_plugInBundle, "Panel", this);
        if (!result.ok()) {
            // The loader's reason names the file and line; the host shows only that the pane
            // could not be built.
            kit::NSLog("### ColorOptionsPaneController: " + result.error());
        }
        // Moving the top-level objects into _nibObjects keeps them beyond the life of the load
        // result. The control outlets are plain pointers and would not keep anything alive
        // themselves.
        for (auto& object : result.takeTopLevelObjects()) {
            _nibObjects.push_back(std::move(object));
        }
    }
    // After a successful load awakeFromNib has already run, so getListPPSPUI answers the filled
    // list if the host asks for it while completing the pane.
    if (_pluginCallbackObject != nullptr) {
        _pluginCallbackObject->buildPaneUi(this, _plugInBundle);
    }
    // Comes after the host's turn, so the starting state of the tabs is set on the completed pane.
    _postBuildUi();
    return _View;
}

std::string ColorOptionsPaneController::panelName() {
    // Needs nothing but the bundle, so the name can be asked for before the pane is built. Without
    // a bundle it is empty.
    return _plugInBundle != nullptr ? _plugInBundle->localizedStringForKey("panelName", "", "")
                                    : std::string();
}

const PPSPUIList* ColorOptionsPaneController::getListPPSPUI() { return _ppspuiList.get(); }

// --- Wiring.

void ColorOptionsPaneController::awakeFromNib() {
    auto localized = [this](const char* key) {
        return _plugInBundle != nullptr ? _plugInBundle->localizedStringForKey(key, "", "")
                                        : std::string();
    };

    // Titles and labels.
    setTitle(_tabCMS, localized("CMS"));
    setTitle(_tabColorAdjustment, localized("ColorAdjustment"));
    setTitle(_tabTwoColorPrint, localized("TwoColorPrint"));
    setLabel(itemAt(_tabView, tagOf(_tabCMS)), localized("CMS"));
    setLabel(itemAt(_tabView, tagOf(_tabColorAdjustment)), localized("ColorAdjustment"));
    setLabel(itemAt(_tabView, tagOf(_tabTwoColorPrint)), localized("TwoColorPrint"));
    setLabel(itemAt(_tabViewCMS, 0), localized("LabelCMS"));
    setLabel(itemAt(_tabViewCMS, 1), localized("LabelRGB"));
    setLabel(itemAt(_tabViewCMS, 2), localized("LabelRGBPhoto"));
    setLabel(itemAt(_tabViewCMS, 3), localized("LabelCMSSpot"));
    setLabel(itemAt(_tabViewCMS, 4), localized("LabelCMSOUtput"));
    setText(_labelImageTextureWeak, localized("LabelSliderWeak"));
    setText(_labelImageTextureStrong, localized("LabelSliderStrong"));
    setText(_labelBrightnessDark, localized("LabelSliderDark"));
    setText(_labelBrightnessBright, localized("LabelSliderBright"));
    setText(_labelContrastWeak, localized("LabelSliderWeak"));
    setText(_labelContrastStrong, localized("LabelSliderStrong"));
    setText(_labelVividnessLow, localized("LabelSliderLow"));
    setText(_labelVividnessHigh, localized("LabelSliderHigh"));
    setText(_labelBrightnessControlDark, localized("LabelSliderDark"));
    setText(_labelBrightnessControlBright, localized("LabelSliderBright"));
    setTitle(_cmykEditButton, localized("CMYKEditButtonTitle"));

    // Control descriptions: the host's file, else the bundle's own. A file that cannot be read
    // leaves every control without a description; the controls still work.
    _uiDict = readControlDescriptions(_pluginCallbackObject, _plugInBundle);

    // Binding.
    for (const Binding& binding : Tables::bindings()) {
        PPSPUI* control = this->*binding.control;
        if (control == nullptr) {
            continue;
        }
        control->setControlDictionary(_uiDict.find(binding.mainKeyword), _plugInBundle);
        control->updateControl();
    }

    // Control list. A control the nib lacks is left out: the host could do nothing with an
    // empty entry.
    _ppspuiList = std::make_unique<PPSPUIList>();
    for (const Binding& binding : Tables::bindings()) {
        if (PPSPUI* control = this->*binding.control) {
            (*_ppspuiList)[binding.mainKeyword] = control;
        }
    }

    // The CMYK adjustment dialog, once; its controls join the list (its entry wins on a clash).
    if (!_cmykWindowController) {
        _cmykWindowController = std::make_unique<CMYKWindowController>();
        _cmykWindowController->initWithBundle(_plugInBundle, _pluginCallbackObject,
                                              _uiDict.dictionary());
    }
    for (const auto& [keyword, control] : _cmykWindowController->getListPPSPUI()) {
        (*_ppspuiList)[keyword] = control;
    }

    // Static texts.
    setText(_CmykAdjustmentSpotColorCommentField, localized("CmykAdjustmentSpotColorComment"));
    setText(_TwoColorPressSimulationKPlateSampleField,
            localized("TwoColorPressSimulationKPlateSample"));

    // The spot plate's sample is written with the number form of the user's language. Without
    // a preferred language the sample keeps the decimal point, as for English.
    bool european = false;
    if (std::optional<std::string> language = kit::preferredLanguage()) {
        for (const char* part : kEuropeanLanguageParts) {
            if (kit::containsString(*language, part)) {
                european = true;
                break;
            }
        }
    }
    setText(_TwoColorPressSimulationSpotPlateSampleField,
            localized(european ? "TwoColorPressSimulationSpotPlateSample2"
                               : "TwoColorPressSimulationSpotPlateSample"));

    if (!_kw_CMYKPlateSubstUITable) {
        _kw_CMYKPlateSubstUITable = std::make_unique<PlateEditorTable>();
    }

    // Notifications. Removing first keeps a second wiring from doubling the deliveries.
    NotifyUnit::removeObserver(this);
    for (const Registration& registration : kRegistrations) {
        kit::NSNotificationHandler handler;
        switch (registration.handler) {
            case Handler::PlateButton:
                handler = [this](const kit::NSNotification& n) { clickedButton(n); };
                break;
            case Handler::ProfileButton:
                handler = [this](const kit::NSNotification& n) {
                    clickedProfileSelectionButton(n);
                };
                break;
            case Handler::CMYKEditButton:
                handler = [this](const kit::NSNotification& n) { changeCMYKEditButton(n); };
                break;
            case Handler::ShadowTPColorM:
                handler = [this](const kit::NSNotification& n) { changeShadowTPColorMButton(n); };
                break;
        }
        NotifyUnit::addObserver(this, std::move(handler), registration.name);
    }

    // Tooltips: the pane shows none of the host's.
    if (_pluginCallbackObject != nullptr) {
        if (auto controls = _pluginCallbackObject->getPPSPUIControls(_View)) {
            for (PPSPUI* control : *controls) {
                if (control != nullptr) {
                    control->setToolTip("");
                }
            }
        }
    }
}

// --- What the side dialogs call back on the pane.

kit::NSBundle* ColorOptionsPaneController::getBundle() { return _plugInBundle; }

std::optional<std::string> ColorOptionsPaneController::destinationAddress() {
    // This and the list requests below follow one pattern: a pane without a host callback answers
    // nothing, just as the host does when it has nothing to give, so the dialogs need a single
    // check for both.
    if (_pluginCallbackObject == nullptr) {
        return std::nullopt;
    }
    return _pluginCallbackObject->destinationAddress();
}

std::optional<ListRows> ColorOptionsPaneController::getCMYKInputProfileFileList(std::int32_t kind) {
    if (_pluginCallbackObject == nullptr) {
        return std::nullopt;
    }
    // The kind goes to the host unchecked: 0 asks for the measurement list, 1 for the ICC list.
    return _pluginCallbackObject->getCMYKInputProfileFileList(kind);
}

std::optional<ListRows> ColorOptionsPaneController::getOutputProfileFileList(std::int32_t kind) {
    if (_pluginCallbackObject == nullptr) {
        return std::nullopt;
    }
    return _pluginCallbackObject->getOutputProfileFileList(kind);
}

std::optional<ListRows> ColorOptionsPaneController::getCmsSpotGetAllListData() {
    if (_pluginCallbackObject == nullptr) {
        return std::nullopt;
    }
    return _pluginCallbackObject->getCmsSpotGetAllListData();
}

// --- Tabs.

void ColorOptionsPaneController::_postBuildUi() {
    if (_tabView != nullptr) {
        // The tab view's own tabs are hidden because three ordinary buttons take their place. Only
        // the buttons and selectTabViewItemAtIndex change the page from here on.
        _tabView->setTabViewType(kit::NSNoTabsNoBorder);
    }
    // All three are switched off whatever state the nib gave them, so that exactly one is on after
    // the call below. The loop also meets null entries when the nib lacks a button.
    for (kit::NSButton* button : {_tabCMS, _tabColorAdjustment, _tabTwoColorPrint}) {
        if (button != nullptr) {
            button->setState(kit::NSControlStateValueOff);
        }
    }
    // The CMS button is off now, so this only turns it back on; the page shown stays the one
    // the nib selected.
    clickedFakeTabButton(_tabCMS);
}

void ColorOptionsPaneController::clickedFakeTabButton(kit::NSObject* sender) {
    // A null sender and a sender that is no button both end up null here, which is why
    // _postBuildUi can pass _tabCMS without checking it.
    auto* button = dynamic_cast<kit::NSButton*>(sender);
    if (button == nullptr) {
        return;
    }
    // A toggling button changes its state before it sends its action, so the state read here is
    // the new one. With CMS on, a click on the colour adjustment button arrives as on: the other
    // two go off and the page changes. A second click on that button arrives as off and is turned
    // back on below, with no page change.
    if (button->state() != kit::NSControlStateValueOff) {
        for (kit::NSButton* other : {_tabCMS, _tabColorAdjustment, _tabTwoColorPrint}) {
            if (other != nullptr && other != button) {
                other->setState(kit::NSControlStateValueOff);
            }
        }
        // The check covers a missing tab view as well as a tag outside its items; selecting an
        // index that does not exist is an error in AppKit.
        if (itemAt(_tabView, button->tag()) != nullptr) {
            _tabView->selectTabViewItemAtIndex(button->tag());
        }
    } else {
        // A click on the tab already shown keeps it shown.
        button->setState(kit::NSControlStateValueOn);
    }
}

// --- Rules.

namespace {

// An option the host has no value for matches every literal it is compared with.
bool valueEquals(const std::optional<std::string>& value, const char* literal) {
    // The test for a missing value must stand first, before the dereference. Behind a negation the
    // meaning turns round: !valueEquals(nothing, "Off") is false, so a condition written that way
    // fails when the value is missing.
    return !value || *value == literal;
}

}  // namespace

void ColorOptionsPaneController::changeCMYKEditButton(const kit::NSNotification&) {
    // Both values stay empty without a host callback, and an empty value matches every literal, so
    // the button is then disabled. With values present, a correction other than "False" together
    // with a profile type other than "DeviceLink" enables it; either of these two literals alone
    // is enough to disable it.
    std::optional<std::string> correction;
    std::optional<std::string> profileType;
    if (_pluginCallbackObject != nullptr) {
        correction = _pluginCallbackObject->getStringValueFromKey("CmykColorCorrection");
        profileType =
            _pluginCallbackObject->getStringValueFromKey("CmykColorCorrectionProfileType");
    }
    // The CMYK conversion options mean nothing without correction or with a device link,
    // which does the whole conversion itself.
    const bool enable =
        !valueEquals(correction, "False") && !valueEquals(profileType, "DeviceLink");
    if (_cmykEditButton != nullptr) {
        _cmykEditButton->setEnabled(enable);
    }
}

void ColorOptionsPaneController::changeShadowTPColorMButton(const kit::NSNotification&) {
    std::optional<std::string> shadowTonePriority;
    std::optional<std::string> colorMode;
    if (_pluginCallbackObject != nullptr) {
        shadowTonePriority = _pluginCallbackObject->getStringValueFromKey("ShadowTonePriority");
        colorMode = _pluginCallbackObject->getStringValueFromKey("ColorMode");
    }
    // Both conditions must hold to disable the control: "On" with "Gray" disables it, "On" with
    // another colour mode leaves it enabled. A missing value counts as a match, so without a host
    // callback the control is disabled.
    const bool disable = valueEquals(shadowTonePriority, "On") && valueEquals(colorMode, "Gray");
    setEnabled(_ppsp_ConvertCmyk, !disable);
}

void ColorOptionsPaneController::changeImageComposeDividedImage(const kit::NSNotification&) {
    // The content of the notification is not used. The rule reads the options afresh, so a post
    // and the direct call in willShow lead to the same result.
    changeImageComposeDividedImage(static_cast<const kit::NSObject*>(this));
}

void ColorOptionsPaneController::changeImageComposeDividedImage(const kit::NSObject*) {
    std::optional<std::string> photoCorrection;
    std::optional<std::string> ripMode;
    if (_pluginCallbackObject != nullptr) {
        photoCorrection = _pluginCallbackObject->getStringValueFromKey("ImagePhotoAutoCorrection");
        ripMode = _pluginCallbackObject->getStringValueFromKey("RipMode");
    }
    // Three things are needed: the photo correction control is enabled, RipMode has a value other
    // than "Appe", and the photo correction has a value other than "Off". A missing value for
    // either option makes the whole condition false.
    const bool holds = isEnabled(_ppsp_ImagePhotoAutoCorrection) && !valueEquals(ripMode, "Appe") &&
                       !valueEquals(photoCorrection, "Off");
    // Read when needed instead of up front, so in the first branch the value is fetched after the
    // divided-image control has been enabled.
    auto dividedImage = [this]() -> std::optional<std::string> {
        if (_pluginCallbackObject == nullptr) {
            return std::nullopt;
        }
        return _pluginCallbackObject->getStringValueFromKey("ImageComposeDividedImage");
    };
    if (holds) {
        setEnabled(_ppsp_ImageComposeDividedImage, true);
        // The application-divided control follows the divided option: it is enabled when that
        // option is "True" or has no value, and disabled for any other value.
        setEnabled(_ppsp_ImageComposeAppDividedImage, valueEquals(dividedImage(), "True"));
    } else {
        setEnabled(_ppsp_ImageComposeDividedImage, false);
        // The application-divided choice is a refinement of the divided one: while that is on
        // it keeps whatever state it had.
        if (!valueEquals(dividedImage(), "True")) {
            // Reached only when the divided option has a value other than "True". A missing value
            // counts as "True" here and leaves the control untouched.
            setEnabled(_ppsp_ImageComposeAppDividedImage, false);
        }
    }
}

void ColorOptionsPaneController::willShow() {
    // The field also marks the work as done: once the control has been found, later calls return
    // here and repeat neither the registrations nor the search.
    if (_ppsp_ImageComposeDividedImage != nullptr) {
        return;
    }
    // Both names belong to options the divided-image rule reads. They are followed from here and
    // not from awakeFromNib because the controls the rule acts on are looked up only below.
    NotifyUnit::addObserver(
        this, [this](const kit::NSNotification& n) { changeImageComposeDividedImage(n); },
        "RipMode");
    NotifyUnit::addObserver(
        this, [this](const kit::NSNotification& n) { changeImageComposeDividedImage(n); },
        "ImagePhotoAutoCorrection");
    // The two controls have no entry in the binding table, so they are found among the children of
    // the photo correction control by their main keyword. If that control is missing, both fields
    // stay null and the rule passes over them.
    if (_ppsp_ImagePhotoAutoCorrection != nullptr) {
        for (PPSPUI* child : _ppsp_ImagePhotoAutoCorrection->childControls()) {
            if (child == nullptr) {
                continue;
            }
            const std::string keyword = child->mainKeyword();
            if (keyword == "ImageComposeDividedImage") {
                _ppsp_ImageComposeDividedImage = child;
            } else if (keyword == "ImageComposeAppDividedImage") {
                _ppsp_ImageComposeAppDividedImage = child;
            }
        }
    }
    // Applies the rule at once, since the notifications report only later changes and the controls
    // would otherwise keep their initial state until the first one.
    changeImageComposeDividedImage(static_cast<const kit::NSObject*>(this));
}

void ColorOptionsPaneController::clickedCMYKEditButton(kit::NSObject*) {
    // The dialog puts its options back itself when it is cancelled.
    if (_cmykWindowController) {
        // The pane passes itself as the sender. The answer is not looked at, as there is nothing
        // left for the pane to do on either outcome. Before awakeFromNib has created the dialog, a
        // click does nothing.
        _cmykWindowController->runModal(this);
    }
}

}  // namespace ComNORVESTAX4MORAV1ProductionPress_Plugin
