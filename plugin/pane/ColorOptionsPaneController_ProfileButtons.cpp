// The pane's profile selection buttons: nine print options that name a profile or adjustment
// file. Each button runs its selection dialog; a confirmed choice is written into the print
// options through the host callback object.

#include <array>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

#include "plugin/dialogs/SelectProfileWindowController.h"
#include "plugin/dialogs/SelectWindowController.h"
#include "plugin/pane/BuiltInProfileLists.h"
#include "plugin/pane/ColorOptionsPaneController.h"

namespace ComNORVESTAX4MORAV1ProductionPress_Plugin {

namespace {

using ListGetter = std::optional<ListRows> (PanePlugInCallbackProtocol::*)();

// Creates a list selection dialog bound to one of the host's list operations.
std::unique_ptr<SelectWindowController> makeSelectWindow(ListRows initialList,
                                                         kit::NSBundle* bundle,
                                                         PanePlugInCallbackProtocol* host,
                                                         ListGetter source) {
    // A fresh dialog is built per call, so the caller has to keep it to have its state survive
    // from one click to the next.
    auto dialog = std::make_unique<SelectWindowController>();
    dialog->initializeWindow(std::optional<ListRows>(std::move(initialList)), bundle, host, source);
    return dialog;
}

// Unlike makeSelectWindow this takes no host object, so a profile dialog works from the
// measurement list handed in here. The second list always starts empty. The keyword is the same
// string as the nameKey of the button's table row, so a renamed option has to change in both
// places.
std::unique_ptr<SelectProfileWindowController> makeSelectProfileWindow(
    std::optional<ListRows> measurementList, const std::string& keyword,
    const kit::NSBundle* bundle) {
    auto dialog = std::make_unique<SelectProfileWindowController>();
    dialog->initializeWindow(std::move(measurementList), ListRows{}, keyword, bundle);
    return dialog;
}

// The host's isPOD answer, asked once by each getter that builds a built-in list; a pane
// without a host callback object gets the other variant, as for a nil answer.
bool askIsDOM(PanePlugInCallbackProtocol* host) {
    // The null test comes first and short-circuits, so isPOD is not called through a null host.
    return host != nullptr && isDOMVariant(host->isPOD());
}

// A profile button: the notification it is posted as, the dialog behind it, the option that
// takes the profile's kind (empty: none) and the option that takes its name.
struct ProfileButton {
    std::string_view notificationName;
    // Each row sets exactly one of the two getters. The click handler tests listDialog alone and
    // calls profileDialog otherwise, so a row with both null would call through a null member
    // pointer.
    SelectWindowController* (ColorOptionsPaneController::*listDialog)();
    SelectProfileWindowController* (ColorOptionsPaneController::*profileDialog)();
    // May be non-empty only in a row with a profileDialog: the list branch of the click handler
    // never sets a kind, and the handler dereferences the kind whenever this key is present.
    std::string_view kindKey;
    std::string_view nameKey;
};

using Pane = ColorOptionsPaneController;

// The size is written out, so a removed row must lower it too. Otherwise the array is padded with
// a row whose name is empty and whose getters are both null.
constexpr std::array<ProfileButton, 9> kProfileButtons = {{
    {"CmykDeviceLinkProfile_Button", &Pane::deviceLinkWindow, nullptr, "", "CmykDeviceLinkProfile"},
    {"CmykImageProfileName_Button", nullptr, &Pane::cmykInputWindow, "CmykImageProfileType",
     "CmykImageProfileName"},
    {"RgbImageCcModeCustomName_Button", &Pane::rgbInputWindow, nullptr, "",
     "RgbImageCcModeCustomName"},
    {"SpotColorCorrectionProfileName_Button", nullptr, &Pane::spotColorCorrectionWindow,
     "SpotColorCorrectionProfileType", "SpotColorCorrectionProfileName"},
    {"RenderingProfileName_Button", nullptr, &Pane::renderingWindow, "RenderingProfileType",
     "RenderingProfileName"},
    {"ImageUserAdjustName_Button", &Pane::imageUserAdjustWindow, nullptr, "",
     "ImageUserAdjustName"},
    {"ImageTonerCurveName_Button", &Pane::imageDensityAdjustWindow, nullptr, "",
     "ImageTonerCurveName"},
    {"TextUserAdjustName_Button", &Pane::textUserAdjustWindow, nullptr, "", "TextUserAdjustName"},
    {"TextTonerCurveName_Button", &Pane::textDensityAdjustWindow, nullptr, "",
     "TextTonerCurveName"},
}};

}  // namespace

// The dialog is built on first use and kept, so the isDOM answer, bundle and host pointer are
// those of the first click. The pane owns it through the member; callers get a borrowed pointer
// and must not delete it.
SelectWindowController* ColorOptionsPaneController::deviceLinkWindow() {
    if (!_deviceLinkWindow) {
        _deviceLinkWindow = makeSelectWindow(builtInDeviceLinkList(askIsDOM(_pluginCallbackObject)),
                                             _plugInBundle, _pluginCallbackObject,
                                             &PanePlugInCallbackProtocol::getDeviceLinkFileList);
    }
    return _deviceLinkWindow.get();
}

// The built-in measurement rows are chosen once, when the dialog is created. A host that later
// answers isPOD differently does not change them.
SelectProfileWindowController* ColorOptionsPaneController::cmykInputWindow() {
    if (!_cmykInputWindow) {
        _cmykInputWindow =
            makeSelectProfileWindow(builtInCMYKInputList(askIsDOM(_pluginCallbackObject)),
                                    "CmykImageProfileName", _plugInBundle);
    }
    return _cmykInputWindow.get();
}

// There are no built-in rows here: the dialog starts from an empty list and is given the host
// operation to ask for files.
SelectWindowController* ColorOptionsPaneController::rgbInputWindow() {
    if (!_rgbInputWindow) {
        _rgbInputWindow = makeSelectWindow(ListRows{}, _plugInBundle, _pluginCallbackObject,
                                           &PanePlugInCallbackProtocol::getRGBInputProfileFileList);
    }
    return _rgbInputWindow.get();
}

// No measurement list is passed, which is distinct from passing an empty one. The host is not
// asked for its variant either.
SelectProfileWindowController* ColorOptionsPaneController::spotColorCorrectionWindow() {
    if (!_spotColorCorrectionWindow) {
        _spotColorCorrectionWindow =
            makeSelectProfileWindow(std::nullopt, "SpotColorCorrectionProfileName", _plugInBundle);
    }
    return _spotColorCorrectionWindow.get();
}

SelectProfileWindowController* ColorOptionsPaneController::renderingWindow() {
    if (!_renderingWindow) {
        _renderingWindow =
            makeSelectProfileWindow(std::nullopt, "RenderingProfileName", _plugInBundle);
    }
    return _renderingWindow.get();
}

// Uses the same host list operation as textUserAdjustWindow but a dialog of its own, so the image
// and text choices do not share one window object.
SelectWindowController* ColorOptionsPaneController::imageUserAdjustWindow() {
    if (!_imageUserAdjustWindow) {
        _imageUserAdjustWindow =
            makeSelectWindow(ListRows{}, _plugInBundle, _pluginCallbackObject,
                             &PanePlugInCallbackProtocol::getUserTrcProfileList);
    }
    return _imageUserAdjustWindow.get();
}

// Paired with textDensityAdjustWindow in the same way: one host operation, two separate dialogs.
SelectWindowController* ColorOptionsPaneController::imageDensityAdjustWindow() {
    if (!_imageDensityAdjustWindow) {
        _imageDensityAdjustWindow =
            makeSelectWindow(ListRows{}, _plugInBundle, _pluginCallbackObject,
                             &PanePlugInCallbackProtocol::getDensityAdjustProfileList);
    }
    return _imageDensityAdjustWindow.get();
}

SelectWindowController* ColorOptionsPaneController::textUserAdjustWindow() {
    if (!_textUserAdjustWindow) {
        _textUserAdjustWindow =
            makeSelectWindow(ListRows{}, _plugInBundle, _pluginCallbackObject,
                             &PanePlugInCallbackProtocol::getUserTrcProfileList);
    }
    return _textUserAdjustWindow.get();
}

SelectWindowController* ColorOptionsPaneController::textDensityAdjustWindow() {
    if (!_textDensityAdjustWindow) {
        _textDensityAdjustWindow =
            makeSelectWindow(ListRows{}, _plugInBundle, _pluginCallbackObject,
                             &PanePlugInCallbackProtocol::getDensityAdjustProfileList);
    }
    return _textDensityAdjustWindow.get();
}

// For example, RenderingProfileName_Button finds its row, opens renderingWindow, and after OK on
// the measurement tab stores "Measurement" under RenderingProfileType and then the file under
// RenderingProfileName. Each return before the writes leaves both options as they were.
void ColorOptionsPaneController::clickedProfileSelectionButton(
    const kit::NSNotification& notification) {
    const std::string& name = notification.name();
    const ProfileButton* button = nullptr;
    // The comparison is by content and the first match wins, so notification names in the table
    // have to stay distinct.
    for (const ProfileButton& candidate : kProfileButtons) {
        if (candidate.notificationName == name) {
            button = &candidate;
            break;
        }
    }
    // A notification that names no row is ignored before a dialog is created.
    if (button == nullptr) return;

    std::optional<std::string> file;
    std::optional<std::string> kind;
    if (button->listDialog != nullptr) {
        // The getter is called through the member pointer, which creates the dialog on the first
        // click and returns the same one afterwards.
        SelectWindowController* dialog = (this->*(button->listDialog))();
        if (dialog->runModal(this) != SelectWindowController::kOKTag) return;
        file = dialog->selectedFile();
    } else {
        SelectProfileWindowController* dialog = (this->*(button->profileDialog))();
        if (dialog->runModal(this) != SelectProfileWindowController::kOKTag) return;
        // Whatever tab is not the measurement one counts as ICC, so a further tab would be stored
        // as ICC unless this test is extended.
        kind = dialog->selectedTab() != SelectProfileWindowController::kMeasurementKind
                   ? "ICC"
                   : "Measurement";
        file = dialog->selectedFile();
    }
    // A confirmed row without a name (a host row with no positions at all) has nothing to
    // store; writing its kind alone would leave the kind and the name disagreeing.
    if (!file || _pluginCallbackObject == nullptr) return;
    // The kind is set here because rows with a kindKey went through the profile branch. It is
    // written before the name, so a host that reacts to the name being set already has the
    // matching kind.
    if (!button->kindKey.empty()) {
        _pluginCallbackObject->setStringValue(*kind, std::string(button->kindKey));
    }
    _pluginCallbackObject->setStringValue(*file, std::string(button->nameKey));
}

}  // namespace ComNORVESTAX4MORAV1ProductionPress_Plugin
