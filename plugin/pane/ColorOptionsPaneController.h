#pragma once

#include <cstdint>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "kit/appkit/NibConnections.h"
#include "kit/foundation/NSBundle.h"
#include "kit/foundation/NSNotificationCenter.h"
#include "kit/foundation/NSObject.h"
#include "kit/foundation/PropertyList.h"
#include "plugin/framework/ControlDescriptionsFile.h"
#include "plugin/framework/PanePlugInCallbackProtocol.h"
#include "plugin/framework/PanePlugInInterface.h"

namespace kit {
class NSButton;
class NSTabView;
class NSTextField;
class NSView;
}  // namespace kit

namespace ComNORVESTAX4MORAV1ProductionPress_Plugin {

class PPSPUI;
class SelectWindowController;
class SelectProfileWindowController;
class CMYKWindowController;
class ZR_CMYKPlateSubstUI;
struct ColorOptionsPaneControllerTables;

// The plug-in's principal class and the only object the host talks to. It loads the pane from
// the nib "Panel", binds the pane's print-option controls to their control descriptions, hands
// the host the list of controls it owns, switches the pane's pages, keeps the rules between
// options, and runs the side dialogs behind the profile, plate and CMYK edit buttons.
//
// The operations live in several files: the lifecycle, binding, tabs and rules in
// ColorOptionsPaneController.cpp, the profile selection buttons in
// ColorOptionsPaneController_ProfileButtons.cpp, the plate buttons in
// ColorOptionsPaneController_PlateButtons.cpp.
class ColorOptionsPaneController : public PanePlugInInterface, public kit::NibOwner {
  public:
    // The class name the host knows the pane by (the bundle's NSPrincipalClass).
    static constexpr const char* kClassName =
        "ComNORVESTAX4MORAV1ProductionPress_PluginColorOptionsPaneController";
    // The plate editors, by plate key; the table is each editor's only owner.
    using PlateEditorTable = std::map<std::string, std::unique_ptr<ZR_CMYKPlateSubstUI>>;

    ColorOptionsPaneController();
    // Removes every notification registration first, then releases what the pane owns.
    ~ColorOptionsPaneController() override;

    // --- What the host asks of the pane.
    bool initializePanel(kit::NSBundle* bundle, PanePlugInCallbackProtocol* callback) override;
    kit::NSView* panelView() override;
    std::string panelName() override;
    void willShow() override;
    const PPSPUIList* getListPPSPUI() override;

    // Sent by the nib loader once the outlets of "Panel" are connected: wires the pane.
    void awakeFromNib() override;
    // The outlets and actions of the nib "Panel".
    const kit::NibConnections& nibConnections() const override;

    // --- What the side dialogs call back on the pane. getBundle answers itself; the others
    // hand the host's answer back unchanged.
    kit::NSBundle* getBundle();
    std::optional<std::string> destinationAddress();
    // 0: measurement list, 1: ICC list.
    std::optional<ListRows> getCMYKInputProfileFileList(std::int32_t kind);
    std::optional<ListRows> getOutputProfileFileList(std::int32_t kind);
    std::optional<ListRows> getCmsSpotGetAllListData();

    // --- Tabs and rules.
    // After the host has built the pane: hides the tab view's own tabs and turns the CMS fake
    // tab button on.
    void _postBuildUi();
    // Action of the three fake tab buttons (the button has already toggled its state).
    void clickedFakeTabButton(kit::NSObject* sender);
    // Rule of the two divided-image controls; on "RipMode" and "ImagePhotoAutoCorrection".
    void changeImageComposeDividedImage(const kit::NSNotification& notification);
    // The same rule, run by willShow (the argument is not read).
    void changeImageComposeDividedImage(const kit::NSObject* sender);
    // Rule of the CMYK edit button; on "CmykColorCorrection" and "CmykColorCorrectionProfileType".
    void changeCMYKEditButton(const kit::NSNotification& notification);
    // Rule of the convert-CMYK control; on "ShadowTonePriority" and "ColorMode".
    void changeShadowTPColorMButton(const kit::NSNotification& notification);
    // Action of the CMYK edit button: runs the CMYK adjustment dialog.
    void clickedCMYKEditButton(kit::NSObject* sender);

    // --- Profile selection buttons. Each getter creates its dialog on the first call and keeps
    // it for the pane's life.
    SelectWindowController* deviceLinkWindow();
    SelectProfileWindowController* cmykInputWindow();
    SelectWindowController* rgbInputWindow();
    SelectProfileWindowController* spotColorCorrectionWindow();
    SelectProfileWindowController* renderingWindow();
    SelectWindowController* imageUserAdjustWindow();
    SelectWindowController* imageDensityAdjustWindow();
    SelectWindowController* textUserAdjustWindow();
    SelectWindowController* textDensityAdjustWindow();
    // On "<profile option>_Button": runs that option's dialog and writes the confirmed choice.
    void clickedProfileSelectionButton(const kit::NSNotification& notification);

    // --- Two-colour press simulation plate buttons.
    // On "TwoColorPressSimulation<plate>SpotName_Button": runs the plate's substitution editor
    // and writes the saved option string.
    void clickedButton(const kit::NSNotification& notification);

  protected:
    friend struct ColorOptionsPaneControllerTables;

    // Outlets are connected by the nib "Panel"; print-option controls belong to the nib and
    // the host. Owned objects are released by the destructor in the order it spells out.
    // Named as its outlet in the nib.
    // NOLINTNEXTLINE(bugprone-reserved-identifier)
    kit::NSView* _View = nullptr;
    kit::NSTabView* _tabView = nullptr;
    kit::NSButton* _tabCMS = nullptr;
    kit::NSButton* _tabColorAdjustment = nullptr;
    kit::NSButton* _tabTwoColorPrint = nullptr;
    PPSPUI* _ppsp_ColorMode = nullptr;
    kit::NSTabView* _tabViewCMS = nullptr;
    PPSPUI* _ppsp_CmykColorCorrection = nullptr;
    PPSPUI* _ppsp_CmykColorCorrectionSystem = nullptr;
    PPSPUI* _ppsp_CmykSpotColorOverlapPriority = nullptr;
    PPSPUI* _ppsp_CmykMakeUpPriority = nullptr;
    PPSPUI* _ppsp_UsePdlCmykRenderingIntent = nullptr;
    PPSPUI* _ppsp_PdfXIntent = nullptr;
    PPSPUI* _ppsp_CmykRenderingIntent = nullptr;
    PPSPUI* _ppsp_CmykBlackPointCompensation = nullptr;
    kit::NSButton* _deviceSelectButton = nullptr;
    kit::NSButton* _inputSelectButton = nullptr;
    std::unique_ptr<SelectWindowController> _deviceLinkWindow;
    std::unique_ptr<SelectProfileWindowController> _cmykInputWindow;
    kit::NSButton* _cmykEditButton = nullptr;
    std::unique_ptr<CMYKWindowController> _cmykWindowController;
    PPSPUI* _ppsp_RgbColorCorrection = nullptr;
    PPSPUI* _ppsp_RgbMakeUpPriority = nullptr;
    PPSPUI* _ppsp_UsePdlRgbRenderingIntent = nullptr;
    PPSPUI* _ppsp_RgbRenderingIntent = nullptr;
    PPSPUI* _ppsp_TextRgbRenderingIntent = nullptr;
    PPSPUI* _ppsp_RgbBlackPointCompensation = nullptr;
    PPSPUI* _ppsp_PreserveYellowPrimary = nullptr;
    PPSPUI* _ppsp_ConvertCmyk = nullptr;
    std::unique_ptr<SelectWindowController> _rgbInputWindow;
    PPSPUI* _ppsp_ImagePhotoAutoCorrection = nullptr;
    PPSPUI* _ppsp_ImageSRgbAutoBrightness = nullptr;
    PPSPUI* _ppsp_RgbSkinImprovement = nullptr;
    PPSPUI* _ppsp_ImageBacklightCorrectionMode = nullptr;
    kit::NSTextField* _labelImageTextureWeak = nullptr;
    kit::NSTextField* _labelImageTextureStrong = nullptr;
    kit::NSTextField* _labelBrightnessDark = nullptr;
    kit::NSTextField* _labelBrightnessBright = nullptr;
    kit::NSTextField* _labelContrastWeak = nullptr;
    kit::NSTextField* _labelContrastStrong = nullptr;
    kit::NSTextField* _labelVividnessLow = nullptr;
    kit::NSTextField* _labelVividnessHigh = nullptr;
    // Not outlets: child controls of _ppsp_ImagePhotoAutoCorrection, found by willShow and
    // only referenced.
    PPSPUI* _ppsp_ImageComposeDividedImage = nullptr;
    PPSPUI* _ppsp_ImageComposeAppDividedImage = nullptr;
    PPSPUI* _ppsp_SpotColorCorrection = nullptr;
    PPSPUI* _ppsp_SpotColorCorrectionIntent = nullptr;
    PPSPUI* _ppsp_CmykAdjustmentSpotColor = nullptr;
    std::unique_ptr<SelectProfileWindowController> _spotColorCorrectionWindow;
    // Named as its outlet in the nib.
    // NOLINTNEXTLINE(bugprone-reserved-identifier)
    kit::NSTextField* _CmykAdjustmentSpotColorCommentField = nullptr;
    PPSPUI* _ppsp_RenderingProfile = nullptr;
    std::unique_ptr<SelectProfileWindowController> _renderingWindow;
    PPSPUI* _ppsp_ImageUserAdjust = nullptr;
    PPSPUI* _ppsp_ColorImageSettingToText = nullptr;
    PPSPUI* _ppsp_BrightnessControl = nullptr;
    PPSPUI* _ppsp_ShadowTonePriority = nullptr;
    kit::NSTextField* _labelBrightnessControlDark = nullptr;
    kit::NSTextField* _labelBrightnessControlBright = nullptr;
    std::unique_ptr<SelectWindowController> _imageUserAdjustWindow;
    std::unique_ptr<SelectWindowController> _imageDensityAdjustWindow;
    std::unique_ptr<SelectWindowController> _textUserAdjustWindow;
    std::unique_ptr<SelectWindowController> _textDensityAdjustWindow;
    PPSPUI* _ppsp_TwoColorPressSimulation = nullptr;
    kit::NSButton* _cButton = nullptr;
    kit::NSButton* _mButton = nullptr;
    kit::NSButton* _yButton = nullptr;
    kit::NSButton* _kButton = nullptr;
    kit::NSButton* _sButton = nullptr;
    std::unique_ptr<PlateEditorTable> _kw_CMYKPlateSubstUITable;
    // Named as its outlet in the nib.
    // NOLINTNEXTLINE(bugprone-reserved-identifier)
    kit::NSTextField* _TwoColorPressSimulationKPlateSampleField = nullptr;
    // Named as its outlet in the nib.
    // NOLINTNEXTLINE(bugprone-reserved-identifier)
    kit::NSTextField* _TwoColorPressSimulationSpotPlateSampleField = nullptr;
    // Handed over by the host; neither is retained.
    kit::NSBundle* _plugInBundle = nullptr;
    PanePlugInCallbackProtocol* _pluginCallbackObject = nullptr;
    // The control list handed to the host; nothing before the first panelView.
    std::unique_ptr<PPSPUIList> _ppspuiList;
    // The control descriptions; none when the description file is missing or damaged.
    ControlDescriptions _uiDict;

  private:
    // The objects of the nib "Panel" (the root view and everything in it). The nib, not the
    // pane, is their owner in the pane's terms; they are kept here only because something has
    // to keep them alive, and go last, after the teardown above.
    std::vector<std::unique_ptr<kit::NSObject>> _nibObjects;
};

}  // namespace ComNORVESTAX4MORAV1ProductionPress_Plugin
