// The editor of a process plate (one destination colour) and what both layouts share: the nib,
// the set-up texts, the received string, the CMYK fields and steppers, the colour space, the
// destination selection dialog and closing.

#include <set>

#include "kit/foundation/NSString.h"

#include "kit/appkit/NSBox.h"
#include "kit/appkit/NSImageView.h"
#include "kit/appkit/NSScrollView.h"
#include "kit/appkit/NibLoader.h"
#include "tests/plugin/editor/EditorFixture.h"

namespace editor_test {
namespace {

TEST_F(EditorTest, NibConnectsEveryOutletAndActionOfTheEditor) {
    // The owner goes before the nib's objects, which this load keeps apart from it.
    kit::NibLoadResult result;
    // Declared after the result, so that an early return from the assertion below also destroys
    // the owner first.
    auto owner = std::make_unique<Editor>(kSpotPlate);
    result = kit::loadNibNamed(*bundle, owner->nibName(), owner.get());
    ASSERT_TRUE(result.ok()) << result.error();
    const auto outlets = owner->nibConnections().outletNames();
    const auto actions = owner->nibConnections().actionNames();
    // Comparing whole sets catches both directions: an outlet the editor declares but the nib
    // leaves unconnected, and a connection the editor does not declare.
    EXPECT_EQ(result.connectedOutlets(), std::set<std::string>(outlets.begin(), outlets.end()));
    EXPECT_EQ(result.connectedActions(), std::set<std::string>(actions.begin(), actions.end()));
    owner.reset();
}

TEST_F(EditorTest, SetUpTitlesTheWindowAndItsTaggedElements) {
    Editor& e = open(kCPlate, "");
    EXPECT_EQ(e.theWindowOutlet()->title(), text("LABEL_CMYK_EDIT"));
    EXPECT_EQ(e.okButtonOutlet()->title(), "OK");
    EXPECT_EQ(e.cancelButtonOutlet()->title(), "Cancel");
    EXPECT_EQ(e.colorSpaceButtonOutlet()->itemTitles(),
              (std::vector<std::string>{"CMYK", "Spot Color"}));
    // Two pairs of elements share a text: 1001 and 1012 the spot colour title, 3001 and 3002 the
    // select label. The tag in the failure message tells them apart.
    const std::pair<kit::NSInteger, const char*> tagged[] = {{1001, "LABEL_SPOTCOLOR_TITLE"},
                                                             {1011, "LABEL_COLORSPACE_TITLE"},
                                                             {1012, "LABEL_SPOTCOLOR_TITLE"},
                                                             {1021, "LABEL_OUTPUT_TITLE"},
                                                             {2001, "LABEL_ADD"},
                                                             {2002, "LABEL_DELETE"},
                                                             {3001, "LABEL_SELECT"},
                                                             {3002, "LABEL_SELECT"},
                                                             {4001, "LABEL_SOURCE"},
                                                             {4002, "LABEL_DEST"}};
    for (const auto& [tag, key] : tagged) {
        kit::NSView* view = e.theWindowOutlet()->viewWithTag(tag);
        ASSERT_NE(view, nullptr) << tag;
        // A tagged element is read as a button if it is one and as a text field otherwise, so a
        // tag added to the list must belong to one of these two kinds.
        const std::string shown = dynamic_cast<kit::NSButton*>(view) != nullptr
                                      ? dynamic_cast<kit::NSButton*>(view)->title()
                                      : dynamic_cast<kit::NSTextField*>(view)->stringValue();
        EXPECT_EQ(shown, text(key)) << tag;
        // Guards against a key displayed in place of its text, which the comparison above would
        // accept if both sides showed the key.
        EXPECT_NE(shown, key) << "missing text for " << key;
    }
    kit::NSTableView* table = e.tableReplaceOutlet();
    EXPECT_EQ(table->tableColumnWithIdentifier("src")->title(), "Source");
    EXPECT_EQ(table->tableColumnWithIdentifier("dest")->title(), "Destination");
    for (const char* identifier : {"src", "dest"}) {
        EXPECT_EQ(table->tableColumnWithIdentifier(identifier)->headerCell()->alignment(),
                  kit::NSTextAlignmentLeft)
            << identifier;
    }

    useLanguage("ja");
    // Built beside the fixture's editor, which stays alive, and given no print options: loading
    // the nib is enough to set the title, in the language chosen just before.
    Editor spot(kSpotPlate);
    ASSERT_TRUE(spot.loadWindowNib(bundle.get()));
    EXPECT_EQ(spot.theWindowOutlet()->title(), "スポットカラー置換");
}

TEST_F(EditorTest, ProcessPlateLayoutShowsTheDestinationBoxAlone) {
    Editor& e = open(kCPlate, "=C10M20Y30K40");
    EXPECT_EQ(e.theWindowOutlet()->frame().size, kit::NSMakeSize(323, 365));
    // These are the parts used to compose a list of replacements, which a plate with a single
    // destination does not have.
    for (kit::NSView* view : std::vector<kit::NSView*>{
             e.boxSrcOutlet(), e.tebleScrollReplaceOutlet(), e.imageArrowOutlet(),
             e.buttonAddOutlet(), e.buttonDelOutlet()}) {
        EXPECT_TRUE(view->isHidden()) << view->identifier();
    }
    // The destination box takes the place of the hidden source box, whose frame still serves as
    // the reference.
    EXPECT_EQ(e.boxDestOutlet()->frame().origin, e.boxSrcOutlet()->frame().origin);
    // Whatever the process plate shows lies inside its window.
    const kit::NSRect content = kit::NSMakeRect(0, 0, 323, 365);
    for (kit::NSView* view : std::vector<kit::NSView*>{
             e.boxDestOutlet(), e.okButtonOutlet(), e.cancelButtonOutlet(), e.editFieldOutlet()}) {
        EXPECT_TRUE(kit::NSContainsRect(content, view->frame())) << view->identifier();
    }
    EXPECT_TRUE(e.okButtonOutlet()->isEnabled());
}

TEST_F(EditorTest, ReceivedProcessPlateStringsShowInTheDestinationControls) {
    struct Case {
        const char* received;
        // True selects "fr-CH", with a decimal comma, and false "en", with a point.
        bool europe;
        // Index in the colour space button: 0 is CMYK, 1 is Spot Color.
        kit::NSInteger colorSpace;
        std::vector<std::string> fields;
        const char* name;   // destination name field
        const char* saved;  // what OK writes when nothing is changed
    };
    // A leading "=" marks CMYK values; anything else is a name, and the empty string counts as an
    // empty name, hence item 1. A missing or unreadable number becomes 0 and others are limited to
    // 0 to 100, so "=C150M-3Y0K0" gives 100 and 0. Under "en" the reading of "10,50" stops at the
    // comma and leaves 10. The value 0.125 lies exactly between two texts and is expected to round
    // up to 0.13.
    const Case cases[] = {
        {"=C10M20Y30K40",
         false,
         0,
         {"10.00", "20.00", "30.00", "40.00"},
         "",
         "=C10.00M20.00Y30.00K40.00"},
        {"=C10,5M0Y100K5",
         true,
         0,
         {"10,50", "0,00", "100,00", "5,00"},
         "",
         "=C10,50M0,00Y100,00K5,00"},
        {"DIC 2", false, 1, {"0.00", "0.00", "0.00", "0.00"}, "DIC 2", "DIC 2"},
        {"", false, 1, {"0.00", "0.00", "0.00", "0.00"}, "", ""},
        // Damaged: written in European mode and read without it, out of range, unreadable.
        {"=C10,50M0,00Y0,00K0,00",
         false,
         0,
         {"10.00", "0.00", "0.00", "0.00"},
         "",
         "=C10.00M0.00Y0.00K0.00"},
        {"=C150M-3Y0K0",
         false,
         0,
         {"100.00", "0.00", "0.00", "0.00"},
         "",
         "=C100.00M0.00Y0.00K0.00"},
        {"=CxMyYzKw", false, 0, {"0.00", "0.00", "0.00", "0.00"}, "", "=C0.00M0.00Y0.00K0.00"},
        {"=C0.125", false, 0, {"0.13", "0.00", "0.00", "0.00"}, "", "=C0.13M0.00Y0.00K0.00"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.received);
        useLanguage(c.europe ? "fr-CH" : "en");
        // The checks up to the click see the editor as set up, before it has run.
        Editor& e = open(kMPlate, c.received);
        EXPECT_EQ(e.colorSpaceButtonOutlet()->indexOfSelectedItem(), c.colorSpace);
        EXPECT_EQ(fieldTexts(), c.fields);
        EXPECT_EQ(e.spotColorTextOutlet()->stringValue(), c.name);
        // The edit field holds the received text unchanged until OK replaces it with the
        // normalised one, as checked after the run.
        EXPECT_EQ(e.editFieldOutlet()->stringValue(), c.received);
        click("okButton");
        EXPECT_EQ(run(), 1);
        // Compares the whole map: the plate's entry comes back alone, without the four library
        // entries that were handed in.
        EXPECT_EQ(e.printOptions(), (Editor::EditorOptions{{kMPlate, c.saved}}));
        EXPECT_EQ(e.editFieldOutlet()->stringValue(), c.saved);
        EXPECT_FALSE(e.theWindowOutlet()->isVisible());
    }
}

TEST_F(EditorTest, ActivationShowsTheDestinationColour) {
    Editor& e = open(kCPlate, "=C10M20Y30K40");
    // The lambda runs inside the modal session, between the queued steps around it. It may capture
    // locals by reference because run() is called before they go out of scope.
    user.perform(editorWindow(), "look at the colour", [&](kit::NSWindow&) {
        expectCMYK(e.colorDestOutlet()->backgroundColor(), 0.1, 0.2, 0.3, 0.4, "colorDest");
        // CMYK chosen: the numbers can be edited, the spot colour controls not.
        EXPECT_TRUE(e.colorTextOutlet(Editor::kCyanTag)->isEnabled());
        EXPECT_TRUE(e.stepperOutlet(Editor::kBlackTag)->isEnabled());
        EXPECT_FALSE(e.spotColorTextOutlet()->isEnabled());
        EXPECT_FALSE(e.spotColorComboOutlet()->isEnabled());
        EXPECT_FALSE(e.selectButtonOutlet()->isEnabled());
    });
    // Switching the item must flip each of the five controls checked above.
    pickColorSpace(Editor::kColorSpaceSpot);
    user.perform(editorWindow(), "spot colour chosen", [&](kit::NSWindow&) {
        EXPECT_FALSE(e.colorTextOutlet(Editor::kCyanTag)->isEnabled());
        EXPECT_FALSE(e.stepperOutlet(Editor::kBlackTag)->isEnabled());
        EXPECT_TRUE(e.spotColorTextOutlet()->isEnabled());
        EXPECT_TRUE(e.spotColorComboOutlet()->isEnabled());
        EXPECT_TRUE(e.selectButtonOutlet()->isEnabled());
    });
    type("spotColorText", "DIC 9");
    click("okButton");
    EXPECT_EQ(run(), 1);
    // With the spot colour item chosen the name alone is saved; the CMYK values received at the
    // start are dropped.
    EXPECT_EQ(e.printOptions().at(kCPlate), "DIC 9");
}

TEST_F(EditorTest, AnEmptyStringInAFreshEditorShowsWhiteAndTheSpotColourItem) {
    // The editor is not run here, so these checks cover what handing over the options does by
    // itself.
    Editor& e = open(kCPlate, "");
    // White is zero ink in the four components, for the destination as well as the unused source
    // colour.
    expectCMYK(e.colorDestOutlet()->backgroundColor(), 0, 0, 0, 0, "colorDest");
    expectCMYK(e.colorSrcOutlet()->backgroundColor(), 0, 0, 0, 0, "colorSrc");
    EXPECT_EQ(e.colorSpaceButtonOutlet()->indexOfSelectedItem(), Editor::kColorSpaceSpot);
    EXPECT_EQ(fieldTexts(), std::vector<std::string>(4, "0.00"));
}

TEST_F(EditorTest, TypedCMYKValuesAreLimitedAndWrittenAsNumberTexts) {
    struct Case {
        const char* language;
        const char* typed;
        const char* shown;
        // The stepper keeps the typed value unrounded, 12.345, while the field shows two decimals,
        // 12.35.
        double stepper;
    };
    // Typed text may use a comma or a point in either number format: "12,345" is understood under
    // "en" and "7.5" under "de". Only the text shown follows the language. Text that is no number
    // counts as 0.
    const Case cases[] = {
        {"en", "150", "100.00", 100},      {"en", "-5", "0.00", 0},
        {"en", "12,345", "12.35", 12.345}, {"fr", "12,345", "12,35", 12.345},
        {"en", "abc", "0.00", 0},          {"de", "7.5", "7,50", 7.5},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.language) + " " + c.typed);
        useLanguage(c.language);
        Editor& e = open(kCPlate, "=C0M0Y0K0");
        type("colorTextY", c.typed);
        click("okButton");
        ASSERT_EQ(run(), 1);
        EXPECT_EQ(e.colorTextOutlet(Editor::kYellowTag)->stringValue(), c.shown);
        EXPECT_NEAR(e.stepperOutlet(Editor::kYellowTag)->doubleValue(), c.stepper, 1e-9);
        // The colour is read back from the field as it shows.
        const double shown =
            kit::doubleValue(kit::stringByReplacingOccurrencesOfString(c.shown, ",", "."));
        expectCMYK(e.colorDestOutlet()->backgroundColor(), 0, 0, shown * 0.01, 0, "colorDest");
        // "fr" and "de" both write a decimal comma, so the untouched fields read 0,00 there.
        const std::string zero = std::string(c.language) == "en" ? "0.00" : "0,00";
        EXPECT_EQ(e.printOptions().at(kCPlate),
                  "=C" + zero + "M" + zero + "Y" + c.shown + "K" + zero);
    }
}

TEST_F(EditorTest, ATypedValueCountsWhenOKIsClickedWithoutReturn) {
    Editor& e = open(kCPlate, "=C0M0Y0K0");
    // Without a commit the field's action has not run yet when OK is clicked. OK must take over
    // the pending text and limit it as well, so 250 is saved as 100.00.
    user.typeText(editorWindow(), id("colorTextK"), "250", Commit::None);
    click("okButton");
    EXPECT_EQ(run(), 1);
    EXPECT_EQ(e.printOptions().at(kCPlate), "=C0.00M0.00Y0.00K100.00");
}

TEST_F(EditorTest, SteppersStepTheirOwnField) {
    for (const bool europe : {false, true}) {
        SCOPED_TRACE(europe ? "European" : "not European");
        useLanguage(europe ? "es" : "en");
        Editor& e = open(kCPlate, "=C10M0Y0K0");
        // A click changes the value by 1: cyan goes from 10 to 12 in two clicks, magenta from 0 to
        // 1, and black, already at 0, stays there on a step down. Yellow is not touched, so a
        // stepper wired to the wrong field would show.
        user.clickStepper(editorWindow(), id("stepperC"), StepperDirection::Up)
            .clickStepper(editorWindow(), id("stepperC"), StepperDirection::Up)
            .clickStepper(editorWindow(), id("stepperK"), StepperDirection::Down)
            .clickStepper(editorWindow(), id("stepperM"), StepperDirection::Up);
        click("okButton");
        EXPECT_EQ(run(), 1);
        const std::vector<std::string> shown =
            europe ? std::vector<std::string>{"12,00", "1,00", "0,00", "0,00"}
                   : std::vector<std::string>{"12.00", "1.00", "0.00", "0.00"};
        EXPECT_EQ(fieldTexts(), shown);
        expectCMYK(e.colorDestOutlet()->backgroundColor(), 0.12, 0.01, 0, 0, "colorDest");
        EXPECT_EQ(e.printOptions().at(kCPlate),
                  europe ? "=C12,00M1,00Y0,00K0,00" : "=C12.00M1.00Y0.00K0.00");
    }
}

TEST_F(EditorTest, AControlWithAnUnexpectedTagIsLoggedAndChangesNothing) {
    Editor& e = open(kCPlate, "=C10M0Y0K0");
    // The stray controls belong to no window; the actions are called directly with them as sender,
    // which is how a tag outside the CMYK range can reach the editor.
    kit::NSStepper stray;
    stray.setTag(7);
    kit::NSTextField strayField;
    strayField.setTag(104);
    e.stepColorVal(&stray);
    e.textColorVal(&strayField);
    // Compares the whole log since SetUp, so a message written while the editor opened would fail
    // here too.
    EXPECT_EQ(log, (std::vector<std::string>{"###stepColorVal Error:", "###textColorVal Error:"}));
    EXPECT_EQ(fieldTexts(), (std::vector<std::string>{"10.00", "0.00", "0.00", "0.00"}));
}

TEST_F(EditorTest, DestinationSelectionDialogSetsTheNameColourAndTable) {
    host.spotList = ListRows{spotRow("DIC", "DIC 1", "10", "20", "30", "40"),
                             spotRow("TOYO", "TOYO 5", "0", "50", "100", "0")};
    // An entry the host does not list. It must be gone at the end, which shows that the dialog's
    // table replaces the shared one and is not merged into it.
    plugin::SpotColorTable::shared().setValue("OLD", "0,0,0,1,1,1,1,0,0,0,3");
    Editor& e = open(kKPlate, "OLD");
    click("selectButton");
    // Update comes first because it fetches the host's rows; row 1 is then the second of them,
    // TOYO 5.
    user.clickButton(spotDialog(), id("update"))
        .selectRow(spotDialog(), id("table"), 1)
        .clickButton(spotDialog(), id("ok"));
    // Cancelled the second time: nothing changes.
    click("selectButton");
    // Selects the other row before cancelling, so that a dialog which applied its selection anyway
    // would change the name to DIC 1.
    user.selectRow(spotDialog(), id("table"), 0).clickButton(spotDialog(), id("cancel"));
    user.perform(editorWindow(), "after the dialogs", [&](kit::NSWindow&) {
        EXPECT_EQ(e.spotColorTextOutlet()->stringValue(), "TOYO 5");
        expectCMYK(e.colorDestOutlet()->backgroundColor(), 0, 0.5, 1, 0, "colorDest");
    });
    click("okButton");
    EXPECT_EQ(run(), 1);
    // The dialog was opened twice and updated once, so opening it does not ask the host for the
    // list.
    EXPECT_EQ(host.spotListCount, 1);
    // A process plate takes the dialog's table: the host's colours, each with list index 0.
    const auto& table = plugin::SpotColorTable::shared().dictionary();
    EXPECT_EQ(table.size(), 2u);
    // The host's row is reordered: its three numbers 1, 2, 3 come first, then the CMYK values 0,
    // 50, 100, 0, and the row's leading number 7 stands ninth. Category and name are not part of
    // the text; the name is the key.
    EXPECT_EQ(table.at("TOYO 5"), "1,2,3,0,50,100,0,0,7,0,0");
    EXPECT_EQ(e.printOptions().at(kKPlate), "TOYO 5");
}

TEST_F(EditorTest, CancelInAProcessPlateEditorNeverAsks) {
    Editor& e = open(kCPlate, "=C1M1Y1K1");
    // Leaves an unsaved change, so that there would be something to ask about. No alert answer is
    // queued, so the script has no step for a question.
    type("colorTextC", "55");
    click("cancelButton");
    EXPECT_EQ(run(), 0);
    EXPECT_FALSE(e.theWindowOutlet()->isVisible());
}

TEST_F(EditorTest, LibraryColoursFillTheComboBoxes) {
    const auto folder = std::filesystem::path(testing::TempDir()) / "editor-libraries";
    // Also succeeds when the folder is still there from an earlier run; the files are then
    // overwritten.
    std::filesystem::create_directories(folder);
    writeLibrary(folder / "DIC.dat", {{"DIC 1", 10, 20, 30, 40}, {"DIC 2", 0, 100, 0, 0}});
    writeLibrary(folder / "mine.dat", {{"Mine", 5, 5, 5, 5}});
    auto options = [&](const std::string& plate, const std::string& value) {
        Editor::EditorOptions o = paneOptions(plate, value);
        o["KWSpotColorDataFolderPath"] = folder.string();
        // The list is separated by CR LF and names mine.dat first, yet the items checked below
        // come as DIC 1, DIC 2, Mine, so their order does not follow the file list.
        o["KWSpotColorDataFileList"] = "mine.dat\r\nDIC.dat";
        return o;
    };

    // A process plate: the source list stays empty; a received name selects its item.
    Editor& process = open(kCPlate, options(kCPlate, "DIC 2"));
    // Two colours from DIC.dat and one from mine.dat.
    EXPECT_EQ(process.spotColorComboOutlet()->numberOfItems(), 3);
    EXPECT_EQ(process.spotColorComboSrcOutlet()->numberOfItems(), 0);
    EXPECT_EQ(process.spotColorComboOutlet()->indexOfSelectedItem(), 1);
    const kit::ObjectValue item = process.spotColorComboOutlet()->itemObjectValueAtIndex(0);
    ASSERT_NE(item.attributedString(), nullptr);
    // Four spaces of swatch, one space as a gap, then the name: five spaces in front of DIC 1.
    EXPECT_EQ(item.stringValue(), "     DIC 1");
    // The first run of the text is the swatch: blanks whose background is painted in the library
    // colour.
    const auto& swatch = item.attributedString()->runs().front();
    EXPECT_EQ(swatch.text, "    ");
    expectCMYK(swatch.attributes().backgroundColor, 0.1, 0.2, 0.3, 0.4, "item swatch");
    EXPECT_EQ(swatch.attributes().font, kit::NSFont::systemFontOfSize(14));

    // Picking an item leaves its name; the colour shows with the spot colour item chosen.
    user.pickItem(editorWindow(), id("spotColorCombo"), ItemMatcher::index(0));
    // The item's own text starts with the swatch blanks, so the box must be left with the bare
    // name for it to match a spot colour.
    user.perform(editorWindow(), "picked", [&](kit::NSWindow&) {
        EXPECT_EQ(process.spotColorComboOutlet()->stringValue(), "DIC 1");
        expectCMYK(process.colorDestOutlet()->backgroundColor(), 0.1, 0.2, 0.3, 0.4, "dest");
    });
    click("cancelButton");
    EXPECT_EQ(run(), 0);

    // The spot plate fills both lists; picking a source shows its colour.
    Editor& spot = open(kSpotPlate, options(kSpotPlate, ""));
    EXPECT_EQ(spot.spotColorComboSrcOutlet()->numberOfItems(), 3);
    // An empty received string selects the first source, so the test picks another item to see the
    // colour change.
    EXPECT_EQ(spot.spotColorComboSrcOutlet()->indexOfSelectedItem(), 0);
    // Index 2 is Mine, whose four values of 5 percent are expected as 0.05.
    user.pickItem(editorWindow(), id("spotColorComboSrc"), ItemMatcher::index(2));
    user.perform(editorWindow(), "picked source", [&](kit::NSWindow&) {
        EXPECT_EQ(spot.spotColorComboSrcOutlet()->stringValue(), "Mine");
        expectCMYK(spot.colorSrcOutlet()->backgroundColor(), 0.05, 0.05, 0.05, 0.05, "src");
    });
    click("cancelButton");
    EXPECT_EQ(run(), 0);
    std::filesystem::remove_all(folder);
}

// A process plate's string is the name itself: only a name beginning with "=" would read back
// as something else (a CMYK destination). Every other name is saved as it stands, in either
// number format, the separators of the spot plate's entries included.
TEST_F(EditorTest, OKRefusesOnlyANameThatWouldReadBackAsCMYK) {
    for (const char* language : {"en", "fr"}) {
        useLanguage(language);
        for (const char* name : {"=Red", "=", "==C1"}) {
            SCOPED_TRACE(std::string(language) + " " + name);
            Editor& e = open(kCPlate, "");
            pickColorSpace(Editor::kColorSpaceSpot);
            type("spotColorText", name);
            click("okButton");
            // The answer is queued after the click that raises the alert and before the next step
            // on the editor. The alert must show this text, and dismissing it has to leave the
            // editor open for a second try.
            user.answerAlert(AlertAnswer::Default, text("LABEL_ALERT_CANT_USE_NAME"));
            user.perform(editorWindow(), "still open",
                         [&](kit::NSWindow& w) { EXPECT_TRUE(w.isVisible()); });
            type("spotColorText", "Red");
            click("okButton");
            // A single run covers the refusal and the second attempt: the first OK does not end
            // the modal session.
            EXPECT_EQ(run(), 1);
            EXPECT_EQ(e.printOptions().at(kCPlate), "Red");
        }
        // Only the first character matters: " =x" begins with a space, and the others hold "=" or
        // a separator further on, so no alert is queued for them.
        for (const char* name : {"A,B", "A;B", "Red=", "A=B=C", " =x"}) {
            SCOPED_TRACE(std::string(language) + " " + name);
            Editor& e = open(kCPlate, "");
            pickColorSpace(Editor::kColorSpaceSpot);
            type("spotColorText", name);
            click("okButton");
            EXPECT_EQ(run(), 1);
            EXPECT_EQ(e.printOptions().at(kCPlate), name);
        }
        // A name the host gave, left as it came, is saved as it came.
        SCOPED_TRACE(std::string(language) + " received");
        Editor& k = open(kKPlate, "A=C1");
        click("okButton");
        EXPECT_EQ(run(), 1);
        EXPECT_EQ(k.printOptions().at(kKPlate), "A=C1");
    }
    useLanguage("en");
    // A CMYK destination does not use the name field, whatever it holds.
    Editor& e = open(kCPlate, "");
    // The name has to be typed while the spot colour item is chosen, since the field is disabled
    // under CMYK. It stays there when the item is switched back.
    pickColorSpace(Editor::kColorSpaceSpot);
    type("spotColorText", "=Red");
    pickColorSpace(Editor::kColorSpaceCMYK);
    click("okButton");
    EXPECT_EQ(run(), 1);
    // The empty received string left the four fields at 0.00, and these are what gets saved.
    EXPECT_EQ(e.printOptions().at(kCPlate), "=C0.00M0.00Y0.00K0.00");
}

TEST_F(EditorTest, AReusedEditorHandedAnEmptyStringOpensAndSavesEmpty) {
    Editor& e = open(kMPlate, "DIC 2");  // no library colour: the combo box shows the name
    EXPECT_EQ(e.spotColorTextOutlet()->stringValue(), "DIC 2");
    EXPECT_EQ(e.spotColorComboOutlet()->stringValue(), "DIC 2");
    // Handed to the editor a second time without loading the nib again, so the name left by the
    // first string must be cleared from both the field and the combo box.
    e.setPrintOptions(paneOptions(kMPlate, ""));
    EXPECT_EQ(e.spotColorTextOutlet()->stringValue(), "");
    EXPECT_EQ(e.spotColorComboOutlet()->stringValue(), "");
    click("okButton");
    EXPECT_EQ(run(), 1);
    // A name left over from the first string would be saved here as DIC 2.
    EXPECT_EQ(e.printOptions().at(kMPlate), "");
}

}  // namespace
}  // namespace editor_test
