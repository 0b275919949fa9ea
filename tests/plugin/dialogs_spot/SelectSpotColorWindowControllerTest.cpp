/*
 * Drives the spot colour dialog by scripts and direct calls, and checks its categories, filtered
 * table, drawn colour patches and the record strings the editor reads. A test usually fills
 * host.spotList, calls open() and then updates; the fetched rows rebuild the category menu, the
 * picked category narrows the table, and OK answers the name and CMYK of the selected row. The
 * host counts its calls in spotListCount, which shows when a fetch took place. Dialogs get host,
 * bundle and pane as plain pointers, so those must outlive them. The last test needs no dialog and
 * parses the language tables from their files.
 */
#include "plugin/dialogs/SelectSpotColorWindowController.h"

#include <gtest/gtest.h>

#include <fstream>
#include <iterator>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "kit/appkit/NSApplication.h"
#include "kit/appkit/NSButton.h"
#include "kit/appkit/NSGraphicsContext.h"
#include "kit/appkit/NSPopUpButton.h"
#include "kit/appkit/NSTableColumn.h"
#include "kit/appkit/NSTableView.h"
#include "kit/appkit/NSTextField.h"
#include "kit/appkit/NSWindow.h"
#include "kit/appkit/NibLoader.h"
#include "kit/appkit/RecordingGraphicsContext.h"
#include "kit/foundation/NSBundle.h"
#include "kit/foundation/NSUserDefaults.h"
#include "kit/scripting/ModalActionScript.h"
#include "plugin/pane/ColorOptionsPaneController.h"
#include "plugin/substitution/SpotColorLibrary.h"
#include "tests/support/RecordingHost.h"

namespace {

using ComNORVESTAX4MORAV1ProductionPress_Plugin::cmykOfSpotRecordString;
using ComNORVESTAX4MORAV1ProductionPress_Plugin::listIndexOfSpotRecordString;
using ComNORVESTAX4MORAV1ProductionPress_Plugin::ListRow;
using ComNORVESTAX4MORAV1ProductionPress_Plugin::ListRows;
using Dialog = ComNORVESTAX4MORAV1ProductionPress_Plugin::SelectSpotColorWindowController;
using kit::ControlMatcher;
using kit::ItemMatcher;
using kit::WindowMatcher;

// A spot colour row as the host gives it: number, category, name, three further numbers, CMYK.
ListRow spot(const std::string& number, const std::string& category, const std::string& name,
             const std::string& c = "0", const std::string& m = "0", const std::string& y = "0",
             const std::string& k = "0") {
    // Positions 0 to 2 are number, category and name, 3 to 5 are fixed at "0" here, and 6 to 9 are
    // CMYK. A test that cares about positions 3 to 5 writes its rows out in full.
    return {number, category, name, "0", "0", "0", c, m, y, k};
}

WindowMatcher dialogWindow() { return WindowMatcher::named("SelectSpotColorWindow"); }

class SpotColorDialogTest : public ::testing::Test {
  protected:
    // English is the starting point, so the tests can compare titles with literal texts.
    void SetUp() override { useLanguage("en"); }

    void TearDown() override {
        // The dialog goes while its host and bundle still exist. The application and the user
        // defaults are shared by the whole process, so both are reset, or the chosen language
        // would carry over into the next test.
        dialog.reset();
        kit::NSApplication::sharedApplication().resetForTesting();
        kit::NSUserDefaults::standardUserDefaults().resetForTesting();
    }

    void useLanguage(const std::string& language) {
        // The language is set before the bundle is made, so that its texts are looked up in that
        // language. A second call replaces the bundle, and must therefore come before open(),
        // which hands the dialog a plain pointer to it.
        kit::NSUserDefaults::standardUserDefaults().setObject(
            kit::PropertyList(kit::NSArray{kit::PropertyList(language)}), "AppleLanguages");
        bundle = kit::NSBundle::bundleWithPath(COLORPANE_BUNDLE_DIR);
        ASSERT_NE(bundle, nullptr) << COLORPANE_BUNDLE_DIR;
    }

    // The dialog as the editor sets it up: an empty list, the host's spot list as its source.
    void open(std::optional<ListRows> list = ListRows{}) {
        // Also replaces an earlier dialog. The default empty list and std::nullopt are different
        // set-ups: the first gives an empty spot data dictionary, the second gives none.
        dialog = std::make_unique<Dialog>();
        dialog->initializeWindow(std::move(list), bundle.get(), &host,
                                 [this] { return host.getCmsSpotGetAllListData(); });
        ASSERT_NE(dialog->window(), nullptr) << dialog->loadError();
    }

    std::string text(const std::string& key) const {
        return bundle->localizedStringForKey(key, "", "Localizable");
    }

    // Asks the dialog for each row's name as the table would, so the result follows the current
    // category and the order shown.
    std::vector<std::string> shownNames() {
        std::vector<std::string> names;
        kit::NSTableView* table = dialog->spotTableView();
        kit::NSTableColumn* column = table->tableColumnWithIdentifier("name");
        for (kit::NSInteger row = 0; row < table->numberOfRows(); ++row) {
            names.push_back(dialog->tableView(table, column, row).stringValue());
        }
        return names;
    }

    colorpane_test::RecordingHost host;
    std::unique_ptr<kit::NSBundle> bundle;
    std::unique_ptr<Dialog> dialog;
};

// The English titles before any fetch. The last one is the text of the key USER, while the library
// names stand as themselves.
const std::vector<std::string> kInitialCategories = {
    "All",
    "DIC",
    "PANTONE+ Metallics Coated",
    "PANTONE+ Pastels & Neons Coated",
    "PANTONE+ Pastels & Neons Uncoated",
    "PANTONE+ Premium Metallics Coated",
    "PANTONE+ Solid Coated-V3",
    "PANTONE+ Solid Uncoated-V3",
    "TOYO",
    "User",
};

TEST_F(SpotColorDialogTest, ShowsTheFixedCategoriesAndFetchesOnlyOnTheUpdateButton) {
    // The host has a row ready, so a fetch at the wrong moment would change the table and the
    // count.
    host.spotList = ListRows{spot("1", "DIC", "DIC 1")};
    open();
    EXPECT_EQ(dialog->categoryPopUp()->itemTitles(), kInitialCategories);

    kit::ModalActionScript user;
    user.perform(dialogWindow(), "texts and the set-up list",
                 [&](kit::NSWindow& window) {
                     auto* label = dynamic_cast<kit::NSTextField*>(
                         window.contentView()->viewWithIdentifier("label"));
                     ASSERT_NE(label, nullptr);
                     EXPECT_EQ(label->stringValue(), "Select a category:");
                     kit::NSTableView* table = dialog->spotTableView();
                     EXPECT_EQ(table->tableColumnWithIdentifier("category")->title(), "Category");
                     EXPECT_EQ(table->tableColumnWithIdentifier("color")->title(), "Color");
                     EXPECT_EQ(table->tableColumnWithIdentifier("name")->title(),
                               "Spot Color Name");
                     EXPECT_EQ(table->numberOfRows(), 0);
                     // The count field and its label stay hidden, though the field's text is kept
                     // up to date, as the next test reads it.
                     EXPECT_TRUE(dialog->colorCountField()->isHidden());
                     EXPECT_TRUE(dialog->colorCountLabel()->isHidden());
                 })
        .clickButton(dialogWindow(), ControlMatcher::identifier("cancel"));
    user.install();
    EXPECT_EQ(dialog->runModal(nullptr), 0);
    EXPECT_TRUE(user.finished());
    EXPECT_FALSE(dialog->window()->isVisible());
    // Setting up, running and cancelling the dialog do not ask the host at all.
    EXPECT_EQ(host.spotListCount, 0);
    // The editor's empty set-up list gives an empty table, not none.
    ASSERT_TRUE(dialog->spotDataDictionary().has_value());
    EXPECT_TRUE(dialog->spotDataDictionary()->empty());
}

TEST_F(SpotColorDialogTest, FetchRebuildsCategoriesEachOnceAtItsLastRowAndFiltersByTitle) {
    // The category of rows 1 and 4 counts at row 4, so it follows that of row 2 in the menu. The
    // user category closes the menu although its row comes third.
    host.spotList = ListRows{spot("1", "DIC", "DIC 1"), spot("2", "TOYO", "TOYO 1"),
                             spot("3", "USER", "Mine"), spot("4", "DIC", "DIC 2")};
    open();

    kit::ModalActionScript user;
    user.clickButton(dialogWindow(), ControlMatcher::identifier("update"))
        .perform(dialogWindow(), "after the fetch",
                 [&](kit::NSWindow&) {
                     kit::NSPopUpButton* category = dialog->categoryPopUp();
                     EXPECT_EQ(category->itemTitles(),
                               (std::vector<std::string>{"All", "TOYO", "DIC", "User"}));
                     EXPECT_EQ(category->indexOfSelectedItem(), 0);
                     // Only the menu is reordered; under "All" the rows keep the host's order.
                     EXPECT_EQ(shownNames(),
                               (std::vector<std::string>{"DIC 1", "TOYO 1", "Mine", "DIC 2"}));
                     EXPECT_EQ(dialog->colorCountField()->stringValue(), "4");
                 })
        .pickItem(dialogWindow(), ControlMatcher::identifier("category"), ItemMatcher::title("DIC"))
        .perform(dialogWindow(), "DIC",
                 [&](kit::NSWindow&) {
                     EXPECT_EQ(shownNames(), (std::vector<std::string>{"DIC 1", "DIC 2"}));
                     // The count follows the category: 4 rows under "All", 2 after the pick.
                     EXPECT_EQ(dialog->colorCountField()->stringValue(), "2");
                     EXPECT_TRUE(dialog->colorCountField()->isHidden());
                 })
        .pickItem(dialogWindow(), ControlMatcher::identifier("category"),
                  ItemMatcher::title("User"))
        .perform(
            dialogWindow(), "USER",
            [&](kit::NSWindow&) { EXPECT_EQ(shownNames(), (std::vector<std::string>{"Mine"})); })
        .clickButton(dialogWindow(), ControlMatcher::identifier("cancel"));
    user.install();
    EXPECT_EQ(dialog->runModal(nullptr), 0);
    EXPECT_TRUE(user.finished());
    EXPECT_EQ(host.spotListCount, 1);
}

TEST_F(SpotColorDialogTest, UserCategoryIsFoundByItsKeyInAnyLanguage) {
    // Runs after SetUp chose English, and before open(), so that the dialog is built on the
    // Japanese bundle.
    useLanguage("ja");
    host.spotList = ListRows{spot("1", "USER", "Mine"), spot("2", "DIC", "DIC 1")};
    open();
    const std::string user = text("USER");
    // If the translated text equalled the key, finding the category by key and finding it by title
    // could not be told apart.
    ASSERT_NE(user, "USER");
    dialog->showWindow();

    dialog->updateFileList(nullptr);
    // Library names are not translated: a category shows, and filters, as itself.
    EXPECT_EQ(dialog->categoryPopUp()->itemTitles(),
              (std::vector<std::string>{text("All"), "DIC", user}));
    // Index 2 is the user category, placed last although its row came first from the host. Its
    // rows carry "USER", so picking the translated title has to be led back to the key.
    ASSERT_TRUE(dialog->categoryPopUp()->pickItemAtIndex(2));
    EXPECT_EQ(shownNames(), (std::vector<std::string>{"Mine"}));
    ASSERT_TRUE(dialog->categoryPopUp()->pickItemAtIndex(1));
    EXPECT_EQ(shownNames(), (std::vector<std::string>{"DIC 1"}));
    kit::NSTableView* table = dialog->spotTableView();
    EXPECT_EQ(
        dialog->tableView(table, table->tableColumnWithIdentifier("category"), 0).stringValue(),
        "DIC");
}

TEST_F(SpotColorDialogTest, NullListFromTheHostChangesNothing) {
    // Two rows in two categories, with one category picked, make visible whether a null answer
    // touches the list, the menu, the selection or the table. The plain list dialog behaves
    // differently and empties its table on such an answer.
    host.spotList = ListRows{spot("1", "DIC", "DIC 1"), spot("2", "TOYO", "TOYO 1")};
    open();
    dialog->showWindow();
    dialog->updateFileList(nullptr);
    ASSERT_TRUE(dialog->categoryPopUp()->pickItemAtIndex(1));  // "DIC"

    host.spotList.reset();
    dialog->updateFileList(nullptr);
    // The host was asked a second time, so the old state stands because of its null answer and not
    // because the fetch was skipped.
    EXPECT_EQ(host.spotListCount, 2);
    EXPECT_EQ(dialog->categoryPopUp()->itemTitles(),
              (std::vector<std::string>{"All", "DIC", "TOYO", "User"}));
    EXPECT_EQ(dialog->categoryPopUp()->indexOfSelectedItem(), 1);
    EXPECT_EQ(shownNames(), (std::vector<std::string>{"DIC 1"}));
    // fileList() holds every fetched row, while the table above shows only the one in the picked
    // category.
    ASSERT_TRUE(dialog->fileList().has_value());
    EXPECT_EQ(dialog->fileList()->size(), 2u);

    // Before any fetch, a null list from the host leaves the fixed items.
    open();
    // The host's list is still reset from above, so this new dialog gets a null answer on its
    // first fetch.
    dialog->updateFileList(nullptr);
    EXPECT_EQ(dialog->categoryPopUp()->itemTitles(), kInitialCategories);

    // An empty list is a list: only "All" and "USER" remain, and nothing to show or look up.
    host.spotList = ListRows{};
    dialog->updateFileList(nullptr);
    // The user category is offered even when no row belongs to it; the library categories come
    // from the rows and so disappear.
    EXPECT_EQ(dialog->categoryPopUp()->itemTitles(), (std::vector<std::string>{"All", "User"}));
    EXPECT_EQ(dialog->spotTableView()->numberOfRows(), 0);
    EXPECT_EQ(dialog->colorCountField()->stringValue(), "0");
    ASSERT_TRUE(dialog->spotDataDictionary().has_value());
    EXPECT_TRUE(dialog->spotDataDictionary()->empty());
}

// The editor hands over its source as an object and its operation.
TEST_F(SpotColorDialogTest, SourceGivenAsObjectAndOperationFetchesOnlyWithAnObject) {
    using Host = colorpane_test::RecordingHost;
    host.spotList = ListRows{spot("1", "DIC", "DIC 1")};

    dialog = std::make_unique<Dialog>();
    // The source is given as an object and a member function, without a lambda around them.
    dialog->initializeWindow(ListRows{}, bundle.get(), &host, &Host::getCmsSpotGetAllListData);
    EXPECT_EQ(dialog->callbackObject(), &host);
    dialog->updateFileList(nullptr);
    EXPECT_EQ(host.spotListCount, 1);
    EXPECT_EQ(shownNames(), (std::vector<std::string>{"DIC 1"}));

    dialog = std::make_unique<Dialog>();
    // A bare nullptr names no class; the cast gives the missing object the type the operation
    // belongs to.
    dialog->initializeWindow(ListRows{}, bundle.get(), static_cast<Host*>(nullptr),
                             &Host::getCmsSpotGetAllListData);
    dialog->updateFileList(nullptr);
    // Still 1 from the first dialog. Without an object the operation is not called, and the fixed
    // categories stay as they do after a null answer.
    EXPECT_EQ(host.spotListCount, 1);
    EXPECT_EQ(dialog->categoryPopUp()->itemTitles(), kInitialCategories);
}

TEST_F(SpotColorDialogTest, ColourColumnDrawsAPatchOfTheRowsColour) {
    // The fractions tell cutting off from rounding: 45.9 is expected as 0.45 and 99.99 as 0.99,
    // where rounding would give 0.46 and 1.0.
    host.spotList = ListRows{spot("1", "DIC", "DIC 100", "100", "45.9", "0", "0"),
                             spot("2", "DIC", "DIC 200", "0", "0", "99.99", "12")};
    open();
    dialog->updateFileList(nullptr);
    kit::NSTableView* table = dialog->spotTableView();
    const kit::NSInteger colorColumn = table->columnWithIdentifier("color");
    // A column that is not found has a negative index, which could not be used for the cell frames
    // below.
    ASSERT_GE(colorColumn, 0);

    kit::RecordingGraphicsContext context;
    // The rows are drawn straight into the recorder, without showing the window. It is popped
    // before the fills are read.
    kit::NSGraphicsContext::pushContext(&context);
    table->drawRow(0, table->bounds());
    table->drawRow(1, table->bounds());
    kit::NSGraphicsContext::popContext();

    // Each percentage is taken as a whole number, as a fraction of 1.
    const std::vector<kit::NSColor> expected = {
        kit::NSColor::colorWithDeviceCyan(1.0, 0.45, 0, 0, 1.0),
        kit::NSColor::colorWithDeviceCyan(0, 0, 0.99, 0.12, 1.0)};
    for (kit::NSInteger row = 0; row < 2; ++row) {
        const kit::NSRect cellFrame = table->frameOfCellAtColumn(colorColumn, row);
        // A row that drew no patch would give the inner loop nothing to compare and pass
        // unnoticed, hence the flag.
        bool found = false;
        for (const auto& fill : context.fills()) {
            // The patch has to cover the cell's frame exactly; other fills, of other rectangles,
            // are passed over.
            if (fill.rect == cellFrame) {
                found = true;
                EXPECT_EQ(fill.color, expected[static_cast<std::size_t>(row)])
                    << fill.color.description();
            }
        }
        EXPECT_TRUE(found) << "no patch in row " << row;
    }

    // The colour column answers an empty text, as its content is drawn and not written. A column
    // the dialog does not know answers a fixed text.
    EXPECT_EQ(dialog->tableView(table, table->tableColumnWithIdentifier("color"), 0), "");
    kit::NSTableColumn other("other");
    EXPECT_EQ(dialog->tableView(table, &other, 0), "T.B.D");
}

TEST_F(SpotColorDialogTest, SpotColourTableKeepsTheHostsNumberTextsForEveryCategory) {
    // Two rows share the name "Twice", and the last row uses decimal commas in its number and its
    // cyan, to show what becomes of each in a comma-separated record.
    host.spotList = ListRows{
        {"7", "DIC", "DIC 1", "1", "2", "3", "10", "20", "30", "40"},
        {"8", "TOYO", "Twice", "0.50", "0", "0", "45.90", "0", "0", "0"},
        {"9", "USER", "Twice", "1", "1", "1", "5", "6", "7", "8"},
        {"1,5", "DIC", "Decimal comma", "0", "0", "0", "45,9", "20", "30", "40"},
    };
    open();
    dialog->showWindow();
    dialog->updateFileList(nullptr);
    ASSERT_TRUE(dialog->categoryPopUp()->pickItemAtIndex(1));  // not every row is shown

    const auto table = dialog->spotDataDictionary();
    ASSERT_TRUE(table.has_value());
    // A record is positions 3 to 5, the four CMYK texts, a 0, the number and two more zeros:
    // number 7 gives "1,2,3,10,20,30,40,0,7,0,0". Of the two rows named "Twice" the later one
    // stands. The commas in "45,9" and "1,5" become points. The rows outside the picked category
    // are in the table as well.
    EXPECT_EQ(*table,
              (Dialog::SpotDataDictionary{{"DIC 1", "1,2,3,10,20,30,40,0,7,0,0"},
                                          {"Twice", "1,1,1,5,6,7,8,0,9,0,0"},
                                          {"Decimal comma", "0,0,0,45.9,20,30,40,0,1.5,0,0"}}));

    // The editor reads the colour back out of these values.
    const auto cmyk = cmykOfSpotRecordString(table->at("DIC 1"));
    ASSERT_TRUE(cmyk.has_value());
    // Counting from 0, cyan is field 3 of the record and black is field 6.
    EXPECT_EQ(cmyk->cyan, 10);
    EXPECT_EQ(cmyk->black, 40);
    EXPECT_EQ(listIndexOfSpotRecordString(table->at("DIC 1")), 0);
    // A decimal comma does not shift the colour into the wrong fields.
    const auto comma = cmykOfSpotRecordString(table->at("Decimal comma"));
    ASSERT_TRUE(comma.has_value());
    // Left as it was, "45,9" would take up two fields, and the colour would be read as cyan 45 and
    // magenta 9.
    EXPECT_DOUBLE_EQ(comma->cyan, 45.9);
    EXPECT_EQ(comma->magenta, 20);

    // With no list at set-up there is no dictionary, which an editor can tell from one without
    // entries.
    open(std::nullopt);
    EXPECT_FALSE(dialog->spotDataDictionary().has_value());
}

TEST_F(SpotColorDialogTest, OkAnswersTheChosenColourAndTheNextRunKeepsTheChoice) {
    // The two rows differ in name and in each CMYK value, so an answer taken from the wrong row
    // cannot match.
    host.spotList = ListRows{spot("1", "DIC", "DIC 1", "1", "2", "3", "4"),
                             spot("2", "TOYO", "TOYO 1", "100", "45.9", "0", "0")};
    open();

    kit::ModalActionScript user;
    user.clickButton(dialogWindow(), ControlMatcher::identifier("update"))
        .pickItem(dialogWindow(), ControlMatcher::identifier("category"),
                  ItemMatcher::title("TOYO"))
        .selectRow(dialogWindow(), ControlMatcher::identifier("table"), 0)
        .clickButton(dialogWindow(), ControlMatcher::tag(1));
    user.install();
    EXPECT_EQ(dialog->runModal(nullptr), 1);
    EXPECT_TRUE(user.finished());
    EXPECT_FALSE(dialog->window()->isVisible());
    // The selected row 0 counts among the rows shown. After the pick it is the host's second row,
    // so using it as an index into the whole list would answer "DIC 1".
    EXPECT_EQ(dialog->selectedFile(), "TOYO 1");
    // The values are the host's own texts: 45.9 keeps its fraction here, though the patch drawn
    // for it drops it.
    EXPECT_EQ(dialog->cmykValueOfSelectedFile(),
              (std::vector<std::string>{"100", "45.9", "0", "0"}));

    kit::ModalActionScript again;
    again
        .perform(dialogWindow(), "the earlier choice stands",
                 [&](kit::NSWindow&) {
                     // Nothing is picked in this run before OK, so category and row must both have
                     // outlasted the first run for it to be confirmed.
                     EXPECT_EQ(dialog->categoryPopUp()->titleOfSelectedItem(), "TOYO");
                     EXPECT_EQ(dialog->spotTableView()->selectedRow(), 0);
                 })
        .clickButton(dialogWindow(), ControlMatcher::title("OK"));
    again.install();
    EXPECT_EQ(dialog->runModal(nullptr), 1);
    EXPECT_TRUE(again.finished());
    // The second run opened on the rows already fetched and did not ask the host again.
    EXPECT_EQ(host.spotListCount, 1);
}

TEST_F(SpotColorDialogTest, OkWithoutASelectionAlertsAndStaysOpen) {
    host.spotList = ListRows{spot("1", "DIC", "DIC 1")};
    open();
    // Without a selection both answers are absent, which differs from the empty texts a short row
    // gives.
    EXPECT_EQ(dialog->selectedFile(), std::nullopt);
    EXPECT_EQ(dialog->cmykValueOfSelectedFile(), std::nullopt);

    kit::ModalActionScript user;
    // The list is fetched first, so the alert comes from the missing selection and not from an
    // empty table.
    user.clickButton(dialogWindow(), ControlMatcher::identifier("update"))
        .clickButton(dialogWindow(), ControlMatcher::tag(1))
        .perform(WindowMatcher::alert(text("FILE_NON_SELECT_MSG")), "the alert",
                 [&](kit::NSWindow& alert) {
                     auto* message = dynamic_cast<kit::NSControl*>(
                         alert.contentView()->viewWithIdentifier("message"));
                     ASSERT_NE(message, nullptr);
                     EXPECT_EQ(message->stringValue(), text("FILE_SELECT_MSG"));
                     // Buttons are counted among the content view's direct subviews. With a single
                     // one, the alert can only be acknowledged.
                     int buttons = 0;
                     for (kit::NSView* view : alert.contentView()->subviews()) {
                         if (dynamic_cast<kit::NSButton*>(view) != nullptr) ++buttons;
                     }
                     EXPECT_EQ(buttons, 1);
                 })
        .answerAlert(kit::AlertAnswer::Default)
        .perform(dialogWindow(), "still open",
                 [&](kit::NSWindow& window) { EXPECT_TRUE(window.isVisible()); })
        .clickButton(dialogWindow(), ControlMatcher::identifier("cancel"));
    user.install();
    // Answering the alert did not end the run; the later Cancel did, hence 0.
    EXPECT_EQ(dialog->runModal(nullptr), 0);
    EXPECT_TRUE(user.finished());
}

// Names that could not stand in a substitution option string, and a row without a name.
TEST_F(SpotColorDialogTest, OkOnANameThatCannotBeWrittenAlertsAndStaysOpen) {
    // Three names hold one of the characters "=", "," and ";", one name is empty, and the last row
    // stops before position 2, where the name belongs.
    const std::vector<ListRow> rows = {spot("1", "DIC", "A=B"), spot("1", "DIC", "A,B"),
                                       spot("1", "DIC", "A;B"), spot("1", "DIC", ""),
                                       ListRow{"1", "DIC"}};
    for (const ListRow& row : rows) {
        // The last row has no position 2, so its size is checked before the name is read for the
        // trace.
        SCOPED_TRACE(row.size() > 2 ? row[2] : "(no name)");
        host.spotList = ListRows{row};
        // Each row gets a new dialog, so no selection or category is left over from the row
        // before.
        open();
        kit::ModalActionScript user;
        user.clickButton(dialogWindow(), ControlMatcher::identifier("update"))
            .selectRow(dialogWindow(), ControlMatcher::identifier("table"), 0)
            .clickButton(dialogWindow(), ControlMatcher::tag(1))
            .perform(WindowMatcher::alert(text("FILE_CANT_SELECT_MSG")), "the alert",
                     [&](kit::NSWindow& alert) {
                         auto* message = dynamic_cast<kit::NSControl*>(
                             alert.contentView()->viewWithIdentifier("message"));
                         ASSERT_NE(message, nullptr);
                         // Unlike the alert for a missing selection, this one has a main text only
                         // and leaves its message field empty.
                         EXPECT_EQ(message->stringValue(), "");
                     })
            .answerAlert(text("LABEL_OK"))
            .clickButton(dialogWindow(), ControlMatcher::identifier("cancel"));
        user.install();
        // 0 shows that OK did not close the dialog although a row was selected.
        EXPECT_EQ(dialog->runModal(nullptr), 0);
        EXPECT_TRUE(user.finished());
    }
}

TEST_F(SpotColorDialogTest, ShortRowsAndRowsWithoutNumbersLeaveTheDialogWorking) {
    // In turn: a row with nothing in it, one without a name, one whose numbers are no numbers, and
    // one that ends after its name.
    host.spotList = ListRows{
        ListRow{},
        ListRow{"1", "DIC"},
        ListRow{"x", "DIC", "Bad", "a", "b", "c", "cyan", "m", "y", "k"},
        ListRow{"5", "TOYO", "Short"},
    };
    open();

    kit::ModalActionScript user;
    user.clickButton(dialogWindow(), ControlMatcher::identifier("update"))
        .perform(
            dialogWindow(), "the short rows shown",
            [&](kit::NSWindow&) {
                // The empty row adds no category, and the two rows that share one add it once.
                EXPECT_EQ(dialog->categoryPopUp()->itemTitles(),
                          (std::vector<std::string>{"All", "DIC", "TOYO", "User"}));
                kit::NSTableView* table = dialog->spotTableView();
                // All four rows appear under "All", even the empty one. This has to hold before
                // rows 0 to 3 are drawn below.
                ASSERT_EQ(table->numberOfRows(), 4);
                // A missing position is answered as nil, for the name and for the category.
                EXPECT_TRUE(
                    dialog->tableView(table, table->tableColumnWithIdentifier("name"), 0).isNil());
                EXPECT_TRUE(
                    dialog->tableView(table, table->tableColumnWithIdentifier("category"), 0)
                        .isNil());
                kit::RecordingGraphicsContext context;
                kit::NSGraphicsContext::pushContext(&context);
                // The drawing only has to get through rows that lack colour values; what the
                // recorder holds is not looked at.
                for (kit::NSInteger row = 0; row < 4; ++row) {
                    table->drawRow(row, table->bounds());
                }
                kit::NSGraphicsContext::popContext();
            })
        .selectRow(dialogWindow(), ControlMatcher::identifier("table"), 3)
        .clickButton(dialogWindow(), ControlMatcher::tag(1));
    user.install();
    EXPECT_EQ(dialog->runModal(nullptr), 1);
    EXPECT_TRUE(user.finished());
    // A name is enough for OK, so the row without numbers is accepted.
    EXPECT_EQ(dialog->selectedFile(), "Short");
    // The answer still has four entries, each empty, because the row ends before the CMYK
    // positions.
    EXPECT_EQ(dialog->cmykValueOfSelectedFile(), (std::vector<std::string>{"", "", "", ""}));

    // Texts such as "cyan" or "m" count as 0, which gives a patch without ink at full opacity.
    EXPECT_EQ(Dialog::patchColorOfRow(host.spotList->at(2)),
              kit::NSColor::colorWithDeviceCyan(0, 0, 0, 0, 1.0));
    const auto table = dialog->spotDataDictionary();
    ASSERT_TRUE(table.has_value());
    // The two rows without a name get no entry. "Bad" keeps its texts unread, and "Short" has
    // seven empty fields in front, so that both records still have eleven fields.
    EXPECT_EQ(*table, (Dialog::SpotDataDictionary{{"Bad", "a,b,c,cyan,m,y,k,0,x,0,0"},
                                                  {"Short", ",,,,,,,0,5,0,0"}}));
}

TEST_F(SpotColorDialogTest, NibConnectsEveryOutletAndActionTheDialogDeclares) {
    kit::NibLoadResult result;  // outlives the owner, whose outlets point into it
    Dialog owner;
    // The nib is loaded for a bare dialog that was not set up, so this looks at the nib's
    // connections alone.
    result = kit::loadNibNamed(*bundle, Dialog::kNibName, &owner);
    ASSERT_TRUE(result.ok()) << result.error();
    // The names come from the dialog, so an outlet added there is checked without a change here.
    // The check runs one way, from the dialog's names to the nib.
    for (const std::string& outlet : owner.nibConnections().outletNames()) {
        EXPECT_EQ(result.connectedOutlets().count(outlet), 1u) << outlet;
    }
    for (const std::string& action : owner.nibConnections().actionNames()) {
        EXPECT_EQ(result.connectedActions().count(action), 1u) << action;
    }
}

// Set up as the substitution editor sets it up: the pane's bundle, and the pane as the list
// source, which forwards to the host's spot colour list.
TEST_F(SpotColorDialogTest, ThePaneAsSourceFetchesTheHostsSpotColourList) {
    using ComNORVESTAX4MORAV1ProductionPress_Plugin::ColorOptionsPaneController;
    ColorOptionsPaneController pane;
    // The pane has to be set up first, since the dialog below takes its bundle from the pane.
    ASSERT_TRUE(pane.initializePanel(bundle.get(), &host));
    host.spotList =
        ListRows{spot("1", "DIC", "DIC 1", "10", "20", "30", "40"), spot("2", "TOYO", "TOYO 1")};

    dialog = std::make_unique<Dialog>();
    // The dialog is given the pane and one of its operations as the source, and is not told of the
    // host.
    dialog->initializeWindow(ListRows{}, pane.getBundle(), &pane,
                             &ColorOptionsPaneController::getCmsSpotGetAllListData);
    ASSERT_NE(dialog->window(), nullptr) << dialog->loadError();

    kit::ModalActionScript user;
    user.clickButton(dialogWindow(), ControlMatcher::identifier("update"))
        .pickItem(dialogWindow(), ControlMatcher::identifier("category"), ItemMatcher::title("DIC"))
        .selectRow(dialogWindow(), ControlMatcher::identifier("table"), 0)
        .clickButton(dialogWindow(), ControlMatcher::identifier("ok"));
    user.install();
    EXPECT_EQ(dialog->runModal(&pane), 1);
    EXPECT_TRUE(user.finished()) << user.failure().value_or("");
    user.uninstall();
    // Counted at the host, which shows that the pane passed the one fetch on.
    EXPECT_EQ(host.spotListCount, 1);
    EXPECT_EQ(dialog->selectedFile(), "DIC 1");
    EXPECT_EQ(dialog->cmykValueOfSelectedFile(),
              (std::vector<std::string>{"10", "20", "30", "40"}));
    ASSERT_TRUE(dialog->spotDataDictionary().has_value());
    // The dictionary covers both fetched rows although the picked category shows one.
    EXPECT_EQ(dialog->spotDataDictionary()->size(), 2u);
    // The pane is local to this test and ends before TearDown runs, so the reset cannot be left to
    // the fixture.
    dialog.reset();  // before the pane it fetches through
}

// The dialog's texts are in each language's own table; the library names are in none, so that
// a category shows, and is filtered, as its own name.
TEST(SpotColorTexts, DialogKeysInBothTablesAndLibraryNamesUntranslated) {
    const std::vector<std::string> keys = {"LABEL_SELECT_CATEGORY",
                                           "LABEL_OK",
                                           "LABEL_CANCEL",
                                           "LABEL_UPDATING_LIST",
                                           "LABEL_CATEGORY",
                                           "Color",
                                           "LABEL_SPOTCOLOR_NAME",
                                           "All",
                                           "USER",
                                           "FILE_NON_SELECT_MSG",
                                           "FILE_SELECT_MSG",
                                           "FILE_CANT_SELECT_MSG"};
    // These are the category names from the fixed menu, leaving out "All" and the user category,
    // which do have translations.
    const std::vector<std::string> libraries = {"DIC",
                                                "TOYO",
                                                "PANTONE+ Metallics Coated",
                                                "PANTONE+ Pastels & Neons Coated",
                                                "PANTONE+ Pastels & Neons Uncoated",
                                                "PANTONE+ Premium Metallics Coated",
                                                "PANTONE+ Solid Coated-V3",
                                                "PANTONE+ Solid Uncoated-V3"};
    for (const std::string language : {"en", "ja"}) {
        SCOPED_TRACE(language);
        std::ifstream file(std::string(COLORPANE_BUNDLE_DIR) + "/Contents/Resources/" + language +
                               ".lproj/Localizable.strings",
                           std::ios::binary);
        // As in the other table test, the doubled parentheses make this a variable and not a
        // function declaration.
        const std::string bytes((std::istreambuf_iterator<char>(file)),
                                std::istreambuf_iterator<char>());
        const auto table = kit::parseStringsTable(bytes.data(), bytes.size());
        // Has to hold before the table is searched; it also stops the test when the file could not
        // be parsed.
        ASSERT_TRUE(table.has_value());
        for (const std::string& key : keys) {
            auto it = table->find(key);
            ASSERT_NE(it, table->end()) << key;
            EXPECT_FALSE(it->second.empty()) << key;
        }
        for (const std::string& library : libraries) {
            // An entry here would turn a library's name into another text in the menu, which would
            // then no longer match the category in the host's rows.
            EXPECT_EQ(table->count(library), 0u) << library;
        }
    }
}

}  // namespace
