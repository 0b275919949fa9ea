/*
 * Runs the two-page profile dialog modally under scripted user steps and checks what it shows,
 * which list it asks the host for and what it answers. A test opens a dialog with a measurement
 * list, an ICC list and an option keyword, queues steps on a script and runs it; checks queued as
 * steps execute while the dialog is open. The dialog reaches the recording host through a pane, so
 * the host's lists are set before an update and its requests read afterwards. The last test stands
 * apart: it loads both dialog nibs and compares their connections with what the owners declare.
 */
#include "plugin/dialogs/SelectProfileWindowController.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <memory>
#include <optional>
#include <set>
#include <string>
#include <vector>

#include "kit/appkit/NSButton.h"
#include "kit/appkit/NSTabView.h"
#include "kit/appkit/NSTableColumn.h"
#include "kit/appkit/NSTableView.h"
#include "kit/appkit/NSWindow.h"
#include "kit/appkit/NibLoader.h"
#include "kit/scripting/ModalActionScript.h"
#include "plugin/dialogs/SelectWindowController.h"
#include "plugin/pane/ColorOptionsPaneController.h"
#include "tests/plugin/dialogs_select/SelectFixture.h"

namespace select_test {
namespace {

using ComNORVESTAX4MORAV1ProductionPress_Plugin::ColorOptionsPaneController;
using Dialog = ComNORVESTAX4MORAV1ProductionPress_Plugin::SelectProfileWindowController;
using kit::ControlMatcher;
using kit::WindowMatcher;

WindowMatcher dialogWindow() { return WindowMatcher::named("SelectProfileWindow"); }

// The dialog runs with a pane that forwards to the recording host, as the pane's buttons run it.
class SelectProfileWindowTest : public SelectFixture {
  protected:
    // The base set-up must come first, as it loads the bundle that the pane is given. The
    // destination may follow later, because it is looked up at an update and not when the pane is
    // set up.
    void SetUp() override {
        SelectFixture::SetUp();
        pane.initializePanel(bundle.get(), &host);
        host.destination = "192.0.2.1";
    }

    // The dialog and its window go before the base class resets the shared application.
    void TearDown() override {
        dialog.reset();
        SelectFixture::TearDown();
    }

    // An absent list and an empty one are both accepted and both show no rows. The keyword decides
    // which of the host's sources an update asks.
    void open(std::optional<ListRows> measurement, std::optional<ListRows> icc,
              const std::string& keyword) {
        // A second call in the same test destroys the previous dialog, so no page, selection or
        // list is carried over.
        dialog = std::make_unique<Dialog>();
        dialog->initializeWindow(std::move(measurement), std::move(icc), keyword, bundle.get());
        // A failure here leaves only this helper, so the load error is the message to look at
        // first when later lines fail too.
        ASSERT_NE(dialog->window(), nullptr) << dialog->loadError();
    }

    // Plays the script against the open dialog and returns the dialog's answer: 1 after a
    // confirmed choice, 0 after cancel. The script is installed first because runModal() does not
    // return until the dialog has ended.
    kit::NSInteger run(kit::ModalActionScript& user) {
        user.install();
        kit::NSInteger result = dialog->runModal(&pane);
        // This check does not stop the helper, so the script is uninstalled even when a step
        // failed.
        EXPECT_TRUE(user.finished()) << user.failure().value_or("");
        user.uninstall();
        return result;
    }

    // Read through the table's data source, so the tests compare what a user would see and not the
    // list the dialog was given.
    std::vector<std::string> measurementNames() {
        return shownColumn(dialog->measurementTableView(), "name");
    }
    std::vector<std::string> iccNames() { return shownColumn(dialog->iccTableView(), "name"); }

    // Declared before the dialog, so it is destroyed after it; each run hands the dialog a pointer
    // to this pane.
    ColorOptionsPaneController pane;
    std::unique_ptr<Dialog> dialog;
};

// Opening must show the given lists and the first page without asking the host for anything; the
// script only looks and then cancels.
TEST_F(SelectProfileWindowTest, OpensOnTheMeasurementPageWithItsTextsAndTheSetUpLists) {
    open(ListRows{row("Built-in")}, ListRows{}, "CmykImageProfileName");
    // The tab view draws no tabs of its own; the two page buttons take their place, which is why
    // their states are checked along with the page.
    EXPECT_EQ(dialog->tabView()->tabViewType(), kit::NSNoTabsNoBorder);

    kit::ModalActionScript user;
    user.perform(dialogWindow(), "a fresh dialog",
                 [&](kit::NSWindow&) {
                     // These checks run inside the modal session, when the script reaches this
                     // step, and not at the point where the step is queued.
                     EXPECT_TRUE(dialog->isMeasurementPageShown());
                     EXPECT_EQ(dialog->measurementButton()->state(), kit::NSControlStateValueOn);
                     EXPECT_EQ(dialog->iccButton()->state(), kit::NSControlStateValueOff);
                     EXPECT_EQ(measurementNames(), std::vector<std::string>{"Built-in"});
                     EXPECT_TRUE(iccNames().empty());
                     // The expected titles come from the bundle's own texts, while the literal
                     // ones below rely on the fixture having chosen English.
                     EXPECT_EQ(dialog->measurementButton()->title(), text("Colorimetric"));
                     EXPECT_EQ(dialog->iccButton()->title(), text("Icc"));
                     EXPECT_EQ(dialog->okButton()->title(), "OK");
                     EXPECT_EQ(dialog->cancelButton()->title(), "Cancel");
                     EXPECT_EQ(dialog->updateButton()->title(), "Update List");
                     for (kit::NSTableView* table :
                          {dialog->measurementTableView(), dialog->iccTableView()}) {
                         EXPECT_EQ(table->tableColumnWithIdentifier("name")->title(), "Name");
                         EXPECT_EQ(table->tableColumnWithIdentifier("comment")->title(), "Comment");
                     }
                 })
        .clickButton(dialogWindow(), ControlMatcher::identifier("cancel"));
    EXPECT_EQ(run(user), 0);
    // Not even the destination was asked for, so the host is first involved when update is
    // pressed.
    EXPECT_EQ(host.destinationAddressCount, 0);
    EXPECT_TRUE(host.cmykInputListRequests.empty());
    // After a cancel with no earlier choice, the answers are still the initial ones: tab 0 and no
    // file.
    EXPECT_EQ(dialog->selectedTab(), 0);
    EXPECT_EQ(dialog->selectedFile(), std::nullopt);
}

// The update button asks the pane for the list of the page shown, by the dialog's keyword, and
// fills only that page's table.
TEST_F(SelectProfileWindowTest, UpdateFetchesThePageShownByKeyword) {
    // The expected requests are the list numbers passed to the host: 0 for the measurement page, 1
    // for the ICC page. An empty vector means that this source must not be asked.
    struct Case {
        std::string keyword;
        bool iccPage;
        std::vector<std::int32_t> cmykRequests;
        std::vector<std::int32_t> outputRequests;
    };
    // The CMYK name keyword leads to the CMYK lists, the rendering and spot color keywords to the
    // output lists. The last keyword belongs to neither source, so its update must ask for
    // nothing.
    const std::vector<Case> cases = {
        {"CmykImageProfileName", true, {1}, {}},  {"CmykImageProfileName", false, {0}, {}},
        {"RenderingProfileName", false, {}, {0}}, {"SpotColorCorrectionProfileName", true, {}, {1}},
        {"CmykImageProfileType", true, {}, {}},
    };
    host.cmykInputLists = {{0, {row("cmyk measurement")}}, {1, {row("cmyk icc")}}};
    host.outputLists = {{0, {row("output measurement")}}, {1, {row("output icc")}}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.keyword + (c.iccPage ? " icc" : " measurement"));
        // The host outlives the cases, so its request records are emptied before each one.
        host.cmykInputListRequests.clear();
        host.outputListRequests.clear();
        // A fresh dialog for each case keeps a list fetched for one keyword from passing as the
        // result of the next.
        open(std::nullopt, ListRows{}, c.keyword);

        kit::ModalActionScript user;
        if (c.iccPage) user.clickButton(dialogWindow(), ControlMatcher::identifier("icc"));
        user.clickButton(dialogWindow(), ControlMatcher::identifier("update"))
            .clickButton(dialogWindow(), ControlMatcher::identifier("cancel"));
        run(user);
        EXPECT_EQ(host.cmykInputListRequests, c.cmykRequests);
        EXPECT_EQ(host.outputListRequests, c.outputRequests);

        // Derives the row expected from the requests. For RenderingProfileName on the measurement
        // page the output request is {0}, so the row is "output measurement". For the last case
        // both vectors are empty: source becomes "output", but nothing was fetched and the
        // expected list stays empty.
        const bool fetched = !c.cmykRequests.empty() || !c.outputRequests.empty();
        const std::string source = c.cmykRequests.empty() ? "output" : "cmyk";
        std::vector<std::string> expected;
        if (fetched) expected = {source + (c.iccPage ? " icc" : " measurement")};
        EXPECT_EQ(c.iccPage ? iccNames() : measurementNames(), expected);
        // The other page keeps its set-up list.
        EXPECT_TRUE((c.iccPage ? measurementNames() : iccNames()).empty());
    }
}

// Two different reasons for an update to bring nothing are tried in one run: first the host has no
// destination, then it has one but no list. In both the built-in row must survive.
TEST_F(SelectProfileWindowTest, NoDestinationOrNoListFromTheHostKeepsWhatIsShown) {
    open(ListRows{row("Built-in")}, ListRows{}, "CmykImageProfileName");
    // Replaces the destination from the set-up; a list is available at the same time, so only the
    // missing destination can prevent the fetch.
    host.destination = std::nullopt;
    host.cmykInputLists = {{0, {row("fetched")}}};

    kit::ModalActionScript user;
    user.clickButton(dialogWindow(), ControlMatcher::identifier("update"))
        .perform(dialogWindow(), "no destination: nothing fetched",
                 [&](kit::NSWindow&) {
                     EXPECT_TRUE(host.cmykInputListRequests.empty());
                     EXPECT_EQ(measurementNames(), std::vector<std::string>{"Built-in"});
                     // Changes the host between the two updates, while the dialog is open. This
                     // works because the step's body runs only after the first update has been
                     // clicked.
                     host.destination = "192.0.2.1";
                     host.cmykInputLists.clear();
                 })
        .clickButton(dialogWindow(), ControlMatcher::identifier("update"))
        .perform(dialogWindow(), "no list: the shown list stays",
                 [&](kit::NSWindow&) {
                     // Exactly one request: the second update asked for list 0 and got nothing,
                     // while the first had stopped before asking.
                     EXPECT_EQ(host.cmykInputListRequests, std::vector<std::int32_t>{0});
                     EXPECT_EQ(measurementNames(), std::vector<std::string>{"Built-in"});
                 })
        .clickButton(dialogWindow(), ControlMatcher::identifier("cancel"));
    run(user);
}

// Follows one dialog through two runs, the first confirmed and the second cancelled, to show that
// the answers outlive a later cancel and that page, list and selection are kept between runs.
TEST_F(SelectProfileWindowTest, OKOnTheICCPageAnswersItsKindAndNameAndReopensThere) {
    // Two rows, so that choosing index 1 gives "icc B" and a dialog that just took the first row
    // would fail.
    host.outputLists = {{1, {row("icc A"), row("icc B")}}};
    open(std::nullopt, ListRows{}, "RenderingProfileName");
    EXPECT_TRUE(measurementNames().empty());

    kit::ModalActionScript first;
    first.clickButton(dialogWindow(), ControlMatcher::identifier("icc"))
        .perform(dialogWindow(), "the ICC page",
                 [&](kit::NSWindow&) {
                     EXPECT_FALSE(dialog->isMeasurementPageShown());
                     EXPECT_EQ(dialog->measurementButton()->state(), kit::NSControlStateValueOff);
                     EXPECT_EQ(dialog->iccButton()->state(), kit::NSControlStateValueOn);
                 })
        .clickButton(dialogWindow(), ControlMatcher::identifier("update"))
        .selectRow(dialogWindow(), ControlMatcher::identifier("iccTable"), 1)
        .clickButton(dialogWindow(), ControlMatcher::identifier("ok"));
    EXPECT_EQ(run(first), 1);
    // The tab is the kind of the choice, 1 for ICC, and has to be read together with the file
    // name.
    EXPECT_EQ(dialog->selectedTab(), 1);
    EXPECT_EQ(dialog->selectedFile(), "icc B");
    EXPECT_FALSE(dialog->window()->isVisible());

    // A later cancel changes neither answer; the dialog reopens where it was left.
    kit::ModalActionScript second;
    // The same dialog is run again without a new open(), which would have thrown away the state
    // under test.
    second
        .perform(dialogWindow(), "reopened on the ICC page",
                 [&](kit::NSWindow&) {
                     EXPECT_FALSE(dialog->isMeasurementPageShown());
                     EXPECT_EQ(dialog->iccButton()->state(), kit::NSControlStateValueOn);
                     // The selection is still on the second row, because the table was not
                     // reloaded by an update in between.
                     EXPECT_EQ(dialog->iccTableView()->selectedRow(), 1);
                 })
        .clickButton(dialogWindow(), ControlMatcher::identifier("measurement"))
        .clickButton(dialogWindow(), ControlMatcher::identifier("cancel"));
    EXPECT_EQ(run(second), 0);
    // The second run left the measurement page showing before it cancelled, yet the answer stays
    // 1: it changes on OK, not when the page is switched.
    EXPECT_EQ(dialog->selectedTab(), 1);
    EXPECT_EQ(dialog->selectedFile(), "icc B");
    // Switching pages neither fetched nor cleared a list.
    EXPECT_EQ(host.outputListRequests, std::vector<std::int32_t>{1});
    EXPECT_EQ(iccNames(), (std::vector<std::string>{"icc A", "icc B"}));
}

// OK looks only at the table of the page shown. Without a row there it raises an alert and the
// session goes on; back on the measurement page, the row selected earlier is still selected and OK
// succeeds.
TEST_F(SelectProfileWindowTest, OKWithoutASelectionOnThePageShownAlertsAndStaysOpen) {
    open(ListRows{row("m")}, ListRows{row("i")}, "CmykImageProfileName");
    kit::ModalActionScript user;
    // A row selected on the measurement page does not count once the ICC page is shown.
    user.selectRow(dialogWindow(), ControlMatcher::identifier("measurementTable"), 0)
        .clickButton(dialogWindow(), ControlMatcher::identifier("icc"))
        .clickButton(dialogWindow(), ControlMatcher::identifier("ok"))
        .answerAlert(text("LABEL_OK"), text("FILE_NON_SELECT_MSG"))
        .perform(dialogWindow(), "still open",
                 [&](kit::NSWindow& window) { EXPECT_TRUE(window.isVisible()); })
        .clickButton(dialogWindow(), ControlMatcher::identifier("measurement"))
        .clickButton(dialogWindow(), ControlMatcher::identifier("ok"));
    // The run ends with 1 from the second OK; the refused first one neither closed the dialog nor
    // settled an answer.
    EXPECT_EQ(run(user), 1);
    EXPECT_EQ(dialog->selectedTab(), 0);
    EXPECT_EQ(dialog->selectedFile(), "m");
}

// A clicked fake tab button always shows as on, even when its page is already shown.
TEST_F(SelectProfileWindowTest, ClickingTheShownPagesButtonKeepsItOn) {
    open(ListRows{}, ListRows{}, "CmykImageProfileName");
    // Builds a check to be queued as a step. The inner function copies the three expected values,
    // since the parameters are gone by the time the script calls it.
    auto states = [&](kit::NSInteger measurement, kit::NSInteger icc, bool measurementShown) {
        return [=, this](kit::NSWindow&) {
            EXPECT_EQ(dialog->measurementButton()->state(), measurement);
            EXPECT_EQ(dialog->iccButton()->state(), icc);
            EXPECT_EQ(dialog->isMeasurementPageShown(), measurementShown);
        };
    };
    kit::ModalActionScript user;
    // Each button is clicked while its page is already showing: measurement right after opening,
    // ICC by its second click. A button that simply toggled would end up off.
    user.clickButton(dialogWindow(), ControlMatcher::identifier("measurement"))
        .perform(dialogWindow(), "measurement again", states(1, 0, true))
        .clickButton(dialogWindow(), ControlMatcher::identifier("icc"))
        .clickButton(dialogWindow(), ControlMatcher::identifier("icc"))
        .perform(dialogWindow(), "ICC twice", states(0, 1, false))
        .clickButton(dialogWindow(), ControlMatcher::identifier("cancel"));
    run(user);
}

// Rows from the host may have fewer positions than the table has columns; missing ones must read
// as empty text.
TEST_F(SelectProfileWindowTest, ShortRowsAndNoListsShowWithoutFailing) {
    // Both lists are absent here, and the tables must answer zero rows before any update.
    open(std::nullopt, std::nullopt, "SpotColorCorrectionProfileName");
    EXPECT_EQ(dialog->measurementTableView()->numberOfRows(), 0);
    EXPECT_EQ(dialog->iccTableView()->numberOfRows(), 0);

    // Three rows with zero, one and three positions, to cover each way a column can be missing.
    host.outputLists = {{1, {{}, {"name only"}, {"n", "c", "t"}}}};
    kit::ModalActionScript user;
    user.clickButton(dialogWindow(), ControlMatcher::identifier("icc"))
        .clickButton(dialogWindow(), ControlMatcher::identifier("update"))
        .perform(
            dialogWindow(), "short rows",
            [&](kit::NSWindow&) {
                // Name, comment and time are positions 0, 1 and 2 of a row. The row {"name only"}
                // therefore shows its name and two empty texts, and the row without positions
                // shows three.
                kit::NSTableView* table = dialog->iccTableView();
                EXPECT_EQ(shownColumn(table, "name"),
                          (std::vector<std::string>{"", "name only", "n"}));
                EXPECT_EQ(shownColumn(table, "comment"), (std::vector<std::string>{"", "", "c"}));
                EXPECT_EQ(shownColumn(table, "time"), (std::vector<std::string>{"", "", "t"}));
                // A column the data source does not know gives this fixed text for every row,
                // whatever the row's length; it is not treated as a missing position.
                EXPECT_EQ(shownColumn(table, "other"),
                          (std::vector<std::string>{"T.B.D", "T.B.D", "T.B.D"}));
            })
        .selectRow(dialogWindow(), ControlMatcher::identifier("iccTable"), 0)
        .clickButton(dialogWindow(), ControlMatcher::identifier("ok"));
    // OK is accepted because a row is selected, even though that row is empty.
    EXPECT_EQ(run(user), 1);
    // The chosen row has no name to answer.
    EXPECT_EQ(dialog->selectedTab(), 1);
    // The table shows an empty name for this row, but the answer is no value at all, so a caller
    // can tell it from a real name.
    EXPECT_EQ(dialog->selectedFile(), std::nullopt);
}

}  // namespace
}  // namespace select_test

namespace select_test {
namespace {

// Each shipped nib connects every outlet and action its owner declares.
TEST_F(SelectFixture, TheShippedNibsConnectEverythingTheirOwnersDeclare) {
    // Takes ownership of the owner so that it can destroy it itself before the load result goes
    // out of scope. A failed load leaves only this function, so the other nib is still checked.
    auto check = [&](const std::string& nib, std::unique_ptr<kit::NSWindowController> owner) {
        SCOPED_TRACE(nib);
        kit::NibLoadResult result = kit::loadNibNamed(*bundle, nib, owner.get());
        ASSERT_TRUE(result.ok()) << result.error();
        const kit::NibConnections& table = owner->nibConnections();
        const std::vector<std::string> outlets = table.outletNames();
        const std::vector<std::string> actions = table.actionNames();
        // Comparing whole sets works in both directions: a declared outlet that the nib leaves
        // unconnected fails, and so does a connected one that is not declared. Order does not
        // matter.
        EXPECT_EQ(std::set<std::string>(outlets.begin(), outlets.end()), result.connectedOutlets());
        EXPECT_EQ(std::set<std::string>(actions.begin(), actions.end()), result.connectedActions());
        // The owner goes first: its table views still hold it as their data source.
        owner.reset();
    };
    check("SelectWindow",
          std::make_unique<ComNORVESTAX4MORAV1ProductionPress_Plugin::SelectWindowController>());
    check("SelectProfileWindow", std::make_unique<Dialog>());
}

}  // namespace
}  // namespace select_test
