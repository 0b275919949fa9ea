// The built-in device-link and CMYK input lists, as the first click on their buttons shows them.
// The expected names are written out here, not taken from the program's table.

#include <gtest/gtest.h>

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "kit/appkit/NSTableView.h"
#include "kit/appkit/NSWindow.h"
#include "kit/scripting/ModalActionScript.h"
#include "plugin/dialogs/SelectProfileWindowController.h"
#include "plugin/dialogs/SelectWindowController.h"
#include "plugin/pane/ColorOptionsPaneController.h"
#include "tests/plugin/dialogs_select/SelectFixture.h"

namespace select_test {
namespace {

using ComNORVESTAX4MORAV1ProductionPress_Plugin::ColorOptionsPaneController;
using kit::ControlMatcher;
using kit::WindowMatcher;

// Compares the rows that the profile selection windows show before any fetch with the name lists
// below. The host's pod answer selects one of two variants, and a pane initialised with that host
// hands out the windows whose tables are read column by column. The first test goes through the
// possible answers with a fresh pane each time; the second opens the CMYK input dialog through its
// button and follows a chosen row into the host's options. Lists are compared as whole vectors, so
// order and row count matter as much as spelling.
const std::vector<std::string> kDeviceLinkDOM = {
    "DIC標準色_Coated",
    "GRACol2006_Coated",
    "ISO Coated v2_Coated",
    "JC2001(アート紙)_Coated",
    "JC2001(アート紙)_Uncoated",
    "JC2001(コート紙)_Coated",
    "JC2001(コート紙)_Uncoated",
    "JC2001(マット紙)_Coated",
    "JC2001(マット紙)_Uncoated",
    "JC2001(上質紙)_Coated",
    "JC2001(上質紙)_Uncoated",
    "JC2002(新聞)_Uncoated",
    "JC2003(輪転)_Coated",
    "JC2011(コート紙)_Coated",
    "JC2011(コート紙)_Film(ホワイト最前面)",
    "JC2011(コート紙)_Film(ホワイト最背面)",
    "JC2011(コート紙)_Uncoated",
    "JMPAカラー2018_Coated",
    "JMPAカラー2018_Uncoated",
    "SWOP2006 Grade3_Coated",
};

// Not a translation of the list above: it has 14 entries against 20, in an order of its own that
// is not alphabetical, with Uncoated ahead of Coated for GRACol2006. Sorting either list would
// break the comparison.
const std::vector<std::string> kDeviceLinkOther = {
    "GRACol2006_Uncoated",
    "GRACol2006_Coated",
    "GRACol2006_Matte Coated",
    "ISO Coated v2_Uncoated",
    "ISO Coated v2_Coated",
    "ISO Coated v2_Matte Coated",
    "ISO Coated v2_Film(Bottom Layer White)",
    "ISO Coated v2_Film(Top Layer White)",
    "SWOP2006 Grade3_Uncoated",
    "SWOP2006 Grade3_Coated",
    "SWOP2006 Grade3_Matte Coated",
    "FOGRA51_Uncoated",
    "FOGRA51_Matte Coated",
    "FOGRA51_Coated",
};

// Positions count here: the choosing test selects row 15, counted from zero, so inserting a name
// before it changes the expected profile.
const std::vector<std::string> kCMYKInputDOM = {
    "FOGRA47L",
    "FOGRA51L",
    "GRACoL2006",
    "ISO Coated v2",
    "JapanColor2001(アート紙)",
    "JapanColor2001(コート紙)",
    "JapanColor2001(マット紙)",
    "JapanColor2001(上質紙)",
    "JapanColor2002(新聞)",
    "JapanColor2003(輪転)",
    "JapanColor2007(アート紙)",
    "JapanColor2007(コート紙)",
    "JapanColor2007(マット紙)",
    "JapanColor2007(上質紙)",
    "JapanColor2011",
    "雑誌広告基準カラーV3(2011)",
    "SWOP2006 Grade3",
    "GRACoL2013 CRPC6",
    "SWOP2013C3 CRPC5",
};

// Has the same 19 positions as the DOM list. Eight names are identical and eleven are in English
// instead of Japanese, so a mix-up of variants shows only in those rows.
const std::vector<std::string> kCMYKInputOther = {
    "FOGRA47L",
    "FOGRA51L",
    "GRACoL2006",
    "ISO Coated v2",
    "JapanColor2001 Art",
    "JapanColor2001 Coated",
    "JapanColor2001 Matte",
    "JapanColor2001 Uncoated",
    "JapanColor2002 Newspaper",
    "JapanColor2003 Web",
    "JapanColor2007 Art",
    "JapanColor2007 Coated",
    "JapanColor2007 Matte",
    "JapanColor2007 Uncoated",
    "JapanColor2011",
    "JMPA Color v3(2011)",
    "SWOP2006 Grade3",
    "GRACoL2013 CRPC6",
    "SWOP2013C3 CRPC5",
};

// Adds an initialised pane to the select fixture, along with a row check shared by both tests.
class BuiltInListsTest : public SelectFixture {
  protected:
    void SetUp() override {
        SelectFixture::SetUp();
        // Runs after the base SetUp, because the pane is given the fixture's bundle and host.
        pane.initializePanel(bundle.get(), &host);
    }

    // Every row as a built-in row: its name, the same name as comment, the fixed time stamp.
    static void expectBuiltInRows(kit::NSTableView* table, const std::vector<std::string>& names) {
        // Vector equality covers the number of rows too, so a missing or extra row fails here and
        // not just a wrong name.
        EXPECT_EQ(shownColumn(table, "name"), names);
        EXPECT_EQ(shownColumn(table, "comment"), names);
        // Builds one copy of the stamp per expected name, so each row must carry it.
        EXPECT_EQ(shownColumn(table, "time"),
                  std::vector<std::string>(names.size(), "2013/12/24 0:00:00"));
    }

    ColorOptionsPaneController pane;
};

TEST_F(BuiltInListsTest, TheIsPODAnswerChoosesTheVariant) {
    struct Case {
        // An empty optional means the host gives no answer, which selects the same lists as an
        // unknown one.
        std::optional<std::string> pod;
        const std::vector<std::string>* deviceLink;
        const std::vector<std::string>* cmykInput;
    };
    // Only the exact text "DOM" selects the first variant. Lower case and a trailing space both
    // fall through to the other lists, so the answer is neither trimmed nor case-folded.
    const std::vector<Case> cases = {
        {"DOM", &kDeviceLinkDOM, &kCMYKInputDOM},
        {std::nullopt, &kDeviceLinkOther, &kCMYKInputOther},
        {"dom", &kDeviceLinkOther, &kCMYKInputOther},
        {"DOM ", &kDeviceLinkOther, &kCMYKInputOther},
        {"EXP", &kDeviceLinkOther, &kCMYKInputOther},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.pod.value_or("(nothing)"));
        host.pod = c.pod;
        // A new pane for each case, initialised after host.pod is set, keeps windows and lists
        // built for an earlier answer out of this one.
        ColorOptionsPaneController fresh;
        fresh.initializePanel(bundle.get(), &host);
        expectBuiltInRows(fresh.deviceLinkWindow()->tableView(), *c.deviceLink);
        auto* cmyk = fresh.cmykInputWindow();
        expectBuiltInRows(cmyk->measurementTableView(), *c.cmykInput);
        // The built-in names belong to the measurement page alone; the ICC page starts without
        // rows.
        EXPECT_EQ(cmyk->iccTableView()->numberOfRows(), 0);
    }
}

// The first click on the CMYK input button shows the built-in list on the measurement page
// before anything is fetched, and the ICC page empty; its rows can be chosen as they are.
TEST_F(BuiltInListsTest, TheFirstCMYKInputClickShowsTheBuiltInListAndItsRowsCanBeChosen) {
    // Set after SetUp has already initialised the pane, but before the click that first opens the
    // dialog.
    host.pod = "DOM";
    kit::ModalActionScript user;
    const WindowMatcher window = WindowMatcher::named("SelectProfileWindow");
    // The tables are checked inside the modal run, before the script selects anything, so this is
    // the state the user first sees.
    user.perform(window, "the built-in list",
                 [&](kit::NSWindow&) {
                     auto* dialog = pane.cmykInputWindow();
                     expectBuiltInRows(dialog->measurementTableView(), kCMYKInputDOM);
                     EXPECT_EQ(dialog->iccTableView()->numberOfRows(), 0);
                 })
        .selectRow(window, ControlMatcher::identifier("measurementTable"), 15)
        .clickButton(window, ControlMatcher::identifier("ok"));
    // The click below opens the dialog modally, so the script has to be waiting. Row 15 counts
    // from zero and is the sixteenth name in kCMYKInputDOM, the magazine advertising standard
    // expected further down.
    user.install();
    // Calls the button handler directly; the notification's name tells it which button was
    // pressed.
    pane.clickedProfileSelectionButton(
        kit::NSNotification("CmykImageProfileName_Button", nullptr, std::nullopt));
    EXPECT_TRUE(user.finished()) << user.failure().value_or("");
    // Checks order as well as content: the type is set before the name, and no other option is
    // touched.
    EXPECT_EQ(host.keysSet(),
              (std::vector<std::string>{"CmykImageProfileType", "CmykImageProfileName"}));
    // The type follows from the page on which the row was chosen, here the measurement table.
    EXPECT_EQ(host.values["CmykImageProfileType"], "Measurement");
    EXPECT_EQ(host.values["CmykImageProfileName"], "雑誌広告基準カラーV3(2011)");
    // Still empty after OK, so neither opening the dialog nor choosing a built-in row asks the
    // host for its list.
    EXPECT_TRUE(host.cmykInputListRequests.empty());
}

}  // namespace
}  // namespace select_test
