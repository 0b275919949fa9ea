// The plate buttons of the pane's two-colour press simulation: a press of a plate's button on
// the host runs that plate's editor with the option's value and writes what the user saved.

#include <gmock/gmock.h>

#include "kit/foundation/NSNotificationCenter.h"
#include "tests/plugin/editor/EditorFixture.h"

namespace editor_test {
namespace {

using colorpane_test::RecordingHost;
using colorpane_test::RecordingPPSPUI;

// The pane with its editor table in view.
class PlatePane : public plugin::ColorOptionsPaneController {
  public:
    // Null or an empty table both mean that no editor has been made yet, so callers have to allow
    // for either.
    const PlateEditorTable* editors() const { return _kw_CMYKPlateSubstUITable.get(); }
    Editor* editor(const std::string& plate) const {
        if (!editors() || editors()->count(plate) == 0) {
            return nullptr;
        }
        return editors()->at(plate).get();
    }
};

// Tests here go through the pane instead of the fixture's open and run: the pane creates, keeps
// and runs the editors, and the fixture's own editor member stays empty.
class PlateButtonsTest : public EditorTest {
  protected:
    void SetUp() override {
        // Registered before the base set-up, which already loads a panel, so that the panel's
        // controls are made as recording ones. The dynamic_cast in press depends on it.
        RecordingPPSPUI::registerWithNibLoader();
        EditorTest::SetUp();
        auto owned = std::make_unique<PlatePane>();
        // A borrowed pointer to the same object that pane owns, kept for the access that the base
        // type lacks. It is valid until TearDown resets pane.
        platePane = owned.get();
        // Destroys the plain pane that the base set-up made. The new one needs its own
        // initializePanel call with the same bundle and host.
        pane = std::move(owned);
        pane->initializePanel(bundle.get(), &host);
        ASSERT_NE(pane->panelView(), nullptr);
        // Drops the host traffic of setting up the panels, so the recorded calls are those of the
        // button press alone.
        host.calls.clear();
    }

    // Presses the plate's button on the host's control, with the steps queued on `user`.
    void press(const std::string& printOption) {
        const plugin::PPSPUIList* list = pane->getListPPSPUI();
        ASSERT_NE(list, nullptr);
        auto* twoColor = dynamic_cast<RecordingPPSPUI*>(list->at("TwoColorPressSimulation"));
        ASSERT_NE(twoColor, nullptr);
        RecordingPPSPUI* control = twoColor->child(printOption);
        ASSERT_NE(control, nullptr) << printOption;
        user.install();
        ASSERT_TRUE(control->userPressesButton());
        EXPECT_TRUE(user.finished()) << user.remainingSteps() << " steps left";
        EXPECT_FALSE(user.failure().has_value()) << *user.failure();
    }

    PlatePane* platePane = nullptr;
};

TEST_F(PlateButtonsTest, SpotPlateButtonEditsTheSubstitutionTable) {
    for (const bool europe : {false, true}) {
        SCOPED_TRACE(europe ? "European" : "not European");
        // The pane and its editor live through both passes, so the second one shows that a reused
        // editor follows a language changed after it was made.
        useLanguage(europe ? "it" : "en");
        host.calls.clear();
        // A single entry holds no list separator, so the same starting value can be read in both
        // modes.
        host.values["TwoColorPressSimulationSpotSpotName"] = "DIC 1=DIC 2";
        host.spotList = ListRows{spotRow("TOYO", "TOYO 5", "0", "50", "100", "0")};

        // The source comes from the selection dialog. Its update button fetches the host's rows,
        // and row 0 is the only one, TOYO 5.
        click("selectButtonSrc");
        user.clickButton(spotDialog(), id("update"))
            .selectRow(spotDialog(), id("table"), 0)
            .clickButton(spotDialog(), id("ok"));
        pickColorSpace(Editor::kColorSpaceCMYK);
        typeCMYK("0", "50", "100", "0");
        click("buttonAdd");
        click("okButton");
        press("TwoColorPressSimulationSpotSpotName");

        // Where the comma is the decimal sign, entries are separated by semicolons. In "TOYO
        // 5==C0.00..." the first equals sign parts source from destination and the second opens
        // the CMYK text. The entry already present is kept in front.
        const std::string expected = europe ? "DIC 1=DIC 2;TOYO 5==C0,00M50,00Y100,00K0,00"
                                            : "DIC 1=DIC 2,TOYO 5==C0.00M50.00Y100.00K0.00";
        // The whole record is compared: one read of the option before the edit and one write after
        // it, with no other option touched.
        EXPECT_EQ(
            host.calls,
            (std::vector<RecordingHost::Call>{
                {RecordingHost::Call::Get, "TwoColorPressSimulationSpotSpotName", "DIC 1=DIC 2"},
                {RecordingHost::Call::Set, "TwoColorPressSimulationSpotSpotName", expected}}));
        Editor* e = platePane->editor(kSpotPlate);
        ASSERT_NE(e, nullptr);
        EXPECT_EQ(e->callbackObjectOfRun(), pane.get());
        // The pane names no library: nothing is loaded.
        EXPECT_EQ(e->spotColorComboOutlet()->numberOfItems(), 0);
        EXPECT_EQ(e->spotColorComboSrcOutlet()->numberOfItems(), 0);
    }
}

TEST_F(PlateButtonsTest, EachProcessPlateButtonWritesItsOwnOption) {
    const std::pair<const char*, const char*> plates[] = {
        {"TwoColorPressSimulationCSpotName", "KW2CPressSimCSpot"},
        {"TwoColorPressSimulationMSpotName", "KW2CPressSimMSpot"},
        {"TwoColorPressSimulationYSpotName", "KW2CPressSimYSpot"},
        {"TwoColorPressSimulationKSpotName", "KW2CPressSimKSpot"},
    };
    for (const auto& [option, plate] : plates) {
        SCOPED_TRACE(option);
        host.calls.clear();
        host.values[option] = "=C10M0Y0K0";
        // Queued first, so it looks at the window before any value has been typed.
        user.perform(editorWindow(), "the process plate's layout", [&](kit::NSWindow& w) {
            EXPECT_EQ(w.title(), text("LABEL_CMYK_EDIT"));
            EXPECT_EQ(w.frame().size, kit::NSMakeSize(323, 365));
        });
        // Only yellow is typed, yet the saved string has all four numbers rewritten with two
        // decimals: C10 becomes C10.00 and Y0 becomes Y20.00.
        type("colorTextY", "20");
        click("okButton");
        press(option);
        // Catches a press that writes to another plate's option as well as one that writes
        // nothing.
        EXPECT_EQ(host.keysSet(), std::vector<std::string>{option});
        EXPECT_EQ(host.values[option], "=C10.00M0.00Y20.00K0.00");
        ASSERT_NE(platePane->editor(plate), nullptr);
        EXPECT_EQ(platePane->editor(plate)->uniqueName(), plate);
    }
    // One editor for each of the four process plates; the spot plate's button was not pressed, so
    // it has none.
    EXPECT_EQ(platePane->editors()->size(), 4u);
}

TEST_F(PlateButtonsTest, OneEditorPerPlateStartsFromTheOptionsCurrentValue) {
    host.values["TwoColorPressSimulationCSpotName"] = "DIC 1";
    // Each press needs its own closing step, as the editor's modal run would otherwise not end.
    click("cancelButton");
    press("TwoColorPressSimulationCSpotName");
    Editor* first = platePane->editor(kCPlate);
    ASSERT_NE(first, nullptr);

    // Changed between two presses, as if the host had set it. The pane has to read the option
    // again on each press and not show what the editor held before.
    host.values["TwoColorPressSimulationCSpotName"] = "=C1M2Y3K4";
    user.perform(editorWindow(), "fresh value", [&](kit::NSWindow&) {
        // Uses the pointer from the first press, which is valid only because the pane keeps the
        // editor; the comparison after the press confirms that it is the same object.
        EXPECT_EQ(fieldTexts(first), (std::vector<std::string>{"1.00", "2.00", "3.00", "4.00"}));
    });
    click("cancelButton");
    press("TwoColorPressSimulationCSpotName");
    EXPECT_EQ(platePane->editor(kCPlate), first);
    // The original string is kept as received, not in the rewritten form "=C1.00M2.00Y3.00K4.00".
    EXPECT_EQ(first->printOptionStringOrg(), "=C1M2Y3K4");
    EXPECT_EQ(platePane->editors()->size(), 1u);

    click("cancelButton");
    press("TwoColorPressSimulationMSpotName");
    EXPECT_EQ(platePane->editors()->size(), 2u);
    ASSERT_NE(platePane->editor(kMPlate), nullptr);
    // Covers all three presses: each ended with Cancel, so none wrote an option.
    EXPECT_FALSE(host.anySet());
}

TEST_F(PlateButtonsTest, CancellingLeavesTheOptionEvenAfterEdits) {
    host.values["TwoColorPressSimulationSpotSpotName"] = "A=B";
    // The added entry is a real change to the spot plate's table, and that is what makes Cancel
    // ask. A process plate's editor closes without asking.
    addSpotEntry("C", "D");
    click("cancelButton");
    // Queued after the click because the alert appears in answer to it. The default button
    // confirms the discard, and the modal run then ends.
    user.answerAlert(AlertAnswer::Default, text("LABEL_ASK_DISCARDCHANGE"));
    press("TwoColorPressSimulationSpotSpotName");
    EXPECT_FALSE(host.anySet());
    EXPECT_EQ(host.values["TwoColorPressSimulationSpotSpotName"], "A=B");
}

TEST_F(PlateButtonsTest, AnOptionWithoutValueIsEditedAsTheEmptyString) {
    // Removes the key altogether, which differs from an option holding an empty string.
    host.values.erase("TwoColorPressSimulationKSpotName");
    user.perform(editorWindow(), "no destination", [&](kit::NSWindow&) {
        // The pane has put the editor in its table before running it, so it can be found from
        // inside the modal loop.
        Editor* e = platePane->editor(kKPlate);
        ASSERT_NE(e, nullptr);
        EXPECT_EQ(e->colorSpaceButtonOutlet()->indexOfSelectedItem(), Editor::kColorSpaceSpot);
        expectCMYK(e->colorDestOutlet()->backgroundColor(), 0, 0, 0, 0, "white");
    });
    // No colour space is picked first: an empty string already selects the spot item, which leaves
    // the name field enabled.
    type("spotColorText", "DIC 3");
    click("okButton");
    press("TwoColorPressSimulationKSpotName");
    EXPECT_EQ(host.values["TwoColorPressSimulationKSpotName"], "DIC 3");
}

TEST_F(PlateButtonsTest, AnUnmatchedNameIsLoggedAndTouchesNothing) {
    // The first name differs from a real one in letter case only, the second lacks the plate's
    // letter and the third is empty, so a match has to be exact.
    for (const char* name : {"twocolorpresssimulationcspotname_Button",
                             "TwoColorPressSimulationSpotName_Button", ""}) {
        SCOPED_TRACE(name);
        // Cleared on each pass so that exactly one line is expected each time; the first pass also
        // drops anything logged while the second pane was set up.
        log.clear();
        pane->clickedButton(kit::NSNotification(name, nullptr, std::nullopt));
        EXPECT_EQ(log,
                  std::vector<std::string>{"##### error -[ComNORVESTAX4MORAV1ProductionPress_Plugin"
                                           "ColorOptionsPaneController clickedButton:]"});
    }
    EXPECT_TRUE(host.calls.empty());
    // An unknown name must not leave an editor behind, so the table is either not made or still
    // empty.
    EXPECT_TRUE(platePane->editors() == nullptr || platePane->editors()->empty());
}

TEST_F(PlateButtonsTest, WithoutTheEditorsNibTheButtonIsLoggedAndTouchesNothing) {
    const std::filesystem::path copy =
        std::filesystem::path(testing::TempDir()) / "NoEditor.plugin";
    // Clears a copy left by a run that stopped at a failed ASSERT, which would have skipped the
    // removal at the end.
    std::filesystem::remove_all(copy);
    std::filesystem::copy(COLORPANE_BUNDLE_DIR, copy, std::filesystem::copy_options::recursive);
    // Only the editor's nib is taken out, so the pane itself still sets up from this bundle and
    // the failure comes at the click.
    std::filesystem::remove(copy / "Contents/Resources/ZR_CMYKPlateSubstUI.nib");
    auto noEditor = kit::NSBundle::bundleWithPath(copy.string());
    ASSERT_NE(noEditor, nullptr);
    // Declared after the bundle it is given, so it is destroyed before it.
    PlatePane broken;
    broken.initializePanel(noEditor.get(), &host);
    host.calls.clear();
    log.clear();

    // Calls the handler directly with the notification name, which is the option's name followed
    // by "_Button". No user script is installed because the editor fails to load before any window
    // could run.
    broken.clickedButton(
        kit::NSNotification("TwoColorPressSimulationCSpotName_Button", nullptr, std::nullopt));
    ASSERT_EQ(log.size(), 1u);
    EXPECT_THAT(log[0], ::testing::StartsWith("##### error ZR_CMYKPlateSubstUI"));
    EXPECT_FALSE(host.anySet());
    // The failed editor is not kept in the table; a kept one would be reused by later clicks
    // without its window.
    EXPECT_EQ(broken.editor(kCPlate), nullptr) << "the next click tries again";
    std::filesystem::remove_all(copy);
}

}  // namespace
}  // namespace editor_test
