// Building the pane as the host does: initialise, ask for the view, read the control list; and
// tearing it down again.

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <set>

#include "kit/appkit/NSTabViewItem.h"
#include "kit/foundation/NSUserDefaults.h"
#include "plugin/util/NotifyUnit.h"
#include "tests/plugin/pane/PaneFixture.h"

namespace pane_test {
namespace {

using ::testing::ElementsAreArray;
using ::testing::UnorderedElementsAreArray;

// Keys come out in the list's own order, so callers compare them without regard to order.
std::vector<std::string> keysOf(const PPSPUIList& list) {
    std::vector<std::string> keys;
    for (const auto& [key, control] : list) {
        keys.push_back(key);
    }
    return keys;
}

// SetUp has already run initializePanel, so these checks show that initialising alone makes no
// list, asks the host for nothing and registers nothing. All of that waits for panelView().
TEST_F(PaneTest, ControlListIsAbsentUntilThePaneIsBuilt) {
    EXPECT_EQ(pane->getListPPSPUI(), nullptr);
    EXPECT_EQ(host.buildPaneUiCount, 0);
    EXPECT_EQ(registrations(), 0u);
}

// Compares the pane's list with the keywords it should hold, then follows each control back to the
// description and bundle it was given. The thirty-four are thirty controls of the pane itself plus
// four that come from the CMYK dialog.
TEST_F(PaneTest, BuildingListsThirtyFourControlsEachBoundToItsDescription) {
    kit::NSView* view = build();
    ASSERT_EQ(view, pane->_View);

    const PPSPUIList* list = pane->getListPPSPUI();
    ASSERT_NE(list, nullptr);
    // A copy, so that the dialog's keywords can be added; the joined list also drives the loop
    // over the controls below.
    std::vector<std::string> expected = boundKeywords();
    expected.insert(expected.end(), cmykKeywords().begin(), cmykKeywords().end());
    EXPECT_THAT(keysOf(*list), UnorderedElementsAreArray(expected));

    // The CMYK entries are the dialog's own controls.
    const PPSPUIList& dialogList = pane->_cmykWindowController->getListPPSPUI();
    // Compares pointers, not contents: the pane's list must hold the very objects the dialog
    // holds, so that a change through either list reaches the same control.
    for (const std::string& keyword : cmykKeywords()) {
        EXPECT_EQ(list->at(keyword), dialogList.at(keyword)) << keyword;
    }

    // Each control was handed the description under its keyword and the bundle, then shown.
    const kit::NSDictionary descriptions = bundleDescriptions();
    for (const std::string& keyword : expected) {
        RecordingPPSPUI* c = control(keyword);
        ASSERT_NE(c, nullptr) << keyword;
        // Exactly one call: a control bound both by the dialog and again by the pane would show 2
        // here.
        EXPECT_EQ(c->setControlDictionaryCount, 1) << keyword;
        ASSERT_TRUE(c->description.has_value()) << keyword;
        // The description is compared by value, the bundle below by address.
        EXPECT_EQ(*c->description, descriptions.at(keyword)) << keyword;
        EXPECT_EQ(c->descriptionBundle, bundle.get()) << keyword;
        EXPECT_EQ(c->updateControlCount, 1) << keyword;
        EXPECT_EQ(c->mainKeyword(), keyword);
    }
}

// Checks the order inside panelView(): the nib is loaded and its observers registered first, and
// only then is the host called to build its part.
TEST_F(PaneTest, TheHostBuildsThePaneOnceAfterTheNibIsWired) {
    // No count can be -1, so if the callback never ran, the check for 18 would fail rather than
    // pass by chance.
    int registrationsWhenBuilt = -1;
    // Reads the count from inside the host's callback, the one moment at which the order can be
    // seen. After build() returns, the count would be 18 whichever came first.
    host.onBuildPaneUi = [&](auto*, auto*) {
        registrationsWhenBuilt = static_cast<int>(registrations());
    };
    kit::NSView* first = build();
    EXPECT_EQ(host.buildPaneUiCount, 1);
    EXPECT_EQ(host.builtPane, pane.get());
    EXPECT_EQ(host.builtBundle, bundle.get());
    EXPECT_EQ(registrationsWhenBuilt, 18);

    // A second request loads nothing and builds nothing.
    const int pathRequests = host.getUIFilePathCount;
    EXPECT_EQ(pane->panelView(), first);
    EXPECT_EQ(host.buildPaneUiCount, 1);
    EXPECT_EQ(host.getUIFilePathCount, pathRequests);
}

// Each argument is taken on its own, and a null leaves the earlier value in place. The first call
// changes only the callback, the second changes nothing, so the bundle is still the one from SetUp
// and the build goes to the second host.
TEST_F(PaneTest, InitialiseKeepsTheEarlierBundleAndCallbackForNullArguments) {
    RecordingHost other;
    EXPECT_TRUE(pane->initializePanel(nullptr, &other));
    EXPECT_TRUE(pane->initializePanel(nullptr, nullptr));
    EXPECT_EQ(pane->getBundle(), bundle.get());
    build();
    EXPECT_EQ(other.buildPaneUiCount, 1);
    // The callback is replaced, not added to: the host given in SetUp gets no call.
    EXPECT_EQ(host.buildPaneUiCount, 0);
}

TEST_F(PaneTest, PanelNameIsTheBundlesText) {
    EXPECT_EQ(pane->panelName(), text("panelName"));
    // Rules out the fallback in which a key without a translation is returned as its own text.
    EXPECT_NE(pane->panelName(), "panelName");
}

// Puts each visible text beside the key it should come from and compares the two through the same
// bundle lookup.
TEST_F(PaneTest, TitlesAndLabelsComeFromTheBundle) {
    build();
    // Filled after build(), since the fields are connected only then. The outer tab view is
    // indexed by each button's tag, because the tag is the number of the page the button shows;
    // the inner one has no such buttons and is indexed by position, 0 to 4.
    const struct {
        std::string shown;
        const char* key;
    } cases[] = {
        {pane->_tabCMS->title(), "CMS"},
        {pane->_tabColorAdjustment->title(), "ColorAdjustment"},
        {pane->_tabTwoColorPrint->title(), "TwoColorPrint"},
        {pane->_tabView->tabViewItemAtIndex(pane->_tabCMS->tag())->label(), "CMS"},
        {pane->_tabView->tabViewItemAtIndex(pane->_tabColorAdjustment->tag())->label(),
         "ColorAdjustment"},
        {pane->_tabView->tabViewItemAtIndex(pane->_tabTwoColorPrint->tag())->label(),
         "TwoColorPrint"},
        {pane->_tabViewCMS->tabViewItemAtIndex(0)->label(), "LabelCMS"},
        {pane->_tabViewCMS->tabViewItemAtIndex(1)->label(), "LabelRGB"},
        {pane->_tabViewCMS->tabViewItemAtIndex(2)->label(), "LabelRGBPhoto"},
        {pane->_tabViewCMS->tabViewItemAtIndex(3)->label(), "LabelCMSSpot"},
        {pane->_tabViewCMS->tabViewItemAtIndex(4)->label(), "LabelCMSOUtput"},
        {pane->_labelImageTextureWeak->stringValue(), "LabelSliderWeak"},
        {pane->_labelImageTextureStrong->stringValue(), "LabelSliderStrong"},
        {pane->_labelBrightnessDark->stringValue(), "LabelSliderDark"},
        {pane->_labelBrightnessBright->stringValue(), "LabelSliderBright"},
        {pane->_labelContrastWeak->stringValue(), "LabelSliderWeak"},
        {pane->_labelContrastStrong->stringValue(), "LabelSliderStrong"},
        {pane->_labelVividnessLow->stringValue(), "LabelSliderLow"},
        {pane->_labelVividnessHigh->stringValue(), "LabelSliderHigh"},
        {pane->_labelBrightnessControlDark->stringValue(), "LabelSliderDark"},
        {pane->_labelBrightnessControlBright->stringValue(), "LabelSliderBright"},
        {pane->_cmykEditButton->title(), "CMYKEditButtonTitle"},
        {pane->_CmykAdjustmentSpotColorCommentField->stringValue(),
         "CmykAdjustmentSpotColorComment"},
        {pane->_TwoColorPressSimulationKPlateSampleField->stringValue(),
         "TwoColorPressSimulationKPlateSample"},
    };
    // The key is printed with each failure, since the rows share these two checks and the line
    // number would not tell them apart.
    for (const auto& c : cases) {
        EXPECT_EQ(c.shown, text(c.key)) << c.key;
        // A key missing from the tables would show as the key itself.
        EXPECT_NE(c.shown, c.key) << c.key;
    }
}

// The spot plate's sample follows the most preferred language.
TEST_F(PaneTest, SpotPlateSampleFollowsTheMostPreferredLanguage) {
    // Only the first entry decides: de-CH before en gives the second sample, en before de gives
    // the first. German, French, Italian and Spanish take the second sample, and a region after
    // the language, as in it-IT, does not change that.
    const struct {
        kit::NSArray languages;
        const char* key;
    } cases[] = {
        {{"de-CH", "en"}, "TwoColorPressSimulationSpotPlateSample2"},
        {{"fr"}, "TwoColorPressSimulationSpotPlateSample2"},
        {{"it-IT"}, "TwoColorPressSimulationSpotPlateSample2"},
        {{"es"}, "TwoColorPressSimulationSpotPlateSample2"},
        {{"ja"}, "TwoColorPressSimulationSpotPlateSample"},
        {{"en", "de"}, "TwoColorPressSimulationSpotPlateSample"},
        {{"zh-Hans"}, "TwoColorPressSimulationSpotPlateSample"},
        // The test is case-sensitive.
        {{"IT"}, "TwoColorPressSimulationSpotPlateSample"},
        // No preferred language at all: the decimal point, as for English.
        {{}, "TwoColorPressSimulationSpotPlateSample"},
    };
    for (const auto& c : cases) {
        // Must be set before the new pane is built, because the sample text is chosen while the
        // view is being set up.
        kit::NSUserDefaults::standardUserDefaults().setObject(c.languages, "AppleLanguages");
        // A new pane for each case: once built, a pane hands back the same view and would keep the
        // sample of the first language.
        auto fresh = std::make_unique<PaneProbe>();
        fresh->initializePanel(bundle.get(), &host);
        ASSERT_NE(fresh->panelView(), nullptr);
        // Used only to label a failure. The empty case has no entry 0 to read, hence the check.
        const std::string first = c.languages.empty() ? "(none)" : *c.languages[0].string();
        EXPECT_EQ(fresh->_TwoColorPressSimulationSpotPlateSampleField->stringValue(), text(c.key))
            << first;
    }
    // The two samples differ, so the cases above can tell them apart.
    kit::NSUserDefaults::standardUserDefaults().setObject(kit::NSArray{"en"}, "AppleLanguages");
    EXPECT_NE(text("TwoColorPressSimulationSpotPlateSample"),
              text("TwoColorPressSimulationSpotPlateSample2"));
}

// Plants two registrations before the build and expects them gone after it. If wiring only added
// its own, the total would be 20 and ColorMode would count 2; a total of 18 with one for each name
// shows that the old ones were dropped first.
TEST_F(PaneTest, WiringRegistersExactlyTheEighteenNotificationsWhateverWasThere) {
    // Registrations the pane had before its wiring do not survive it.
    NotifyUnit::addObserver(
        pane.get(), [](const kit::NSNotification&) {}, "ColorMode");
    // A name outside the wired list, so that wiring which replaced only its own names would leave
    // this one behind and be found out.
    NotifyUnit::addObserver(
        pane.get(), [](const kit::NSNotification&) {}, "Unrelated");
    build();
    auto& centre = kit::NSNotificationCenter::defaultCenter();
    EXPECT_EQ(registrations(), 18u);
    for (const std::string& name : wiredNotifications()) {
        EXPECT_EQ(centre.registrationCount(pane.get(), name), 1u) << name;
    }
    EXPECT_EQ(centre.registrationCount(pane.get(), "Unrelated"), 0u);
    // These two wait for willShow, so building alone must not register them.
    for (const std::string& name : willShowNotifications()) {
        EXPECT_EQ(centre.registrationCount(pane.get(), name), 0u) << name;
    }
}

// The host chooses which controls lose their tool tips; the pane hands it the view and clears the
// text of each control it gets back.
TEST_F(PaneTest, WiringClearsTheToolTipsOfTheControlsTheHostNames) {
    RecordingPPSPUI a;
    RecordingPPSPUI b;
    a.setToolTip("old");
    b.setToolTip("old");
    // The null in the middle must be stepped over, not taken as the end. If the loop stopped
    // there, the second control would keep its old text.
    host.controls = std::vector<PPSPUI*>{&a, nullptr, &b};
    build();
    EXPECT_EQ(host.getPPSPUIControlsCount, 1);
    // The host is asked about the pane's own top view, the one panelView() returned.
    EXPECT_EQ(host.controlsView, pane->_View);
    EXPECT_EQ(a.toolTip(), "");
    EXPECT_EQ(b.toolTip(), "");
}

// Registers both sets of names, destroys the pane and then posts every one of them. The centre
// outlives the pane, so a registration left behind would call into freed memory.
TEST_F(PaneTest, TeardownEndsEveryRegistration) {
    build();
    pane->willShow();
    // Eighteen from the wiring and two from willShow. Checked first, so that the zero below is
    // known to be a change.
    ASSERT_EQ(registrations(), 20u);
    // Kept only as an address to count by. The object no longer exists when it is used, so it must
    // not be called through.
    const kit::NSObject* gone = pane.get();
    pane.reset();
    auto& centre = kit::NSNotificationCenter::defaultCenter();
    EXPECT_EQ(centre.registrationCount(gone), 0u);
    // Posting every name reaches nothing (a call into the freed pane would be caught by the
    // sanitizer build).
    for (const auto* names : {&wiredNotifications(), &willShowNotifications()}) {
        for (const std::string& name : *names) {
            post(name);
        }
    }
    // No handler ran that set an option in the host.
    EXPECT_FALSE(host.anySet());
}

// The pane stands between its side dialogs and the host. Each call must pass its argument on as it
// is and give back the host's answer, including the answer that there is none.
TEST_F(PaneTest, SideDialogCallsReachTheHostUnchanged) {
    host.destination = "192.0.2.1";
    // Only list 1 is filled, so asking for list 0 must give no value. A pane that mixed up the two
    // numbers would fail both checks.
    host.cmykInputLists[1] = {{"In.icc", "c", "t"}};
    host.outputLists[0] = {{"Out", "c", "t", "cal"}};
    host.spotList = colorpane_test::ListRows{{"1", "LIB", "Red"}};

    EXPECT_EQ(pane->getBundle(), bundle.get());
    EXPECT_EQ(pane->destinationAddress(), "192.0.2.1");
    EXPECT_EQ(pane->getCMYKInputProfileFileList(1), host.cmykInputLists[1]);
    EXPECT_EQ(pane->getCMYKInputProfileFileList(0), std::nullopt);
    EXPECT_EQ(pane->getOutputProfileFileList(0), host.outputLists[0]);
    EXPECT_EQ(pane->getCmsSpotGetAllListData(), host.spotList);
    // The requests are compared in order, so they show both that the argument went through
    // unchanged and that the host was asked once per call.
    EXPECT_THAT(host.cmykInputListRequests, ElementsAreArray({1, 0}));
    EXPECT_THAT(host.outputListRequests, ElementsAreArray({0}));

    // The destination was read once above and is now taken away. The second read must see that, so
    // the pane may not remember the first answer.
    host.destination.reset();
    EXPECT_EQ(pane->destinationAddress(), std::nullopt);
}

// --- The control description file.

class PaneDescriptionsTest : public PaneTest {
  protected:
    // A member rather than a local, so the folder outlasts the pane, which TearDown destroys.
    TempDir dir;
};

// The host has no path to offer here, so the pane falls back to the file in the bundle. It must
// still have asked the host first, and how often does not matter.
TEST_F(PaneDescriptionsTest, WithoutAHostPathTheBundlesFileIsRead) {
    build();
    EXPECT_GE(host.getUIFilePathCount, 1);
    // Guards the dereference on the next line: the dictionary is empty when no file could be read.
    ASSERT_TRUE(pane->_uiDict.has_value());
    EXPECT_EQ(*pane->_uiDict, bundleDescriptions());
}

// Two entries are taken out of an otherwise complete file. Their controls must get no description
// while others, such as ConvertCmyk in the pane and CmykKPreservation in the dialog, still get
// theirs from the host's file.
TEST_F(PaneDescriptionsTest, TheHostsFileIsUsedAndAMissingEntryGivesThatControlNone) {
    kit::NSDictionary descriptions = bundleDescriptions();
    descriptions.erase("ColorMode");
    descriptions.erase("CmykKReset");
    // Set before build(), because the file is read while the pane is being built.
    host.uiFilePath = dir.writePlist("Host UI.plist", descriptions);
    build();

    // The control is still called once, with no description. Leaving the call out would give 0
    // here.
    EXPECT_EQ(control("ColorMode")->setControlDictionaryCount, 1);
    EXPECT_FALSE(control("ColorMode")->description.has_value());
    EXPECT_FALSE(control("CmykKReset")->description.has_value());
    EXPECT_EQ(control("ConvertCmyk")->description, descriptions.at("ConvertCmyk"));
    EXPECT_EQ(control("CmykKPreservation")->description, descriptions.at("CmykKPreservation"));
    // The host still gets every entry; a control without a description takes its list key.
    EXPECT_EQ(pane->getListPPSPUI()->size(), 34u);
    EXPECT_EQ(control("ColorMode")->mainKeyword(), "ColorMode");
    EXPECT_EQ(registrations(), 18u);
}

// A file that cannot be used leaves every control without a description; the pane still works.
TEST_F(PaneDescriptionsTest, AMissingOrDamagedFileGivesEveryControlNone) {
    // Four ways to fail: no file at all, XML that breaks off, a well-formed file whose top level
    // is an array, and a path that names a folder. All must end in the same state.
    const struct {
        const char* what;
        std::string path;
    } cases[] = {
        {"missing", dir.file("absent.plist")},
        {"damaged", dir.write("damaged.plist", "<plist><dict><key>ColorMode</key><dict>")},
        {"not a dictionary", dir.writePlist("array.plist", kit::NSArray{"ColorMode"})},
        {"a folder", dir.file("")},
    };
    for (const auto& c : cases) {
        // Empties the centre, so that the 18 counted at the end of the loop belong to this case
        // alone, even if the new pane gets the address of the one before it.
        kit::NSNotificationCenter::defaultCenter().resetForTesting();
        // Declared before the pane in the loop body, so it is destroyed after it.
        RecordingHost h;
        h.uiFilePath = c.path;
        auto fresh = std::make_unique<PaneProbe>();
        fresh->initializePanel(bundle.get(), &h);
        ASSERT_NE(fresh->panelView(), nullptr) << c.what;
        EXPECT_FALSE(fresh->_uiDict.has_value()) << c.what;
        const PPSPUIList* list = fresh->getListPPSPUI();
        ASSERT_NE(list, nullptr) << c.what;
        EXPECT_EQ(list->size(), 34u) << c.what;
        // Every control, the dialog's included, is still bound once and updated once. Only the
        // description is absent.
        for (const auto& [key, ppspui] : *list) {
            auto* recording = dynamic_cast<RecordingPPSPUI*>(ppspui);
            ASSERT_NE(recording, nullptr);
            EXPECT_EQ(recording->setControlDictionaryCount, 1) << c.what << " " << key;
            EXPECT_FALSE(recording->description.has_value()) << c.what << " " << key;
            EXPECT_EQ(recording->updateControlCount, 1) << c.what << " " << key;
        }
        EXPECT_EQ(kit::NSNotificationCenter::defaultCenter().registrationCount(fresh.get()), 18u);
        EXPECT_EQ(h.buildPaneUiCount, 1) << c.what;
    }
}

// --- A bundle without the nib "Panel".

TEST_F(PaneTest, APaneWhoseNibCannotLoadStillAsksTheHostAndTriesAgain) {
    TempDir dir;
    // The property list is well formed, so the bundle opens and the failure is left to the nib.
    dir.write("Broken.plugin/Contents/Info.plist",
              kit::xmlPropertyList(kit::NSDictionary{{"CFBundleDevelopmentRegion", "en"}}).value());
    // The file is there, but its outer element is never closed. The load therefore fails as
    // damaged XML, and the unknown class name does not come into the message.
    dir.write("Broken.plugin/Contents/Resources/Panel.nib", "<nib><object class=\"NoSuchClass\"/>");
    auto broken = kit::NSBundle::bundleWithPath(dir.file("Broken.plugin"));
    ASSERT_NE(broken, nullptr);

    std::vector<std::string> log;
    kit::NSLogSetCaptureForTesting([&](const std::string& line) { log.push_back(line); });

    auto fresh = std::make_unique<PaneProbe>();
    fresh->initializePanel(broken.get(), &host);
    EXPECT_EQ(fresh->panelView(), nullptr);
    // The host is called even though there is no view to build on, so its callback must be ready
    // for a pane without one.
    EXPECT_EQ(host.buildPaneUiCount, 1);
    // Why it failed is told, with the nib's file and line.
    ASSERT_EQ(log.size(), 1u);
    // A search from the end that is limited to position 0 can match only at the start, so this
    // tests a prefix.
    EXPECT_EQ(log[0].rfind("### ColorOptionsPaneController: Panel.nib:1: ", 0), 0u) << log[0];
    EXPECT_NE(log[0].find("damaged XML"), std::string::npos) << log[0];
    EXPECT_EQ(fresh->getListPPSPUI(), nullptr);
    // A load that fails must leave no observer behind, since there are no connected controls for a
    // handler to act on.
    EXPECT_EQ(kit::NSNotificationCenter::defaultCenter().registrationCount(fresh.get()), 0u);
    // Failure is not remembered: the second request goes through the whole build again, and the
    // host's count rises to 2. After a successful build it would stay at 1.
    EXPECT_EQ(fresh->panelView(), nullptr);
    EXPECT_EQ(host.buildPaneUiCount, 2);
    // The rest of the pane's life goes on without a view.
    fresh->willShow();
    // Destroyed here so that tearing down a pane that never had a view is part of the test.
    fresh.reset();
}

}  // namespace
}  // namespace pane_test
