/*
 * Puts the list-selection dialog through scripted modal runs and direct calls, and checks what its
 * table shows, when it fetches and what it answers. The fixture's open() gives a dialog a set-up
 * list and a source that answers sourceList and counts in fetches, so a test changes sourceList,
 * triggers an update and reads the table. A script's steps are queued first, then installed, and
 * played while runModal is running; the answer and the script's finished() are read afterwards.
 * Two tests leave this path: one binds the source to an operation of the host, the other parses
 * the language tables from their files.
 */
#include "plugin/dialogs/SelectWindowController.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <fstream>
#include <iterator>
#include <map>

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "kit/appkit/NSButton.h"
#include "kit/appkit/NSGraphicsContext.h"
#include "kit/appkit/NSTableColumn.h"
#include "kit/appkit/NSTableView.h"
#include "kit/appkit/NSTextField.h"
#include "kit/appkit/NSWindow.h"
#include "kit/appkit/RecordingGraphicsContext.h"
#include "kit/scripting/ModalActionScript.h"
#include "tests/plugin/dialogs_select/SelectFixture.h"

namespace select_test {
namespace {

using Dialog = ComNORVESTAX4MORAV1ProductionPress_Plugin::SelectWindowController;
using kit::ControlMatcher;
using kit::WindowMatcher;

WindowMatcher dialogWindow() { return WindowMatcher::named("SelectWindow"); }

class SelectWindowTest : public SelectFixture {
  protected:
    void TearDown() override {
        // The dialog was handed the fixture's host and bundle as plain pointers, so it goes before
        // the base fixture is torn down.
        dialog.reset();
        SelectFixture::TearDown();
    }

    // Sets the dialog up as the pane does, with a list source that answers `sourceList` and
    // counts its calls.
    void open(std::optional<ListRows> list) {
        // Assigning a new dialog destroys the one before it, so a test may call open() several
        // times. The count in fetches is not reset by this.
        dialog = std::make_unique<Dialog>();
        // The source reads sourceList at the time of the call, so a test can change the next
        // answer after set-up without building the dialog anew.
        dialog->initializeWindow(std::move(list), bundle.get(), &host, [this] {
            ++fetches;
            return sourceList;
        });
        // ASSERT macros return without a value, so open() has to stay void. A failure here ends
        // open() but not the test that called it.
        ASSERT_NE(dialog->window(), nullptr) << dialog->loadError();
    }

    std::vector<std::string> shownNames() { return shownColumn(dialog->tableView(), "name"); }

    // Starts as no list at all, which the tests keep apart from a list without rows.
    std::optional<ListRows> sourceList;
    int fetches = 0;
    std::unique_ptr<Dialog> dialog;
};

TEST_F(SelectWindowTest, ShowsTheSetUpListAtOnceWithItsTextsAndFetchesOnlyOnUpdate) {
    open(ListRows{row("Built-in A"), row("Built-in B")});
    sourceList = ListRows{row("Printer 1"), row("Printer 2"), row("Printer 3")};
    // The first set-up row names no calibration display type, so both rows are kept as the list
    // and nothing will be filtered.
    EXPECT_FALSE(dialog->displayType().has_value());

    // The steps below are only queued. Their lambdas capture by reference and run inside runModal,
    // so whatever they read must live until it returns.
    kit::ModalActionScript user;
    user.perform(
            dialogWindow(), "the set-up list, before any fetch",
            [&](kit::NSWindow&) {
                EXPECT_EQ(shownNames(), (std::vector<std::string>{"Built-in A", "Built-in B"}));
                EXPECT_EQ(dialog->okButton()->title(), "OK");
                EXPECT_EQ(dialog->cancelButton()->title(), "Cancel");
                EXPECT_EQ(dialog->updateButton()->title(), "Update List");
                EXPECT_EQ(dialog->nameColumn()->title(), "Name");
                EXPECT_EQ(dialog->commentColumn()->title(), "Comment");
            })
        .clickButton(dialogWindow(), ControlMatcher::identifier("update"))
        .perform(dialogWindow(), "the fetched list",
                 [&](kit::NSWindow&) {
                     EXPECT_EQ(shownNames(),
                               (std::vector<std::string>{"Printer 1", "Printer 2", "Printer 3"}));
                     // Index 1 is the row selected further down, so the comment and the answered
                     // name are checked on the same row.
                     EXPECT_EQ(shownColumn(dialog->tableView(), "comment")[1],
                               "comment of Printer 2");
                 })
        .selectRow(dialogWindow(), ControlMatcher::identifier("table"), 1)
        .clickButton(dialogWindow(), ControlMatcher::identifier("ok"));
    user.install();
    // runModal answers 1 when OK closed the dialog and 0 when Cancel did, as the cancelled runs in
    // the other tests show.
    EXPECT_EQ(dialog->runModal(nullptr), 1);
    // Expectations inside a step that was not reached cannot fail, so a run that stopped half-way
    // would look good without this check.
    EXPECT_TRUE(user.finished()) << user.failure().value_or("");
    // The one fetch is the click on the update button; opening the dialog and confirming add none.
    EXPECT_EQ(fetches, 1);
    EXPECT_EQ(dialog->selectedFile(), "Printer 2");
    EXPECT_FALSE(dialog->window()->isVisible());
    // The default list stays what was given at set-up.
    EXPECT_EQ(dialog->defaultList().size(), 2u);
}

TEST_F(SelectWindowTest, ASecondRunShowsTheListAndSelectionTheFirstLeft) {
    // With nothing given at set-up, the rows seen in the second run can only come from the fetch
    // in the first.
    open(ListRows{});
    sourceList = ListRows{row("one"), row("two")};

    kit::ModalActionScript first;
    first.clickButton(dialogWindow(), ControlMatcher::identifier("update"))
        .selectRow(dialogWindow(), ControlMatcher::identifier("table"), 1)
        .clickButton(dialogWindow(), ControlMatcher::identifier("cancel"));
    first.install();
    EXPECT_EQ(dialog->runModal(nullptr), 0);
    EXPECT_TRUE(first.finished()) << first.failure().value_or("");
    // The first script is taken out before the second is installed, so that the second run is
    // played by its own steps.
    first.uninstall();

    // The source changes meanwhile; the dialog shows it only after a further update.
    sourceList = ListRows{row("three")};
    kit::ModalActionScript second;
    second
        .perform(dialogWindow(), "what the first run left",
                 [&](kit::NSWindow&) {
                     EXPECT_EQ(shownNames(), (std::vector<std::string>{"one", "two"}));
                     // Cancel changes the answer to 0 but does not undo the selection, so a later
                     // OK can confirm the row without another click.
                     EXPECT_EQ(dialog->tableView()->selectedRow(), 1);
                 })
        .clickButton(dialogWindow(), ControlMatcher::identifier("ok"));
    second.install();
    EXPECT_EQ(dialog->runModal(nullptr), 1);
    EXPECT_TRUE(second.finished()) << second.failure().value_or("");
    EXPECT_EQ(dialog->selectedFile(), "two");
    // Still 1: the second run neither fetched on opening nor noticed that the source now answers
    // "three".
    EXPECT_EQ(fetches, 1);
}

TEST_F(SelectWindowTest, OKWithoutASelectedRowAlertsAndKeepsTheDialogOpen) {
    open(ListRows{});
    kit::ModalActionScript user;
    // The table is empty, so OK is pressed with no row selected. The alert is found by its main
    // text, FILE_NON_SELECT_MSG, while its message field carries FILE_SELECT_MSG.
    user.clickButton(dialogWindow(), ControlMatcher::identifier("ok"))
        .perform(WindowMatcher::alert(text("FILE_NON_SELECT_MSG")), "the alert's texts",
                 [&](kit::NSWindow& alert) {
                     auto* message = dynamic_cast<kit::NSTextField*>(
                         alert.contentView()->viewWithIdentifier("message"));
                     ASSERT_NE(message, nullptr);
                     EXPECT_EQ(message->stringValue(), text("FILE_SELECT_MSG"));
                     // One button only, titled with the dialog's OK text.
                     std::vector<kit::NSButton*> buttons = buttonsOf(alert);
                     // Has to hold before buttons[0] is read; a failure leaves the lambda at this
                     // point.
                     ASSERT_EQ(buttons.size(), 1u);
                     EXPECT_EQ(buttons[0]->title(), text("LABEL_OK"));
                 })
        .answerAlert(text("LABEL_OK"))
        .perform(dialogWindow(), "still open",
                 [&](kit::NSWindow& window) { EXPECT_TRUE(window.isVisible()); })
        .clickButton(dialogWindow(), ControlMatcher::identifier("cancel"));
    user.install();
    EXPECT_EQ(dialog->runModal(nullptr), 0);
    EXPECT_TRUE(user.finished()) << user.failure().value_or("");
    EXPECT_EQ(dialog->selectedFile(), std::nullopt);
}

// A set-up list whose first element names a calibration display type starts empty; the
// update button then keeps the fetched rows whose calibration type holds the type's digit.
TEST_F(SelectWindowTest, CalibrationDisplayTypeFiltersTheFetchedList) {
    // One display type, given as the set-up list's only row, and the names expected after the
    // fetch, in the source's order.
    struct Case {
        std::string displayType;
        std::vector<std::string> shown;
    };
    // The fetched rows carry the types 0, 1, 2, 12 and none. The front type looks for the digit 1
    // and so keeps "1" and "12", the back type looks for 2 and keeps "2" and "12". The row without
    // a type appears only where nothing is filtered.
    const std::vector<Case> cases = {
        {"_CalibrationType_cmyk", {"cmyk"}},
        {"_CalibrationType_spTonerFront", {"front", "both"}},
        {"_CalibrationType_spTonerBack", {"back", "both"}},
        // Contains the marker but none of the longer types: nothing is filtered out.
        {"_CalibrationType", {"cmyk", "front", "back", "both", "untyped"}},
        {"prefix_CalibrationType_other", {"cmyk", "front", "back", "both", "untyped"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.displayType);
        // The inner braces make one row of one position, whose text is then the display type as it
        // stands.
        open(ListRows{{c.displayType}});
        EXPECT_EQ(dialog->displayType(), c.displayType);
        // The row that names the display type is not itself a choice, so it ends up in neither
        // list.
        EXPECT_TRUE(dialog->currentList().empty());
        EXPECT_TRUE(dialog->defaultList().empty());
        sourceList = ListRows{row("cmyk", "0"), row("front", "1"), row("back", "2"),
                              row("both", "12"), row("untyped")};
        // Called directly, without a modal run: the table can be read as soon as the call returns.
        dialog->updateFileList(dialog->updateButton());
        EXPECT_EQ(shownNames(), c.shown);
    }

    // A first row of several positions names its display type by its text form as a whole.
    open(ListRows{{"_CalibrationType_spTonerBack", "comment"}, row("listed")});
    // The text form still contains the back type's name, so the filter below works as for a single
    // position and drops "cmyk". The second set-up row, "listed", is not kept either.
    EXPECT_EQ(dialog->displayType(), "(_CalibrationType_spTonerBack, comment)");
    EXPECT_TRUE(dialog->currentList().empty());
    sourceList = ListRows{row("cmyk", "0"), row("back", "2")};
    // The sender may be null; the fetch does not depend on the button.
    dialog->updateFileList(nullptr);
    EXPECT_EQ(shownNames(), std::vector<std::string>{"back"});
}

TEST_F(SelectWindowTest, ColumnsShowTheirPositionsAndShortRowsShowNothingWithoutFailing) {
    // Rows of four, one, zero and two positions. Name, comment and time read positions 0, 1 and 2,
    // so the "d" of the first row appears in no column.
    open(ListRows{{"a", "b", "c", "d"}, {"only name"}, {}, {"n", "c"}});
    kit::NSTableView* table = dialog->tableView();
    EXPECT_EQ(shownColumn(table, "name"), (std::vector<std::string>{"a", "only name", "", "n"}));
    EXPECT_EQ(shownColumn(table, "comment"), (std::vector<std::string>{"b", "", "", "c"}));
    EXPECT_EQ(shownColumn(table, "time"), (std::vector<std::string>{"c", "", "", ""}));
    // The calibration column gives this fixed text in each row, even in the first, which has a
    // fourth position.
    EXPECT_EQ(shownColumn(table, "calibration"),
              (std::vector<std::string>{"T.B.D", "T.B.D", "T.B.D", "T.B.D"}));
    // A missing position is nil, not an empty text.
    EXPECT_TRUE(dialog->tableView(table, table->tableColumnWithIdentifier("comment"), 1).isNil());

    // The table draws every row, short ones included.
    kit::RecordingGraphicsContext context;
    // Drawing goes to the recorder while it is pushed. It is a local object, so the pop must come
    // before the test ends.
    kit::NSGraphicsContext::pushContext(&context);
    dialog->window()->contentView()->display();
    kit::NSGraphicsContext::popContext();
    std::vector<std::string> drawn;
    for (const auto& op : context.texts()) drawn.push_back(op.text);
    EXPECT_NE(std::find(drawn.begin(), drawn.end(), "only name"), drawn.end());

    // Confirming a row without a name closes the dialog but names nothing.
    kit::ModalActionScript user;
    // Row 2 is the empty one. It counts as a selection, so OK raises no alert here, and a caller
    // has to look at selectedFile() as well as at the answer 1.
    user.selectRow(dialogWindow(), ControlMatcher::identifier("table"), 2)
        .clickButton(dialogWindow(), ControlMatcher::identifier("ok"));
    user.install();
    EXPECT_EQ(dialog->runModal(nullptr), 1);
    EXPECT_EQ(dialog->selectedFile(), std::nullopt);
}

TEST_F(SelectWindowTest, NoListFromTheSourceOrAtSetUpGivesAnEmptyTable) {
    open(std::nullopt);
    EXPECT_EQ(dialog->tableView()->numberOfRows(), 0);
    EXPECT_FALSE(dialog->displayType().has_value());

    sourceList = ListRows{row("x")};
    dialog->updateFileList(nullptr);
    // One row has to be there first, or the zero rows after the next fetches would prove nothing.
    ASSERT_EQ(shownNames(), std::vector<std::string>{"x"});
    sourceList = std::nullopt;
    dialog->updateFileList(nullptr);
    EXPECT_EQ(dialog->tableView()->numberOfRows(), 0);
    sourceList = ListRows{};
    dialog->updateFileList(nullptr);
    EXPECT_EQ(dialog->tableView()->numberOfRows(), 0);
    // All three fetches count, including the one that answered no list.
    EXPECT_EQ(fetches, 3);
}

TEST_F(SelectWindowTest, ASourceBoundByOperationCallsThatOperationOfTheHost) {
    // The two host lists hold different names, so calling the wrong operation would show up in the
    // table as well as in the counts.
    host.userTrcList = ListRows{row("curve")};
    host.densityAdjustList = ListRows{row("density")};
    Dialog bound;
    bound.initializeWindow(ListRows{}, bundle.get(), &host,
                           &ComNORVESTAX4MORAV1ProductionPress_Plugin::PanePlugInCallbackProtocol::
                               getDensityAdjustProfileList);
    bound.updateFileList(nullptr);
    EXPECT_EQ(shownColumn(bound.tableView(), "name"), std::vector<std::string>{"density"});
    EXPECT_EQ(host.densityAdjustListCount, 1);
    EXPECT_EQ(host.userTrcListCount, 0);

    // Without a source object a fetch answers nothing.
    Dialog unbound;
    // The set-up row disappears on the fetch: an answer without a list empties the table and does
    // not leave the old rows standing.
    unbound.initializeWindow(ListRows{row("kept until fetched")}, bundle.get(), nullptr,
                             Dialog::ListSource([] { return std::optional<ListRows>(); }));
    unbound.updateFileList(nullptr);
    EXPECT_EQ(unbound.tableView()->numberOfRows(), 0);
}

}  // namespace
}  // namespace select_test

namespace select_test {
namespace {

// Both selection dialogs look up these keys; each language's own table must hold every one of
// them (a key missing from a table would show the development region's text, or the key).
TEST(SelectTexts, EveryDialogTextIsInBothLanguagesOwnTables) {
    const std::vector<std::string> keys = {
        "LABEL_OK",        "LABEL_CANCEL",  "LABEL_UPDATING_LIST",
        "LABEL_NAME",      "LABEL_COMMENT", "FILE_NON_SELECT_MSG",
        "FILE_SELECT_MSG", "Colorimetric",  "Icc"};
    std::map<std::string, std::map<std::string, std::string>> tables;
    for (const std::string language : {"en", "ja"}) {
        SCOPED_TRACE(language);
        // Read as binary so that the parser gets the file's bytes untouched and deals with
        // encoding and line ends itself.
        std::ifstream file(std::string(COLORPANE_BUNDLE_DIR) + "/Contents/Resources/" + language +
                               ".lproj/Localizable.strings",
                           std::ios::binary);
        // The extra parentheses around the first iterator keep this from being parsed as a
        // function declaration. A file that cannot be opened gives no bytes, and the test then
        // fails at the parse or at the first key.
        const std::string bytes((std::istreambuf_iterator<char>(file)),
                                std::istreambuf_iterator<char>());
        auto table = kit::parseStringsTable(bytes.data(), bytes.size());
        ASSERT_TRUE(table.has_value());
        for (const std::string& key : keys) {
            auto it = table->find(key);
            ASSERT_NE(it, table->end()) << key;
            // A key with an empty text would pass the look-up and still leave a blank label.
            EXPECT_FALSE(it->second.empty()) << key;
        }
        // Moving empties the parsed table, so this comes after the last look-up in it.
        tables[language] = std::move(*table);
    }
    // One exact text per language shows that the two files really differ and are not the same
    // table twice.
    EXPECT_EQ(tables["ja"]["LABEL_CANCEL"], "キャンセル");
    EXPECT_EQ(tables["en"]["LABEL_CANCEL"], "Cancel");
}

}  // namespace
}  // namespace select_test
