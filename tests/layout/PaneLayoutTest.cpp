// The pane and every dialog it opens, in English and in Japanese, as the host shows them: no
// two controls over each other, nothing cut off by its window or its superview, every text in
// the room it needs. The pane is opened through the host's print panel on the sample press;
// the dialogs are opened as a person opens them, and the scripted user looks at each window
// while it is up.

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "host/PPSPUIControl.h"
#include "host/PrintPanel.h"
#include "host/SliderControl.h"
#include "hostprogram/SamplePress.h"
#include "kit/appkit/NSButton.h"
#include "kit/appkit/NSStringDrawing.h"
#include "kit/appkit/NSTabView.h"
#include "kit/appkit/NSTabViewItem.h"
#include "kit/appkit/NSTableView.h"
#include "kit/appkit/NSTextField.h"
#include "kit/appkit/NSWindow.h"
#include "kit/foundation/NSUserDefaults.h"
#include "kit/scripting/ModalActionScript.h"
#include "plugin/pane/BuiltInProfileLists.h"
#include "tests/plugin/pane/PaneTestSupport.h"
#include "tests/support/LayoutCheck.h"

namespace layout_test {
namespace {

using ComNORVESTAX4MORAV1ProductionPress_Plugin::PPSPUIControl;
using kit::AlertAnswer;
using kit::ControlMatcher;
using kit::WindowMatcher;

// A spot colour whose name the selection dialog refuses, so that its alert can be seen.
const char* const kUnselectableSpot = "House, unnamed";

// The user's language, and the press's answer to isPOD, which picks the built-in profile lists
// (the domestic lists hold other names).
struct Setting {
    // Stored as the only entry of AppleLanguages before the panel is opened.
    const char* language;
    const char* isPOD;
};

// Runs each test once for every Setting against a freshly opened panel. A test queues steps with
// look() and the script's own calls, then play() opens the first window and blocks while they are
// carried out. Layout findings gather in `problems` and are judged at the end, so one run reports
// them together instead of stopping at the first.
class PaneLayout : public pane_test::CleanProcessState,
                   public ::testing::WithParamInterface<Setting> {
  protected:
    void SetUp() override {
        CleanProcessState::SetUp();
        // Set before the panel opens, so that the pane is built with its texts in this language.
        kit::NSUserDefaults::standardUserDefaults().setObject(kit::NSArray{GetParam().language},
                                                              "AppleLanguages");
        host::PrinterDescription press = host::samplePress();
        press.isPOD = GetParam().isPOD;
        // Added to the printer's own colours so that the spot selection test can find a row with
        // this name once the list is updated.
        press.spotColors->push_back(
            {"999", "USER", kUnselectableSpot, "50", "0", "0", "0", "0", "0", "50"});
        // The press is moved into the panel, so every change to it has to be made above.
        auto opened = host::PrintPanel::open(pane_test::bundlePath(), std::move(press));
        // A fatal failure here keeps the test body from running, so the tests can rely on `panel`
        // and `user`. TearDown still runs, and resetting an empty pointer does nothing.
        ASSERT_NE(opened.panel, nullptr) << opened.error;
        panel = std::move(opened.panel);
        user = std::make_unique<kit::ModalActionScript>();
        // Installed while it is still empty: the tests add their steps later, and may do so
        // several times, with one play() after each batch.
        user->install();
    }
    void TearDown() override {
        // Taken down in the reverse order of SetUp: the script first, then the panel with its
        // windows, and the process state last.
        user.reset();
        panel.reset();
        CleanProcessState::TearDown();
    }

    std::string text(const std::string& key) const {
        // Looks a text up in the pane's bundle, so a test can compare labels in whichever language
        // the setting chose.
        return panel->bundle()->localizedStringForKey(key, "", "");
    }
    PPSPUIControl* control(const std::string& keyword) const {
        PPSPUIControl* c = panel->controlForKeyword(keyword);
        // ASSERT_ cannot be used in a function that returns a value, so an unknown keyword is
        // recorded by name and null goes back to the caller.
        EXPECT_NE(c, nullptr) << keyword;
        return c;
    }

    // A step that looks at the window it expects.
    kit::ModalActionScript& look(WindowMatcher window, const std::string& what) {
        // Only queues the step. The lambda runs later, inside play(), so it keeps its own copy of
        // `what`, and `this` has to be alive until then. The script is returned so that further
        // steps can be chained on.
        return user->perform(std::move(window), "look at " + what, [this, what](kit::NSWindow& w) {
            for (const std::string& p : layout_check::layoutProblems(w)) {
                problems.push_back(what + ": " + p);
            }
        });
    }
    // Plays what was scripted: the action opens the first window.
    void play(const std::function<void()>& open) {
        // The dialogs are modal, so this returns once the last of them has closed. A script with
        // steps left at that point means that a window closed too early or never opened, which no
        // step could have noticed by itself.
        open();
        EXPECT_TRUE(user->finished()) << user->failure().value_or("") << "\n"
                                      << user->remainingSteps() << " steps left";
    }

    // Collects the outermost visible tab views. The search stops at each one it finds, so tab
    // views nested in its pages are left to a caller that visits those pages, and a hidden view
    // hides whatever is below it.
    static void collectTabViews(kit::NSView& view, std::vector<kit::NSTabView*>& out) {
        if (view.isHidden()) return;
        if (auto* tabs = dynamic_cast<kit::NSTabView*>(&view)) {
            out.push_back(tabs);
            return;
        }
        for (kit::NSView* sub : view.subviews()) collectTabViews(*sub, out);
    }

    std::unique_ptr<host::PrintPanel> panel;
    std::unique_ptr<kit::ModalActionScript> user;
    // Each entry begins with the name of the place it was found in, as one list covers several
    // windows or pages.
    std::vector<std::string> problems;
};

TEST_P(PaneLayout, EveryPageOfThePaneAndTheHostsPane) {
    kit::NSView* pane = panel->paneView();
    ASSERT_NE(pane, nullptr);
    problems = layout_check::layoutProblemsOnEveryPage(*pane, "pane");
    // The host's own panes are not pages of the plug-in's pane, so the check above does not reach
    // them.
    for (const host::HostPane& hostPane : panel->hostPanes()) {
        for (const std::string& p : layout_check::layoutProblems(*hostPane.view, hostPane.name)) {
            problems.push_back(p);
        }
    }
    EXPECT_TRUE(problems.empty()) << layout_check::describe(problems);
}

// A chosen file's name may be longer than its row has room for: the longest name of the
// built-in profile lists, a long name from a printer's list, a long plate string. Each still
// reads whole (shortened with an ellipsis, the whole text as the field's tool tip); a name that
// fits shows as it is, with the control's own tool tip.
TEST_P(PaneLayout, LongNamesInTheValueFieldsReadWhole) {
    // The setting decides which built-in lists are measured, so the longest name may differ
    // between the EXP and DOM runs.
    const bool dom = ComNORVESTAX4MORAV1ProductionPress_Plugin::isDOMVariant(GetParam().isPOD);
    const kit::NSFont font = kit::NSFont::systemFontOfSize(0);
    std::string longest;
    for (const auto& rows :
         {ComNORVESTAX4MORAV1ProductionPress_Plugin::builtInDeviceLinkList(dom),
          ComNORVESTAX4MORAV1ProductionPress_Plugin::builtInCMYKInputList(dom)}) {
        for (const auto& row : rows) {
            // Compared by drawn width, not by number of characters, since width is what a field
            // runs out of. The search starts from the empty string, and on a tie the earlier name
            // stays.
            if (kit::NSStringDrawing::sizeWithFont(row.at(0), font).width >
                kit::NSStringDrawing::sizeWithFont(longest, font).width) {
                longest = row.at(0);
            }
        }
    }
    // Controls whose value is a name or a plate string, on several pages of the pane.
    const char* keywords[] = {"CmykDeviceLinkProfile",    "CmykImageProfileName",
                              "RgbImageCcModeCustomName", "ImageUserAdjustName",
                              "ImageTonerCurveName",      "TextUserAdjustName",
                              "TextTonerCurveName",       "SpotColorCorrectionProfileName",
                              "RenderingProfileName",     "TwoColorPressSimulationSpotSpotName"};
    const std::string names[] = {longest, "Customer Coated, press 3, calibrated 2026-12-01.icc",
                                 "DIC 101=TOYO 0101,DIC 102==C0.00M50.00Y100.00K0.00,DIC 103"};
    // The value field of a control: its one text that is not its label.
    auto valueField = [](PPSPUIControl& c, const std::string& value) -> kit::NSTextField* {
        for (kit::NSView* part : c.subviews()) {
            auto* f = dynamic_cast<kit::NSTextField*>(part);
            // A text at the left edge is passed over even if it reads the same. The comparison is
            // with the whole name, so a field that shows a shortened text must still hold the full
            // one as its value.
            if (f != nullptr && f->stringValue() == value && f->frame().origin.x > 0) return f;
        }
        return nullptr;
    };
    for (const std::string& name : names) {
        // All controls get the name before the pages are checked, so each page is seen with its
        // fields at their fullest.
        for (const char* keyword : keywords) control(keyword)->setStringValue(name);
        const std::vector<std::string> found =
            layout_check::layoutProblemsOnEveryPage(*panel->paneView(), "pane");
        // Appended, so that findings for an earlier name are not lost.
        problems.insert(problems.end(), found.begin(), found.end());
        for (const char* keyword : keywords) {
            kit::NSTextField* field = valueField(*control(keyword), name);
            ASSERT_NE(field, nullptr) << keyword;
            EXPECT_EQ(field->toolTip(), name) << keyword;
        }
    }
    EXPECT_TRUE(problems.empty()) << "longest built-in name: " << longest << "\n"
                                  << layout_check::describe(problems);
    // This control still carries the last long name. A name that fits must therefore also take the
    // long tool tip away again and bring back the control's own.
    control("CmykImageProfileName")->setStringValue("ISO Coated v2");
    kit::NSTextField* shortName = valueField(*control("CmykImageProfileName"), "ISO Coated v2");
    ASSERT_NE(shortName, nullptr);
    EXPECT_EQ(shortName->toolTip(), control("CmykImageProfileName")->toolTip());
}

// A slider's end labels stand right under its two ends; a page without a slider shows none.
TEST_P(PaneLayout, SliderEndLabelsStandAtTheEndsOfASlider) {
    kit::NSView* pane = panel->paneView();
    ASSERT_NE(pane, nullptr);
    // End labels are recognised by their localized text, and the list they are in tells which end
    // of the slider they belong to.
    std::vector<std::string> lowEnds, highEnds;
    for (const char* key : {"LabelSliderWeak", "LabelSliderDark", "LabelSliderLow"}) {
        lowEnds.push_back(text(key));
    }
    for (const char* key : {"LabelSliderStrong", "LabelSliderBright", "LabelSliderHigh"}) {
        highEnds.push_back(text(key));
    }
    auto isIn = [](const std::vector<std::string>& list, const std::string& s) {
        return std::find(list.begin(), list.end(), s) != list.end();
    };
    // The frame of a view in the pane's coordinates.
    auto inPane = [pane](const kit::NSView& v) {
        kit::NSRect r = v.frame();
        // Adds the origins of the views in between, without the pane's own. A label at x 10 in a
        // box at x 20 on a page at x 5 ends up at 35. Only frame origins are summed, so this holds
        // as long as no view on the way shifts or flips its coordinates.
        for (const kit::NSView* s = v.superview(); s != nullptr && s != pane; s = s->superview()) {
            r.origin.x += s->frame().origin.x;
            r.origin.y += s->frame().origin.y;
        }
        return r;
    };
    int pages = 0;
    // A std::function and not a plain lambda, because it calls itself for each tab page. A view
    // that contains a tab view only leads on to its pages; one without is a page and gets checked.
    std::function<void(kit::NSView&, const std::string&)> walk = [&](kit::NSView& root,
                                                                     const std::string& where) {
        std::vector<kit::NSTabView*> tabViews;
        collectTabViews(root, tabViews);
        if (!tabViews.empty()) {
            // Only the first tab view is followed, so one level is expected to hold no more than
            // one.
            kit::NSTabView* tabs = tabViews.front();
            // Remembered so that the walk leaves the pane on the page it started from, at each
            // level of nesting.
            const kit::NSInteger before = tabs->indexOfSelectedTabViewItem();
            for (kit::NSInteger i = 0; i < tabs->numberOfTabViewItems(); ++i) {
                // The page is selected before it is walked: as in AppKit, its view joins the tab
                // view only then, and inPane needs an unbroken chain of superviews up to the pane.
                tabs->selectTabViewItemAtIndex(i);
                walk(*tabs->tabViewItemAtIndex(i)->view(),
                     where + " / " + tabs->tabViewItemAtIndex(i)->label());
            }
            tabs->selectTabViewItemAtIndex(before);
            return;
        }
        ++pages;
        std::vector<kit::NSRect> sliders;
        std::vector<std::pair<kit::NSTextField*, bool>> labels;  // the label, a high end
        std::vector<kit::NSView*> stack{&root};
        while (!stack.empty()) {
            kit::NSView* v = stack.back();
            stack.pop_back();
            // Skips the whole branch, as its subviews are not pushed either.
            if (v->isHidden()) continue;
            if (dynamic_cast<host::SliderControl*>(v) != nullptr) sliders.push_back(inPane(*v));
            // Editable fields are left out: a value could happen to read like an end label.
            if (auto* f = dynamic_cast<kit::NSTextField*>(v); f != nullptr && !f->isEditable()) {
                if (isIn(lowEnds, f->stringValue())) labels.push_back({f, false});
                if (isIn(highEnds, f->stringValue())) labels.push_back({f, true});
            }
            for (kit::NSView* sub : v->subviews()) stack.push_back(sub);
        }
        for (const auto& [label, high] : labels) {
            const kit::NSRect l = inPane(*label);
            bool atAnEnd = false;
            for (const kit::NSRect& s : sliders) {
                // The y axis points up, so the label's top edge is compared with the slider's
                // bottom edge. It may overlap by 1 and hang at most 8 below. For a slider at y 100
                // the top has to lie between 92 and 101: a label at y 84 with height 14 reaches 98
                // and passes, one reaching only 90 does not.
                const bool below = l.origin.y + l.size.height <= s.origin.y + 1 &&
                                   l.origin.y + l.size.height >= s.origin.y - 8;
                // A high label is measured by its right edge, a low one by its left, each within
                // 2. For a slider from x 40 to 140, a low label has to start between 38 and 42 and
                // a high one has to end between 138 and 142, however wide its text is.
                const bool aligned = high ? std::abs(kit::NSMaxX(l) - kit::NSMaxX(s)) <= 2
                                          : std::abs(l.origin.x - s.origin.x) <= 2;
                // One matching slider is enough, since a page may have several.
                atAnEnd = atAnEnd || (below && aligned);
            }
            EXPECT_TRUE(atAnEnd) << where << ": the end label \"" << label->stringValue()
                                 << "\" stands at no end of a slider ("
                                 << (sliders.empty() ? "the page has none" : "none is near") << ")";
        }
    };
    walk(*pane, "pane");
    // Guards against an empty pass: had the walk found no pages, no label would have been checked
    // and nothing would have failed.
    EXPECT_GE(pages, 7);
}

TEST_P(PaneLayout, TheCmykConversionDialog) {
    // The steps have to be queued before the button is clicked, because the click does not return
    // while the dialog is open.
    look(WindowMatcher::named("CMYKWindow"), "CMYK conversion")
        .clickButton(WindowMatcher::named("CMYKWindow"), ControlMatcher::identifier("cancel"));
    auto* edit =
        dynamic_cast<kit::NSButton*>(panel->paneView()->viewWithIdentifier("cmykEditButton"));
    ASSERT_NE(edit, nullptr);
    // The lambda returns nothing, so ASSERT_ may be used in it; a click that was not accepted
    // fails here and not just through unplayed steps.
    play([&] { ASSERT_TRUE(edit->performClick()); });
    EXPECT_TRUE(problems.empty()) << layout_check::describe(problems);
}

TEST_P(PaneLayout, TheListSelectionDialogsAndTheirAlert) {
    const char* keywords[] = {"CmykDeviceLinkProfile", "RgbImageCcModeCustomName",
                              "ImageUserAdjustName",   "ImageTonerCurveName",
                              "TextUserAdjustName",    "TextTonerCurveName"};
    const WindowMatcher dialog = WindowMatcher::named("SelectWindow");
    for (const char* keyword : keywords) {
        look(dialog, std::string("list for ") + keyword);
        // The alert is visited for the first list only. Comparing the pointers is enough, as
        // `keyword` is copied from this very array.
        if (keyword == keywords[0]) {
            // OK with no file chosen.
            user->perform(dialog, "choose nothing",
                          [](kit::NSWindow& w) {
                              auto* table = dynamic_cast<kit::NSTableView*>(
                                  w.contentView()->viewWithIdentifier("table"));
                              ASSERT_NE(table, nullptr);
                              // A row may already be selected when the dialog opens, so the
                              // selection is cleared to make sure that OK finds none.
                              table->deselectAll();
                          })
                .clickButton(dialog, ControlMatcher::identifier("ok"));
            look(WindowMatcher::alert(), "no file alert").answerAlert(AlertAnswer::Default);
        }
        // Comes after the alert as well: refusing OK leaves the dialog open, so it still has to be
        // cancelled.
        user->clickButton(dialog, ControlMatcher::identifier("cancel"));
        // Played within the loop, so each dialog is closed and its steps are used up before those
        // for the next keyword are queued.
        play([&] { ASSERT_TRUE(control(keyword)->pressButton()) << keyword; });
    }
    EXPECT_TRUE(problems.empty()) << layout_check::describe(problems);
}

TEST_P(PaneLayout, TheProfileSelectionDialogsOnBothPages) {
    const char* keywords[] = {"CmykImageProfileName", "SpotColorCorrectionProfileName",
                              "RenderingProfileName"};
    const WindowMatcher dialog = WindowMatcher::named("SelectProfileWindow");
    for (const char* keyword : keywords) {
        look(dialog, std::string("profiles for ") + keyword)
            .clickButton(dialog, ControlMatcher::identifier("icc"));
        // The same window after its "icc" button was clicked. It is matched by the same name, so
        // only the order of the steps tells the two states apart. The way back through
        // "measurement" is clicked too before the dialog is cancelled.
        look(dialog, std::string("ICC profiles for ") + keyword)
            .clickButton(dialog, ControlMatcher::identifier("measurement"))
            .clickButton(dialog, ControlMatcher::identifier("cancel"));
        play([&] { ASSERT_TRUE(control(keyword)->pressButton()) << keyword; });
    }
    EXPECT_TRUE(problems.empty()) << layout_check::describe(problems);
}

TEST_P(PaneLayout, TheSpotPlateEditorItsSpotSelectionAndItsAlerts) {
    // Both plate editors use this window name; which of them opens depends on the control that is
    // pressed at the end of the test.
    const WindowMatcher editor = WindowMatcher::named("ZR_CMYKPlateSubstUI");
    const WindowMatcher spots = WindowMatcher::named("SelectSpotColorWindow");
    auto id = [](const char* identifier) { return ControlMatcher::identifier(identifier); };
    // Opens the spot selection over the editor. Until it is cancelled further down, the steps are
    // meant for that window or for an alert above it.
    look(editor, "spot plate editor").clickButton(editor, id("selectButtonSrc"));
    // The printer's colours come with Update List.
    look(spots, "spot colour selection before the printer's list").clickButton(spots, id("update"));
    // Looked at a second time because the update fills the table, and the longer list has to fit
    // as well.
    look(spots, "spot colour selection")
        .perform(spots, "choose nothing",
                 [](kit::NSWindow& w) {
                     auto* table = dynamic_cast<kit::NSTableView*>(
                         w.contentView()->viewWithIdentifier("table"));
                     ASSERT_NE(table, nullptr);
                     table->deselectAll();
                 })
        .clickButton(spots, id("ok"));
    look(WindowMatcher::alert(), "no spot colour alert").answerAlert(AlertAnswer::Default);
    user->perform(spots, "choose a colour without a usable name", [](kit::NSWindow& w) {
        auto* table = dynamic_cast<kit::NSTableView*>(w.contentView()->viewWithIdentifier("table"));
        ASSERT_NE(table, nullptr);
        for (kit::NSInteger row = 0; row < table->numberOfRows(); ++row) {
            // Asks the data source for the cell in the same way the table does, so the row is
            // found by its name wherever the list puts it.
            if (table->dataSource()
                    ->tableView(table, table->tableColumnWithIdentifier("name"), row)
                    .stringValue() == kUnselectableSpot) {
                ASSERT_TRUE(table->clickRow(row));
                // Leaves the lambda with the row selected; the FAIL below is reached only if no
                // row has the name.
                return;
            }
        }
        FAIL() << "no row of " << kUnselectableSpot;
    });
    // The row is selected this time, so the alert that follows is about the name and not about a
    // missing choice.
    user->clickButton(spots, id("ok"));
    look(WindowMatcher::alert(), "unusable spot colour alert").answerAlert(AlertAnswer::Default);
    // Returns to the editor without having taken over a colour.
    user->clickButton(spots, id("cancel"));

    // Add without a source, then without a destination, then a source already in the table.
    user->typeText(editor, id("spotColorTextSrc"), "", kit::Commit::Return)
        .clickButton(editor, id("buttonAdd"));
    look(WindowMatcher::alert(), "no source alert").answerAlert(AlertAnswer::Default);
    // Now the source is filled in and the destination emptied, so Add gets past the first check
    // and stops at the second.
    user->typeText(editor, id("spotColorTextSrc"), "DIC 101", kit::Commit::Return)
        .pickItem(editor, id("colorSpaceButton"), kit::ItemMatcher::index(1))
        .typeText(editor, id("spotColorText"), "", kit::Commit::Return)
        .clickButton(editor, id("buttonAdd"));
    look(WindowMatcher::alert(), "no destination alert").answerAlert(AlertAnswer::Default);
    // With both fields filled, Add stops at the source, which the table already holds. The
    // alternate answer is used here, where the other alerts get the default one.
    user->typeText(editor, id("spotColorText"), "TOYO 0102", kit::Commit::Return)
        .clickButton(editor, id("buttonAdd"));
    look(WindowMatcher::alert(), "same source alert").answerAlert(AlertAnswer::Alternate);
    // Needs at least one row in the table. Confirming the deletion is also what makes the editor
    // count as changed for the steps below.
    user->selectRow(editor, id("tableReplace"), 0).clickButton(editor, id("buttonDel"));
    look(WindowMatcher::alert(), "delete alert").answerAlert(AlertAnswer::Default);
    // Cancel asks before it discards the change. In the process plate test nothing is changed, and
    // there the same button closes the editor without an alert.
    look(editor, "spot plate editor after a change").clickButton(editor, id("cancelButton"));
    look(WindowMatcher::alert(), "discard alert").answerAlert(AlertAnswer::Default);

    // This one press plays the whole script above, from the first look at the editor to the
    // discard alert.
    play([&] { ASSERT_TRUE(control("TwoColorPressSimulationSpotSpotName")->pressButton()); });
    EXPECT_TRUE(problems.empty()) << layout_check::describe(problems);
}

TEST_P(PaneLayout, TheProcessPlateEditor) {
    const WindowMatcher editor = WindowMatcher::named("ZR_CMYKPlateSubstUI");
    // Nothing is edited, so no step for an alert follows; if one appeared, the script would run
    // out and fail.
    look(editor, "process plate editor")
        .clickButton(editor, ControlMatcher::identifier("cancelButton"));
    play([&] { ASSERT_TRUE(control("TwoColorPressSimulationKSpotName")->pressButton()); });
    EXPECT_TRUE(problems.empty()) << layout_check::describe(problems);
}

// Both languages with both answers to isPOD: four runs of each test, as text widths depend on the
// language and the built-in names on the variant.
INSTANTIATE_TEST_SUITE_P(Settings, PaneLayout,
                         ::testing::Values(Setting{"en", "EXP"}, Setting{"ja", "EXP"},
                                           Setting{"en", "DOM"}, Setting{"ja", "DOM"}),
                         [](const ::testing::TestParamInfo<Setting>& info) {
                             // Gives names such as "ja_DOM". GoogleTest accepts only letters,
                             // digits and underscores here, and each name must be unique within
                             // the suite.
                             return std::string(info.param.language) + "_" + info.param.isPOD;
                         });

}  // namespace
}  // namespace layout_test
