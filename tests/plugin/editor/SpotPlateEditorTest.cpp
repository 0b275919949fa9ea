// The spot plate's editor: the replacement table, adding with its checks and the overwrite
// question, deleting, Cancel with the discard question, and received strings of every shape.

#include <functional>
#include <stdexcept>

#include "kit/appkit/NSAlertPanel.h"
#include "kit/foundation/NSString.h"
#include "plugin/dialogs/IconedCell.h"
#include "plugin/substitution/SubstitutionOptionString.h"
#include "tests/plugin/editor/EditorFixture.h"

namespace editor_test {
namespace {

// Drives the spot plate editor the way a user would and compares its table, boxes, swatches and
// saved string with what each sequence should give. Clicks, typing, alert answers and checks are
// queued in the order written and carried out while run() keeps the editor modal, so a check
// between two clicks sees the state between them. Expectations outside a check read the editor
// directly, either before run() or after it has returned 1 for OK or 0 for Cancel. Spot names get
// their colours from the shared table that SetUp fills, which the source's selection dialog can
// replace.
class SpotPlateTest : public EditorTest {
  protected:
    void SetUp() override {
        EditorTest::SetUp();
        auto& table = plugin::SpotColorTable::shared();
        // The fourth to seventh numbers are the C, M, Y and K percentages: the swatch tests expect
        // 10,20,30,40 here to come back as 0.1, 0.2, 0.3, 0.4. DIC 2 has only M at 100, so its
        // swatch is 0, 1, 0, 0.
        table.setValue("DIC 1", "0,0,0,10,20,30,40,0,0,0,0");
        table.setValue("DIC 2", "0,0,0,0,100,0,0,0,0,0,1");
    }

    // The title is looked up when the step is queued, not when the alert appears, so a test that
    // changes language must call useLanguage before it.
    WindowMatcher alert(const std::string& titleKey) {
        return WindowMatcher::alert(text(titleKey));
    }
    void answer(const std::string& titleKey, AlertAnswer a) { user.answerAlert(a, text(titleKey)); }
    // Compares both the entries the editor holds and the row count the table view reports, so a
    // list that changed without the view following is noticed.
    void expectRows(const std::vector<std::string>& entries) {
        EXPECT_EQ(editor->spotReplaceData().strings(), entries);
        EXPECT_EQ(editor->tableReplaceOutlet()->numberOfRows(),
                  static_cast<kit::NSInteger>(entries.size()));
    }
    // The function is copied into the step and runs later, inside run(). Lambdas that capture by
    // reference therefore need their locals to live until run() has returned.
    void check(const std::string& what, std::function<void()> f) {
        user.perform(editorWindow(), what, [f](kit::NSWindow&) { f(); });
    }
};

TEST_F(SpotPlateTest, LayoutShowsTheTableWithOKAndDeleteDisabled) {
    Editor& e = open(kSpotPlate, "DIC 1=DIC 2");
    EXPECT_EQ(e.theWindowOutlet()->title(), text("LABEL_SPOTCOLOR_EDIT"));
    EXPECT_FALSE(e.boxSrcOutlet()->isHidden());
    EXPECT_FALSE(e.tebleScrollReplaceOutlet()->isHidden());
    // Nothing has changed yet, so there is nothing to save, and an entry that was merely received
    // is not selected, so there is nothing to delete.
    EXPECT_FALSE(e.okButtonOutlet()->isEnabled());
    EXPECT_FALSE(e.buttonDelOutlet()->isEnabled());
    EXPECT_EQ(e.okButtonOutlet()->frame().origin, kit::NSMakePoint(462, 12));
    EXPECT_EQ(e.cancelButtonOutlet()->frame().origin, kit::NSMakePoint(567, 12));
    EXPECT_TRUE(kit::NSContainsRect(e.theWindowOutlet()->contentView()->bounds(),
                                    e.cancelButtonOutlet()->frame()));
    // The option string's line spans the wide window, 20 points in from either side.
    EXPECT_EQ(e.editFieldOutlet()->frame(), kit::NSMakeRect(20, 56, 640, 22));
    EXPECT_EQ(e.colorSpaceButtonOutlet()->indexOfSelectedItem(), Editor::kColorSpaceSpot);
}

// The substitution table of the worked example, built through the boxes: a spot colour
// destination, a CMYK destination and a colour that keeps itself.
TEST_F(SpotPlateTest, WorkedExampleIsBuiltEntryByEntry) {
    // The number format decides the string's syntax. With a decimal comma the entries are
    // separated by ";", otherwise by ",", so the whole example is built once in each format.
    for (const bool europe : {false, true}) {
        SCOPED_TRACE(europe ? "European" : "not European");
        useLanguage(europe ? "de" : "en");
        Editor& e = open(kSpotPlate, "");
        addSpotEntry("DIC 1", "DIC 2");
        check("first entry", [&] {
            expectRows({"DIC 1=DIC 2"});
            EXPECT_EQ(e.printOptionString(), "DIC 1=DIC 2");
            EXPECT_TRUE(e.okButtonOutlet()->isEnabled());
            EXPECT_TRUE(e.buttonDelOutlet()->isEnabled());
            // Adding selects the new row, which is also why Delete is enabled although the user
            // never clicked the table.
            EXPECT_EQ(e.tableReplaceOutlet()->selectedRow(), 0);
            EXPECT_EQ(column("src"), std::vector<std::string>{"(Spot Color) = (DIC 1)"});
            EXPECT_EQ(column("dest"), std::vector<std::string>{"(Spot Color) = (DIC 2)"});
        });
        type("spotColorTextSrc", "TOYO 5");
        pickColorSpace(Editor::kColorSpaceCMYK);
        // Typed whole numbers are saved with two decimals: 50 becomes M50.00, or M50,00 in
        // European mode.
        typeCMYK("0", "50", "100", "0");
        click("buttonAdd");
        // Equal source and destination names are stored in the short form, the name alone: "DIC
        // 9", not "DIC 9=DIC 9". The destination cell still shows the name.
        addSpotEntry("DIC 9", "DIC 9");
        click("okButton");
        EXPECT_EQ(run(), 1);

        const std::string sep = europe ? ";" : ",";
        const std::string toyo =
            europe ? "TOYO 5==C0,00M50,00Y100,00K0,00" : "TOYO 5==C0.00M50.00Y100.00K0.00";
        // The doubled "=" marks a CMYK destination; a single one is followed by a spot colour
        // name.
        expectRows({"DIC 1=DIC 2", toyo, "DIC 9"});
        EXPECT_EQ(e.printOptions().at(kSpotPlate), "DIC 1=DIC 2" + sep + toyo + sep + "DIC 9");
        EXPECT_EQ(column("index"), (std::vector<std::string>{"1", "2", "3"}));
        EXPECT_EQ(column("dest")[1], europe ? "(C, M, Y, K) = (0,00, 50,00, 100,00, 0,00)"
                                            : "(C,M,Y,K) = (0.00,50.00,100.00,0.00)");
        EXPECT_EQ(column("dest")[2], "(Spot Color) = (DIC 9)");
    }
}

TEST_F(SpotPlateTest, SwatchesTakeTheirColourFromTheCellText) {
    Editor& e = open(kSpotPlate, "DIC 1==C0M50Y100K0,DIC 2=NOWHERE");
    const std::vector<std::string> src = column("src"), dest = column("dest");
    // The swatch colour is derived from the displayed text alone: "(Spot Color) = (DIC 1)" yields
    // the name DIC 1, whose table entry gives 10, 20, 30 and 40 percent. A change to the cell text
    // format therefore affects the swatches too.
    expectCMYK(e.iconColorWithString(src[0]), 0.1, 0.2, 0.3, 0.4, "DIC 1");
    expectCMYK(e.iconColorWithString(dest[0]), 0, 0.5, 1, 0, "CMYK destination");
    expectCMYK(e.iconColorWithString(src[1]), 0, 1, 0, 0, "DIC 2");
    // NOWHERE is not in the table, so the result is zero ink rather than an error.
    expectCMYK(e.iconColorWithString(dest[1]), 0, 0, 0, 0, "missing name: white");
    expectCMYK(e.iconColorWithString("anything"), 0, 0, 0, 0, "no cell text: white");
    for (const char* identifier : {"src", "dest"}) {
        const auto* cell = dynamic_cast<plugin::IconedCell*>(
            e.tableReplaceOutlet()->tableColumnWithIdentifier(identifier)->dataCell());
        ASSERT_NE(cell, nullptr) << identifier;
        // The cells refer back to the editor, the object that answers iconColorWithString, so both
        // columns have to be connected to it.
        EXPECT_EQ(cell->iconProperty(), &e) << identifier;
    }
}

TEST_F(SpotPlateTest, SelectingARowPutsItsEntryIntoTheBoxes) {
    Editor& e = open(kSpotPlate, "DIC 1=DIC 2,TOYO 5==C0M50Y100K0,A=B=C=D");
    // The rows are selected in this order on purpose: the third check relies on the destination
    // name that the first row left in its box.
    user.selectRow(editorWindow(), id("tableReplace"), 0);
    check("spot destination", [&] {
        EXPECT_EQ(e.spotColorTextSrcOutlet()->stringValue(), "DIC 1");
        EXPECT_EQ(e.spotColorTextOutlet()->stringValue(), "DIC 2");
        EXPECT_EQ(e.colorSpaceButtonOutlet()->indexOfSelectedItem(), Editor::kColorSpaceSpot);
        EXPECT_TRUE(e.buttonDelOutlet()->isEnabled());
        // Filling the boxes from a row is not an edit, so OK stays disabled and the Cancel at the
        // end closes without a question.
        EXPECT_FALSE(e.okButtonOutlet()->isEnabled());
        expectCMYK(e.colorSrcOutlet()->backgroundColor(), 0.1, 0.2, 0.3, 0.4, "source");
        expectCMYK(e.colorDestOutlet()->backgroundColor(), 0, 1, 0, 0, "destination");
    });
    user.selectRow(editorWindow(), id("tableReplace"), 1);
    check("CMYK destination", [&] {
        EXPECT_EQ(e.spotColorTextSrcOutlet()->stringValue(), "TOYO 5");
        EXPECT_EQ(e.colorSpaceButtonOutlet()->indexOfSelectedItem(), Editor::kColorSpaceCMYK);
        // The boxes show two decimals although the entry was received as C0M50Y100K0.
        EXPECT_EQ(fieldTexts(), (std::vector<std::string>{"0.00", "50.00", "100.00", "0.00"}));
        expectCMYK(e.colorDestOutlet()->backgroundColor(), 0, 0.5, 1, 0, "destination");
    });
    // Four pieces fit no form: the destination cell is empty, only the source is taken over.
    user.selectRow(editorWindow(), id("tableReplace"), 2);
    check("four pieces", [&] {
        EXPECT_EQ(column("dest")[2], "");
        EXPECT_EQ(e.spotColorTextSrcOutlet()->stringValue(), "A");
        // DIC 2 comes from row 0. Row 1 has a CMYK destination and did not touch the spot name
        // box, and row 2 has no destination that could be read.
        EXPECT_EQ(e.spotColorTextOutlet()->stringValue(), "DIC 2") << "left alone";
    });
    click("cancelButton");
    EXPECT_EQ(run(), 0);
}

TEST_F(SpotPlateTest, AddingChecksTheSourceAndTheDestinationName) {
    Editor& e = open(kSpotPlate, "X=Y");
    // The source is checked first, so an empty source brings up its own alert. Only with a source
    // in place does the second Add get as far as the empty destination name.
    type("spotColorTextSrc", "");
    click("buttonAdd");
    answer("LABEL_ALERT_SRCCOLOR_ERR", AlertAnswer::Default);
    type("spotColorTextSrc", "DIC 1");
    pickColorSpace(Editor::kColorSpaceSpot);
    type("spotColorText", "");
    click("buttonAdd");
    // The message has to be read before the answer is queued, because the answer closes the alert.
    user.perform(
        alert("LABEL_ALERT_DESTCOLOR_ERR"), "the destination alert", [&](kit::NSWindow& w) {
            const auto* message =
                dynamic_cast<kit::NSTextField*>(w.contentView()->viewWithIdentifier("message"));
            ASSERT_NE(message, nullptr);
            EXPECT_EQ(message->stringValue(), text("LABEL_ALERT_SELECT_SPOTCOLOR"));
        });
    answer("LABEL_ALERT_DESTCOLOR_ERR", AlertAnswer::Default);
    click("cancelButton");
    EXPECT_EQ(run(), 0);
    expectRows({"X=Y"});
    EXPECT_FALSE(e.isChanged());
}

// Adding an entry whose source is already in the table asks once for each match. If every question
// is confirmed, the matches are removed and the new entry goes to the end: "dic 1=X,Q" plus DIC 1
// gives "Q,DIC 1=DIC 2". One refusal drops the whole operation, including matches already
// confirmed, which is why {OK, Cancel} leaves both rows in place.
TEST_F(SpotPlateTest, AnEntryWithTheSameSourceIsOverwrittenOnlyWhenConfirmed) {
    struct Case {
        const char* received;
        const char* source;
        std::vector<AlertAnswer> answers;  // one per question asked
        std::vector<std::string> rows;
    };
    const auto OK = AlertAnswer::Default;
    const auto Cancel = AlertAnswer::Alternate;
    const Case cases[] = {
        {"dic 1=X,Q", "DIC 1", {OK}, {"Q", "DIC 1=DIC 2"}},
        {"dic 1=X,Q", "DIC 1", {Cancel}, {"dic 1=X", "Q"}},
        {"DIC 1=A,dic 1=B", "DIC 1", {OK, OK}, {"DIC 1=DIC 2"}},
        {"DIC 1=A,dic 1=B", "DIC 1", {OK, Cancel}, {"DIC 1=A", "dic 1=B"}},
        {"DIC 1", "DIC 1", {OK}, {"DIC 1=DIC 2"}},
        // A colour that keeps itself matches only in the same case.
        {"dic 1", "DIC 1", {}, {"dic 1", "DIC 1=DIC 2"}},
        // An entry shorter than the source never matches by its beginning.
        {"A=B", "LONGNAME", {}, {"A=B", "LONGNAME=DIC 2"}},
        // Case is folded in full, beyond ASCII; full-width letters stay apart from ASCII ones.
        {"café brun=X,Q", "CAFÉ BRUN", {OK}, {"Q", "CAFÉ BRUN=DIC 2"}},
        {"ＤＩＣ 1=X", "ｄｉｃ 1", {OK}, {"ｄｉｃ 1=DIC 2"}},
        {"straße=X", "STRASSE", {OK}, {"STRASSE=DIC 2"}},
        {"DIC 1=X", "ＤＩＣ 1", {}, {"DIC 1=X", "ＤＩＣ 1=DIC 2"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.received) + " + " + c.source);
        Editor& e = open(kSpotPlate, c.received);
        addSpotEntry(c.source, "DIC 2");
        // One answer is queued for each question expected; an empty list stands for an entry that
        // is added without any question.
        for (AlertAnswer a : c.answers) {
            answer("LABEL_ALERT_SAMEREPLACETABLE", a);
        }
        // Whether the case changes anything follows from its data. "dic 1=X,Q" splits into the
        // same two rows that the Cancel case expects, so OK must stay disabled there. Splitting at
        // "," is enough because these cases use the format with a decimal point.
        const bool changed = c.rows != kit::componentsSeparatedByString(c.received, ",");
        check("rows", [&] {
            expectRows(c.rows);
            EXPECT_EQ(e.okButtonOutlet()->isEnabled(), changed);
        });
        if (changed) {
            click("okButton");
            EXPECT_EQ(run(), 1);
            EXPECT_EQ(e.printOptions().at(kSpotPlate), kit::componentsJoinedByString(c.rows, ","));
        } else {
            // No discard question is answered here: a refused overwrite leaves the string as
            // received, so Cancel closes at once.
            click("cancelButton");
            EXPECT_EQ(run(), 0);
        }
    }
}

TEST_F(SpotPlateTest, ReplacingTheSelectedLastRowLetsTheUserSave) {
    // The new entry takes the place of the selected row, so the selection itself stays.
    Editor& e = open(kSpotPlate, "Q,DIC 1=X");
    user.selectRow(editorWindow(), id("tableReplace"), 1);
    addSpotEntry("DIC 1", "DIC 2");
    answer("LABEL_ALERT_SAMEREPLACETABLE", AlertAnswer::Default);
    check("replaced", [&] {
        expectRows({"Q", "DIC 1=DIC 2"});
        // Row 1 is removed and the new entry is appended as row 1 again, so the selected index is
        // 1 before and after. OK must become enabled even though that index does not move.
        EXPECT_TRUE(e.okButtonOutlet()->isEnabled());
        EXPECT_EQ(e.spotColorTextOutlet()->stringValue(), "DIC 2");
    });
    click("okButton");
    EXPECT_EQ(run(), 1);
}

TEST_F(SpotPlateTest, OverwriteQuestionKeepsTheComposedDestination) {
    // While the question is open the selected row goes back into the boxes (the window becomes
    // main again); the CMYK values composed for the new entry must survive that.
    open(kSpotPlate, "A==C10M10Y10K10,B=X");
    // Selecting row 0 loads 10, 10, 10, 10 into the CMYK boxes. These are the values that would
    // end up in B's entry if the row were loaded again over the typed ones.
    user.selectRow(editorWindow(), id("tableReplace"), 0);
    type("spotColorTextSrc", "B");
    pickColorSpace(Editor::kColorSpaceCMYK);
    typeCMYK("0", "50", "100", "0");
    click("buttonAdd");
    answer("LABEL_ALERT_SAMEREPLACETABLE", AlertAnswer::Default);
    click("okButton");
    EXPECT_EQ(run(), 1);
    // B takes the typed 0, 50, 100, 0, and A keeps its text exactly as received, without added
    // decimals.
    expectRows({"A==C10M10Y10K10", "B==C0.00M50.00Y100.00K0.00"});
}

TEST_F(SpotPlateTest, DeletingAsksFirst) {
    // The only row: the table empties, Delete is disabled and the string becomes empty.
    Editor& e = open(kSpotPlate, "DIC 1=DIC 2");
    user.selectRow(editorWindow(), id("tableReplace"), 0);
    click("buttonDel");
    answer("LABEL_ASK_DELETE", AlertAnswer::Alternate);
    check("kept", [&] { expectRows({"DIC 1=DIC 2"}); });
    // The refused deletion left row 0 selected, so Delete can be clicked again without selecting
    // anything.
    click("buttonDel");
    answer("LABEL_ASK_DELETE", AlertAnswer::Default);
    check("deleted", [&] {
        expectRows({});
        EXPECT_EQ(e.printOptionString(), "");
        EXPECT_EQ(e.editFieldOutlet()->stringValue(), "");
        EXPECT_FALSE(e.buttonDelOutlet()->isEnabled());
        // An empty string differs from the received one, so it counts as a change and can be
        // saved.
        EXPECT_TRUE(e.okButtonOutlet()->isEnabled());
    });
    click("okButton");
    EXPECT_EQ(run(), 1);
    EXPECT_EQ(e.printOptions().at(kSpotPlate), "");

    // A middle row: the last row is selected afterwards and put into the boxes.
    open(kSpotPlate, "A,B=DIC 1,C=DIC 2");
    user.selectRow(editorWindow(), id("tableReplace"), 1);
    click("buttonDel");
    answer("LABEL_ASK_DELETE", AlertAnswer::Default);
    check("middle deleted", [&] {
        expectRows({"A", "C=DIC 2"});
        // Two rows remain after the deletion, so index 1 is now "C=DIC 2", and the destination
        // swatch shows DIC 2's pure magenta.
        EXPECT_EQ(editor->tableReplaceOutlet()->selectedRow(), 1);
        EXPECT_EQ(editor->printOptionString(), "A,C=DIC 2");
        expectCMYK(editor->colorDestOutlet()->backgroundColor(), 0, 1, 0, 0, "DIC 2");
    });
    click("okButton");
    EXPECT_EQ(run(), 1);
}

TEST_F(SpotPlateTest, AToolkitExceptionEndsAddingOrDeletingQuietly) {
    // While a question is open the toolkit raises (a row beyond the table is selected): the
    // operation ends there, the table keeps its entries and the editor goes on.
    auto raiseInTheToolkit = [&](const std::string& titleKey) {
        // The exception is raised while the alert is running and passes out through it into the
        // add or delete code that asked. No answer is queued, since the alert ends with the
        // exception.
        user.perform(alert(titleKey), "the toolkit raises",
                     [&](kit::NSWindow&) { editor->tableReplaceOutlet()->selectRow(99, false); });
    };
    Editor& e = open(kSpotPlate, "DIC 1=X,Q");
    addSpotEntry("DIC 1", "DIC 2");
    raiseInTheToolkit("LABEL_ALERT_SAMEREPLACETABLE");
    check("nothing added", [&] {
        expectRows({"DIC 1=X", "Q"});
        // The add must not leave half its work behind: the matching "DIC 1=X" is still there and
        // the string counts as unchanged, so the final Cancel needs no discard answer.
        EXPECT_FALSE(e.isChanged());
    });
    user.selectRow(editorWindow(), id("tableReplace"), 1);
    click("buttonDel");
    raiseInTheToolkit("LABEL_ASK_DELETE");
    check("nothing deleted", [&] { expectRows({"DIC 1=X", "Q"}); });
    click("cancelButton");
    EXPECT_EQ(run(), 0);

    // Any other exception is not the editor's to drop.
    open(kSpotPlate, "DIC 1=X");
    addSpotEntry("DIC 1", "DIC 2");
    // A std::logic_error takes the same path out of the alert, but it has to leave runModal
    // instead of ending the add quietly.
    user.perform(alert("LABEL_ALERT_SAMEREPLACETABLE"), "something else fails",
                 [](kit::NSWindow&) { throw std::logic_error("not the toolkit's"); });
    // The queued steps are installed by hand and runModal is called directly, so that the
    // exception can be caught around that one call.
    user.install();
    EXPECT_THROW(editor->runModal(pane.get()), std::logic_error);
}

TEST_F(SpotPlateTest, CancelAsksOnlyWhenTheStringChanged) {
    Editor& e = open(kSpotPlate, "DIC 1");
    click("cancelButton");  // unchanged: no question
    EXPECT_EQ(run(), 0);

    open(kSpotPlate, "DIC 1");
    addSpotEntry("DIC 2", "DIC 1");
    click("cancelButton");
    // The alternate answer returns to the editor with the change intact, so the second Cancel has
    // to ask again. Only the default answer discards it and closes the window.
    answer("LABEL_ASK_DISCARDCHANGE", AlertAnswer::Alternate);
    check("still open", [&] { EXPECT_TRUE(editor->theWindowOutlet()->isVisible()); });
    click("cancelButton");
    answer("LABEL_ASK_DISCARDCHANGE", AlertAnswer::Default);
    EXPECT_EQ(run(), 0);
    EXPECT_FALSE(editor->theWindowOutlet()->isVisible());
    (void)e;
}

// Reading drops empty entries but keeps the text of the others, however odd, so ",,DIC 1,," is
// handed back as "DIC 1". Unreadable CMYK numbers are displayed as zeros while the entry keeps its
// own text. In the European string the first piece up to a comma is "DIC 1=DIC 2;TOYO 5==C0",
// which splits at "=" into four parts and so gets an empty destination cell.
TEST_F(SpotPlateTest, DamagedStringsOpenAndAreWrittenBackAsShown) {
    struct Case {
        const char* received;
        std::vector<std::string> dest;  // destination cells
        const char* saved;              // what printOptions hands back without changes
    };
    const Case cases[] = {
        {",,DIC 1,,", {"(Spot Color) = (DIC 1)"}, "DIC 1"},
        {",,,", {}, ""},
        {"A=B=C=D,X==CabcMYK", {"", "(C,M,Y,K) = (0.00,0.00,0.00,0.00)"}, "A=B=C=D,X==CabcMYK"},
        {"MISSING=ALSO,=", {"(Spot Color) = (ALSO)", "(Spot Color) = ()"}, "MISSING=ALSO,="},
        // Written in European mode, read without it: the numbers' commas split the entries.
        {"DIC 1=DIC 2;TOYO 5==C0,00M50,00Y100,00K0,00;DIC 9",
         {"", "(Spot Color) = (00M50)", "(Spot Color) = (00Y100)", "(Spot Color) = (00K0)",
          "(Spot Color) = (00;DIC 9)"},
         "DIC 1=DIC 2;TOYO 5==C0,00M50,00Y100,00K0,00;DIC 9"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.received);
        Editor& e = open(kSpotPlate, c.received);
        EXPECT_EQ(column("dest"), c.dest);
        // Each row is selected in turn to show that loading even a damaged entry into the boxes
        // neither fails nor rewrites it.
        for (kit::NSInteger row = 0; row < static_cast<kit::NSInteger>(c.dest.size()); ++row) {
            user.selectRow(editorWindow(), id("tableReplace"), row);
        }
        // Cancel closes without a question even where the saved string differs from the received
        // one, because dropping empty entries while reading is not a change by the user.
        click("cancelButton");
        EXPECT_EQ(run(), 0);
        EXPECT_EQ(e.printOptions(), (Editor::EditorOptions{{kSpotPlate, c.saved}}));
        EXPECT_EQ(e.editFieldOutlet()->stringValue(), c.saved);
    }
}

// Each of the two selection dialogs fetches the host's list for itself, but only the source's list
// becomes the shared spot colour table.
TEST_F(SpotPlateTest, SourceSelectionDialogReplacesTheTableForTheSpotPlateToo) {
    host.spotList = ListRows{spotRow("DIC", "DIC 7", "1", "2", "3", "4"),
                             spotRow("USER", "Mine", "50", "0", "0", "0")};
    Editor& e = open(kSpotPlate, "");
    // Update fetches the two-row list, and confirming row 1 puts "Mine" into the source box. The
    // shared table then holds DIC 7 and Mine instead of the entries from SetUp.
    click("selectButtonSrc");
    user.clickButton(spotDialog(), id("update"))
        .selectRow(spotDialog(), id("table"), 1)
        .clickButton(spotDialog(), id("ok"));
    pickColorSpace(Editor::kColorSpaceSpot);
    // The destination has a dialog of its own, which fetches its own list; for the spot plate
    // its table does not replace the spot colour table.
    check("the host's list grows",
          [&] { host.spotList->push_back(spotRow("TOYO", "EXTRA", "9", "9", "9", "9")); });
    // The host now has three rows, so this dialog's own update sees EXTRA. Row 0 is selected and
    // the dialog cancelled; reopening it and pressing OK without another update must still yield
    // DIC 7.
    click("selectButton");
    user.clickButton(spotDialog(), id("update"))
        .selectRow(spotDialog(), id("table"), 0)
        .clickButton(spotDialog(), id("cancel"));
    click("selectButton");
    user.clickButton(spotDialog(), id("ok"));  // the list and the selection were kept
    click("buttonAdd");
    click("okButton");
    EXPECT_EQ(run(), 1);
    EXPECT_EQ(e.spotColorTextSrcOutlet()->stringValue(), "Mine");
    expectCMYK(e.colorSrcOutlet()->backgroundColor(), 0.5, 0, 0, 0, "source");
    expectCMYK(e.colorDestOutlet()->backgroundColor(), 0.01, 0.02, 0.03, 0.04, "destination");
    // DIC 7 and Mine make two. Had the destination's list replaced the table, there would be three
    // names, with EXTRA among them.
    EXPECT_EQ(plugin::SpotColorTable::shared().dictionary().size(), 2u) << "the source's table";
    EXPECT_FALSE(plugin::SpotColorTable::shared().containsName("EXTRA"));
    EXPECT_NE(e.selectSpotColorWindowController(), e.selectSpotColorSrcWindowController());
    EXPECT_EQ(e.printOptions().at(kSpotPlate), "Mine=DIC 7");
    // One fetch for each dialog; reopening the destination's dialog does not ask the host again.
    EXPECT_EQ(host.spotListCount, 2);
}

// What the user types must never change what the string means when it is read back: a name
// holding the separator of the number format in use, or a spot name holding "=", is refused
// with an alert, and nothing is added. The other format's separator is a name's own.
TEST_F(SpotPlateTest, NamesThatWouldReadBackDifferentlyAreRefused) {
    // Each pair would be read back as something else. "A,B" would split into two entries where ","
    // separates them, "DIC 1" with "=Red" would give "DIC 1==Red", which has the form of a CMYK
    // destination, and "A=B" before a CMYK destination would add one "=" too many.
    const struct {
        const char* source;
        const char* dest;  // empty: a CMYK destination
        bool europe;
    } cases[] = {
        {"A,B", "C=D", false},    {"A,B", "DIC 2", false}, {"DIC 1", "C=D", false},
        {"DIC 1", "=Red", false}, {"A=B", "", false},      {"X;Y", "DIC 2", true},
        {"DIC 1", "R;G", true},   {"A=B", "", true},       {"DIC 1", "=", true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.source) + " -> " + c.dest + (c.europe ? " (European)" : ""));
        useLanguage(c.europe ? "de" : "en");
        Editor& e = open(kSpotPlate, "Q");
        type("spotColorTextSrc", c.source);
        if (*c.dest != '\0') {
            pickColorSpace(Editor::kColorSpaceSpot);
            type("spotColorText", c.dest);
        } else {
            pickColorSpace(Editor::kColorSpaceCMYK);
        }
        click("buttonAdd");
        user.perform(alert("LABEL_ALERT_CANT_USE_NAME"), "the refusal", [&](kit::NSWindow& w) {
            const auto* message =
                dynamic_cast<kit::NSTextField*>(w.contentView()->viewWithIdentifier("message"));
            ASSERT_NE(message, nullptr);
            // The alert's title carries the whole refusal; its message stays empty.
            EXPECT_EQ(message->stringValue(), "");
        });
        answer("LABEL_ALERT_CANT_USE_NAME", AlertAnswer::Default);
        click("cancelButton");
        EXPECT_EQ(run(), 0);
        expectRows({"Q"});
        EXPECT_FALSE(e.isChanged());
    }
    // The same characters are accepted when the other format is in use: "X;Y" is an ordinary name
    // where "," separates entries, and "A,B=C,D" is a single entry where ";" does.
    const struct {
        const char* source;
        const char* dest;
        bool europe;
        const char* saved;
    } accepted[] = {
        {"X;Y", "DIC 2", false, "Q,X;Y=DIC 2"},
        {"DIC 1", "R;G", false, "Q,DIC 1=R;G"},
        {"A,B", "C,D", true, "Q;A,B=C,D"},
    };
    for (const auto& c : accepted) {
        SCOPED_TRACE(c.saved);
        useLanguage(c.europe ? "de" : "en");
        Editor& e = open(kSpotPlate, "Q");
        addSpotEntry(c.source, c.dest);
        click("okButton");
        EXPECT_EQ(run(), 1);
        EXPECT_EQ(e.printOptions().at(kSpotPlate), c.saved);
    }
    useLanguage("en");
    // Both languages have a text of their own.
    std::vector<std::string> shown;
    for (const char* language : {"en", "ja"}) {
        useLanguage(language);
        // The text is looked up through a bundle requested after the language switch, so that each
        // lookup follows the language just set.
        auto fresh = kit::NSBundle::bundleWithPath(COLORPANE_BUNDLE_DIR);
        shown.push_back(
            fresh->localizedStringForKey("LABEL_ALERT_CANT_USE_NAME", "", "Localizable"));
        // A missing text would come back as the key itself, so getting the key means that this
        // language has no entry.
        EXPECT_NE(shown.back(), "LABEL_ALERT_CANT_USE_NAME") << language;
    }
    EXPECT_NE(shown[0], shown[1]);
}

TEST_F(SpotPlateTest, AddTakesACMYKValueStillBeingTyped) {
    for (const bool europe : {false, true}) {
        SCOPED_TRACE(europe ? "European" : "not European");
        useLanguage(europe ? "fr" : "en");
        Editor& e = open(kSpotPlate, "");
        type("spotColorTextSrc", "X");
        pickColorSpace(Editor::kColorSpaceCMYK);
        // Without a commit the field is still being edited when Add is clicked, so Add has to take
        // the pending text itself. "12,5" is typed with a comma in both modes and must be read as
        // 12.5 in both; only the saved form differs.
        user.typeText(editorWindow(), id("colorTextC"), "12,5", Commit::None);
        click("buttonAdd");
        click("okButton");
        EXPECT_EQ(run(), 1);
        const std::string saved = e.printOptions().at(kSpotPlate);
        EXPECT_EQ(saved, europe ? "X==C12,50M0,00Y0,00K0,00" : "X==C12.50M0.00Y0.00K0.00");
        // Read back, the string is the one entry that was added.
        open(kSpotPlate, saved);
        // In European mode the saved entry contains four decimal commas, so a single row shows
        // that they were not taken for separators.
        expectRows({saved});
    }
}

// A row is selected and then the user composes a new destination; a selection dialog or an
// alert above the editor closes, the editor becomes main again, and the composed destination
// must still be what Add takes.
TEST_F(SpotPlateTest, WhatWasSetSinceSelectingARowSurvivesTheReturnToTheEditor) {
    host.spotList = ListRows{spotRow("DIC", "DIC 7", "1", "2", "3", "4")};
    // Both ways of leaving and re-entering the editor end with DIC 7 as the source, so one
    // expected result serves for both.
    for (const bool throughDialog : {true, false}) {
        SCOPED_TRACE(throughDialog ? "selection dialog" : "alert");
        open(kSpotPlate, "A==C10M10Y10K10");
        user.selectRow(editorWindow(), id("tableReplace"), 0);
        // The typed values replace the 10, 10, 10, 10 that selecting A loaded. Row A stays
        // selected, so it could be loaded again when the editor becomes main.
        pickColorSpace(Editor::kColorSpaceCMYK);
        typeCMYK("0", "50", "100", "0");
        if (throughDialog) {
            click("selectButtonSrc");
            user.clickButton(spotDialog(), id("update"))
                .selectRow(spotDialog(), id("table"), 0)
                .clickButton(spotDialog(), id("ok"));
        } else {
            // Adding with an empty source is just a means of bringing up an alert over the editor;
            // the real source is typed once it has closed.
            type("spotColorTextSrc", "");
            click("buttonAdd");
            answer("LABEL_ALERT_SRCCOLOR_ERR", AlertAnswer::Default);
            type("spotColorTextSrc", "DIC 7");
        }
        click("buttonAdd");
        click("okButton");
        EXPECT_EQ(run(), 1);
        expectRows({"A==C10M10Y10K10", "DIC 7==C0.00M50.00Y100.00K0.00"});
    }
}

TEST_F(SpotPlateTest, SteppersStayWithTheirTextsAfterTheOverwriteQuestion) {
    open(kSpotPlate, "A==C10M10Y10K10,B=X");
    user.selectRow(editorWindow(), id("tableReplace"), 0);
    type("spotColorTextSrc", "B");
    pickColorSpace(Editor::kColorSpaceCMYK);
    typeCMYK("0", "50", "100", "0");
    click("buttonAdd");
    answer("LABEL_ALERT_SAMEREPLACETABLE", AlertAnswer::Alternate);
    // Refusing the overwrite keeps the composed values in the boxes. The steppers must hold the
    // same numbers, because the next stepper click starts from the stepper's value.
    check("texts and steppers agree", [&] {
        EXPECT_EQ(fieldTexts(), (std::vector<std::string>{"0.00", "50.00", "100.00", "0.00"}));
        // The loop relies on the four colour tags being consecutive, from cyan to black.
        for (kit::NSInteger tag = Editor::kCyanTag; tag <= Editor::kBlackTag; ++tag) {
            EXPECT_EQ(plugin::numberText(editor->stepperOutlet(tag)->doubleValue()),
                      editor->colorTextOutlet(tag)->stringValue())
                << tag;
        }
    });
    // One step up from 0 gives C1.00. A stepper still holding row A's 10 would have given a
    // different value, although the text box showed 0.00.
    user.clickStepper(editorWindow(), id("stepperC"), StepperDirection::Up);
    click("buttonAdd");
    answer("LABEL_ALERT_SAMEREPLACETABLE", AlertAnswer::Default);
    click("okButton");
    EXPECT_EQ(run(), 1);
    expectRows({"A==C10M10Y10K10", "B==C1.00M50.00Y100.00K0.00"});
}

TEST_F(SpotPlateTest, AnEmptyStringOpensEmptyInAReusedEditor) {
    Editor& e = open(kSpotPlate, "X=Y");
    // Selecting the row leaves X and Y in the boxes, so there is something for the next string to
    // clear.
    user.selectRow(editorWindow(), id("tableReplace"), 0);
    click("cancelButton");
    EXPECT_EQ(run(), 0);
    // The same editor gets its new options directly, without being opened again. Both the rows and
    // the boxes have to be emptied, or X and Y would remain from the previous string.
    e.setPrintOptions(paneOptions(kSpotPlate, ""));
    expectRows({});
    EXPECT_EQ(e.spotColorTextSrcOutlet()->stringValue(), "");
    EXPECT_EQ(e.spotColorTextOutlet()->stringValue(), "");
    EXPECT_EQ(e.printOptions().at(kSpotPlate), "");
}

}  // namespace
}  // namespace editor_test
