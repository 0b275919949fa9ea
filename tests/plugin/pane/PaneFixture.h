/*
 * Puts a pane on the built bundle with a recording host, and gives the tests helpers to load its
 * view, look up its controls, count its registrations and post notifications. SetUp stops after
 * initializePanel, so a test can still arrange the host or the user defaults before build() makes
 * the pane load its view and register. The default notification centre is shared, so registrations
 * are counted by the pane's address, while a post goes out by name alone.
 */
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "kit/appkit/NSButton.h"
#include "kit/appkit/NSTabView.h"
#include "kit/appkit/NSTextField.h"
#include "kit/appkit/NSView.h"
#include "plugin/cmyk/CMYKWindowController.h"
#include "plugin/pane/ColorOptionsPaneController.h"
#include "tests/plugin/pane/PaneTestSupport.h"
#include "tests/support/RecordingHost.h"

namespace pane_test {

using ComNORVESTAX4MORAV1ProductionPress_Plugin::CMYKWindowController;
using ComNORVESTAX4MORAV1ProductionPress_Plugin::ColorOptionsPaneController;
using ComNORVESTAX4MORAV1ProductionPress_Plugin::PPSPUI;
using ComNORVESTAX4MORAV1ProductionPress_Plugin::PPSPUIList;
using colorpane_test::RecordingHost;
using colorpane_test::RecordingPPSPUI;

// The pane with its fields in reach of the tests, which look at what the nib connected.
class PaneProbe : public ColorOptionsPaneController {
  public:
    using ColorOptionsPaneController::_cmykEditButton;
    using ColorOptionsPaneController::_cmykWindowController;
    using ColorOptionsPaneController::_CmykAdjustmentSpotColorCommentField;
    using ColorOptionsPaneController::_kw_CMYKPlateSubstUITable;
    using ColorOptionsPaneController::_labelBrightnessBright;
    using ColorOptionsPaneController::_labelBrightnessControlBright;
    using ColorOptionsPaneController::_labelBrightnessControlDark;
    using ColorOptionsPaneController::_labelBrightnessDark;
    using ColorOptionsPaneController::_labelContrastStrong;
    using ColorOptionsPaneController::_labelContrastWeak;
    using ColorOptionsPaneController::_labelImageTextureStrong;
    using ColorOptionsPaneController::_labelImageTextureWeak;
    using ColorOptionsPaneController::_labelVividnessHigh;
    using ColorOptionsPaneController::_labelVividnessLow;
    using ColorOptionsPaneController::_ppsp_ConvertCmyk;
    using ColorOptionsPaneController::_ppsp_ImageComposeAppDividedImage;
    using ColorOptionsPaneController::_ppsp_ImageComposeDividedImage;
    using ColorOptionsPaneController::_ppsp_ImagePhotoAutoCorrection;
    using ColorOptionsPaneController::_tabCMS;
    using ColorOptionsPaneController::_tabColorAdjustment;
    using ColorOptionsPaneController::_tabTwoColorPrint;
    using ColorOptionsPaneController::_tabView;
    using ColorOptionsPaneController::_tabViewCMS;
    using ColorOptionsPaneController::_TwoColorPressSimulationKPlateSampleField;
    using ColorOptionsPaneController::_TwoColorPressSimulationSpotPlateSampleField;
    using ColorOptionsPaneController::_uiDict;
    using ColorOptionsPaneController::_View;
};

// The eighteen notifications the pane follows once wired, and the two willShow adds.
inline const std::vector<std::string>& wiredNotifications() {
    // Built on the first call and then kept, so callers may hold the reference. Fourteen names end
    // in _Button; the other four are plain option names.
    static const std::vector<std::string> names = {
        "TwoColorPressSimulationCSpotName_Button",
        "TwoColorPressSimulationMSpotName_Button",
        "TwoColorPressSimulationYSpotName_Button",
        "TwoColorPressSimulationKSpotName_Button",
        "TwoColorPressSimulationSpotSpotName_Button",
        "CmykDeviceLinkProfile_Button",
        "CmykImageProfileName_Button",
        "RgbImageCcModeCustomName_Button",
        "SpotColorCorrectionProfileName_Button",
        "RenderingProfileName_Button",
        "ImageUserAdjustName_Button",
        "ImageTonerCurveName_Button",
        "TextUserAdjustName_Button",
        "TextTonerCurveName_Button",
        "CmykColorCorrection",
        "CmykColorCorrectionProfileType",
        "ShadowTonePriority",
        "ColorMode",
    };
    return names;
}
inline const std::vector<std::string>& willShowNotifications() {
    static const std::vector<std::string> names = {"RipMode", "ImagePhotoAutoCorrection"};
    return names;
}

// A pane on the built bundle and a recording host, as the host creates and initialises it.
// The bundle's nibs make recording print-option controls.
class PaneTest : public CleanProcessState {
  protected:
    void SetUp() override {
        CleanProcessState::SetUp();
        // Has to come before the view is loaded: control() casts to RecordingPPSPUI and would give
        // null for a control of another class.
        RecordingPPSPUI::registerWithNibLoader();
        bundle = openBuiltBundle();
        pane = std::make_unique<PaneProbe>();
        // The pane goes on using this bundle and this host after the call, so both must outlive
        // it. No view is loaded yet.
        ASSERT_TRUE(pane->initializePanel(bundle.get(), &host));
    }
    void TearDown() override {
        // Destroys the pane here, while the host and the bundle still exist and before the base
        // class cleans up the process state.
        pane.reset();
        CleanProcessState::TearDown();
    }

    // Uses EXPECT because a function that returns a value cannot use ASSERT. On failure the test
    // is marked failed but goes on with a null view.
    kit::NSView* build() {
        kit::NSView* view = pane->panelView();
        EXPECT_NE(view, nullptr);
        return view;
    }
    // Counts every registration, not distinct names: two observers for one name count as 2.
    size_t registrations() const {
        return kit::NSNotificationCenter::defaultCenter().registrationCount(pane.get());
    }
    std::string text(const std::string& key) const {
        return bundle->localizedStringForKey(key, "", "");
    }
    // Gives null in three cases: the pane has no list yet, the keyword is not in it, or the
    // control is not a recording one. The list keeps ownership questions out of it: the result is
    // a plain pointer that must not be deleted here.
    RecordingPPSPUI* control(const std::string& keyword) const {
        const PPSPUIList* list = pane->getListPPSPUI();
        if (list == nullptr) {
            return nullptr;
        }
        auto it = list->find(keyword);
        return it == list->end() ? nullptr : dynamic_cast<RecordingPPSPUI*>(it->second);
    }
    void post(const std::string& name) {
        kit::NSNotificationCenter::defaultCenter().postNotificationName(name, nullptr);
    }

    // Declared before the pane, as the host is, because members are destroyed in reverse order and
    // the pane must go first.
    std::unique_ptr<kit::NSBundle> bundle;
    RecordingHost host;
    std::unique_ptr<PaneProbe> pane;
};

}  // namespace pane_test
