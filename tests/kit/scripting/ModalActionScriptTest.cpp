/*
 * Drives nested modal runs of a small dialog and of alert panels with a scripted user, and checks
 * the return codes, the failure messages and the state left on the shared application. The usual
 * path is to queue steps on a ModalActionScript, install it, then call runModal(). From there the
 * script clicks a button, the click lands in the dialog, and the dialog either opens something
 * above itself or ends its run with a code. A click that opens a window does not return until that
 * window's run is over, so the runs nest on the call stack and exceptions travel down through
 * them. The driver has to be installed before a run starts, or the run throws.
 */
#include <gtest/gtest.h>

#include <type_traits>

#include "kit/appkit/AppKit.h"
#include "kit/foundation/Exception.h"
#include "kit/scripting/ModalActionScript.h"

using namespace kit;

namespace {

static_assert(!std::is_base_of_v<Exception, ScriptFailure>,
              "handlers that drop toolkit exceptions must not swallow a failed script");
// A run that cannot go on must also get past a handler written for the toolkit's own exceptions.
static_assert(!std::is_base_of_v<Exception, ModalRunError>);

// Shared by the dialogs of a test through windowDidBecomeMain. It outlives the fixture, so SetUp
// empties it, or titles of an earlier test in the same process would be compared too.
std::vector<std::string> g_becameMain;  // titles, in order

// A dialog built in code the way nib dialogs are: OK (tag 1) and Cancel (tag 2) end the run
// with their tag; tag 5 runs whatever `onOpen` says (a nested dialog, an alert).
class Dialog : public NSWindowController, public NSWindowDelegate {
  public:
    // The identifier is derived from the title: "A" gives "AWindow", which is what
    // WindowMatcher::named looks for in the scripts. The window and its buttons keep plain
    // pointers to this dialog as delegate and target, so the dialog has to stay where it is while
    // they can still call it.
    explicit Dialog(const std::string& title)
        : NSWindowController(std::make_unique<NSWindow>(NSMakeRect(0, 0, 300, 200))) {
        window()->setTitle(title);
        window()->setIdentifier(title + "Window");
        window()->setDelegate(this);
        for (NSInteger tag : {1, 2, 5}) {
            auto b = std::make_unique<NSButton>();
            b->setTag(tag);
            b->setTitle(tag == 1 ? "OK" : tag == 2 ? "Cancel" : "More");
            b->setTarget(this);
            b->setAction(Selector::make("clicked:", &Dialog::clicked));
            // The content view takes ownership here, so the button must be fully set up before
            // this line.
            window()->contentView()->addSubview(std::move(b));
        }
    }
    // Returns the code that clicked() hands to stopModalWithCode: 1 for OK, 2 for Cancel. A failed
    // run does not return but throws.
    NSInteger runModal() { return NSApplication::sharedApplication().runModalForWindow(window()); }
    void clicked(NSObject* sender) {
        // The three buttons share one action, so the sender has to be a control: its tag alone
        // tells them apart.
        NSInteger tag = dynamic_cast<NSControl*>(sender)->tag();
        if (tag == 5) {
            // The nested run happens inside this call. Returning afterwards without stopping
            // anything leaves this dialog's own run open for the next step, and an exception from
            // above passes straight through.
            if (onOpen) onOpen();
            return;
        }
        // As in AppKit, clearing the first responder ends any editing, so it comes before the
        // window goes away and the run is stopped.
        window()->makeFirstResponder(nullptr);
        window()->orderOut(nullptr);
        NSApplication::sharedApplication().stopModalWithCode(tag);
    }
    void windowDidBecomeMain(const NSNotification& n) override {
        // The title is recorded before the callback runs, so the callback can count this event,
        // and the title stays on record even when the callback throws.
        g_becameMain.push_back(static_cast<const NSWindow*>(n.object())->title());
        if (onBecomingMain) onBecomingMain();
    }
    // The constructor wires the buttons in code, so nothing has to be added to the base
    // controller's connections.
    const NibConnections& nibConnections() const override {
        return NSWindowController::windowControllerConnections();
    }
    // Left empty, a click on button 5 does nothing and the dialog stays open.
    std::function<void()> onOpen;
    // Called after the title was recorded; it may throw, which is how a failing delegate is
    // played.
    std::function<void()> onBecomingMain;
};

class ModalActionScriptTest : public ::testing::Test {
  protected:
    void SetUp() override { g_becameMain.clear(); }
    // The application object is shared by the whole process, so it is reset between tests. This
    // runs after the locals of the test body are gone but before `user` is destroyed.
    void TearDown() override { NSApplication::sharedApplication().resetForTesting(); }
    ModalActionScript user;
};

TEST_F(ModalActionScriptTest, AnAlertOverADialogOverADialogAndEachBecomesMainAgain) {
    Dialog a("A"), b("B");
    // 99 is no answer these runs can give. Starting from 0 would let an alertAnswer that was never
    // set pass as the alternate return.
    NSInteger alertAnswer = 99, bResult = 99;
    a.onOpen = [&] { bResult = b.runModal(); };
    b.onOpen = [&] {
        alertAnswer = NSRunAlertPanel("Sure?", "Really.", "OK", "Cancel", std::nullopt);
    };
    user.clickButton(WindowMatcher::named("AWindow"), ControlMatcher::tag(5))
        .clickButton(WindowMatcher::named("BWindow"), ControlMatcher::tag(5))
        .perform(WindowMatcher::alert("Sure?"), "read the alert",
                 [&](NSWindow& w) {
                     auto* message =
                         dynamic_cast<NSTextField*>(w.contentView()->viewWithIdentifier("message"));
                     // ASSERT_ leaves only this lambda; the script then goes on with its next
                     // step.
                     ASSERT_NE(message, nullptr);
                     EXPECT_EQ(message->stringValue(), "Really.");
                     // A, B and the alert are open at once, each run inside the click that started
                     // it.
                     EXPECT_EQ(NSApplication::sharedApplication().modalSessions().size(), 3u);
                 })
        .answerAlert(AlertAnswer::Alternate)
        .clickButton(WindowMatcher::titled("B"), ControlMatcher::title("OK"))
        .clickButton(WindowMatcher::titled("A"), ControlMatcher::tag(2));
    user.install();
    EXPECT_EQ(a.runModal(), 2);
    EXPECT_EQ(alertAnswer, NSAlertAlternateReturn);
    EXPECT_EQ(bResult, 1);
    EXPECT_TRUE(user.finished());
    // A opens, then B over it. When the alert closes B becomes main again, and when B closes A
    // does. The alert has no Dialog as its delegate, so it adds no title.
    EXPECT_EQ(g_becameMain, (std::vector<std::string>{"A", "B", "B", "A"}));
    EXPECT_EQ(NSApplication::sharedApplication().modalWindow(), nullptr);
}

// The dialog's delegate throws as it becomes main again when the alert above it closes: the
// exception reaches the caller of the outer run, as anything raised inside a run does, and
// both runs are popped.
TEST_F(ModalActionScriptTest, ADelegateThatThrowsAsARunAboveItEndsFailsTheRunNotTheProcess) {
    Dialog a("A");
    a.onOpen = [] { NSRunAlertPanel("Sure?", "", "OK", std::nullopt, std::nullopt); };
    a.onBecomingMain = [] {
        // The count is 1 when A first opens and 2 when the alert has closed, so the throw comes
        // after the outer run has started and the inner one is ending.
        if (g_becameMain.size() == 2) throw NSRangeException("no such row");
    };
    user.clickButton(WindowMatcher::named("AWindow"), ControlMatcher::tag(5))
        .answerAlert(AlertAnswer::Default);
    user.install();
    EXPECT_THROW(a.runModal(), NSRangeException);
    EXPECT_EQ(g_becameMain, (std::vector<std::string>{"A", "A"}));
    EXPECT_TRUE(NSApplication::sharedApplication().modalSessions().empty());
    // Both steps were played before the delegate threw, so the script itself has nothing left and
    // did not fail.
    EXPECT_TRUE(user.finished());
}

TEST_F(ModalActionScriptTest, AScriptThatRunsOutFailsAtOnceNamingBothWindows) {
    Dialog a("A"), b("B");
    a.onOpen = [&] { b.runModal(); };
    // The only step. B is then open with nothing left to play, and the failure raised in B's run
    // passes through A's click and A's run to the handler below.
    user.clickButton(WindowMatcher::named("AWindow"),
                     ControlMatcher::tag(5));  // opens B over A
    user.install();
    try {
        a.runModal();
        FAIL() << "the run should have failed";
    } catch (const ScriptFailure& f) {
        std::string m = f.what();
        EXPECT_NE(m.find("ran out of steps while the window \"B\" [BWindow] is open"),
                  std::string::npos)
            << m;
        EXPECT_NE(m.find("the last step played: \"A\" [AWindow]: click the button with tag 5"),
                  std::string::npos)
            << m;
    }
    EXPECT_EQ(NSApplication::sharedApplication().modalSessions().size(), 0u)
        << "the run was popped";
    // Only steps that were played are listed; the failure itself adds no entry.
    EXPECT_EQ(user.transcript(),
              std::vector<std::string>{"\"A\" [AWindow]: click the button with tag 5"});
}

TEST_F(ModalActionScriptTest, AnUnexpectedWindowFailsNamingBothWindows) {
    Dialog a("A");
    user.clickButton(WindowMatcher::named("SelectWindow"), ControlMatcher::tag(1));
    user.install();
    try {
        a.runModal();
        FAIL();
    } catch (const ScriptFailure& f) {
        std::string m = f.what();
        EXPECT_NE(m.find("the window named \"SelectWindow\""), std::string::npos) << m;
        EXPECT_NE(m.find("\"A\" [AWindow] is open"), std::string::npos) << m;
    }
    // The step waited for another window, so it was not played and stays in the queue.
    EXPECT_EQ(user.remainingSteps(), 1u);
}

TEST_F(ModalActionScriptTest, AFailureSwallowedByTheCodeUnderTestIsStillKept) {
    Dialog a("A"), b("B");
    a.onOpen = [&] {
        try {
            b.runModal();
        } catch (...) {
            // Code that should not swallow everything, but does.
        }
    };
    // With OK hidden, the second step cannot be done and throws out of B's run. The handler above
    // drops the exception, A's run goes on, and the third step ends it with 1.
    b.window()->viewWithTag(1)->setHidden(true);
    user.clickButton(WindowMatcher::named("AWindow"), ControlMatcher::tag(5))
        .clickButton(WindowMatcher::named("BWindow"), ControlMatcher::tag(1))
        .clickButton(WindowMatcher::named("AWindow"), ControlMatcher::tag(1));
    user.install();
    // The run ends like a successful one, so failure() is the only place where the lost error can
    // still be seen.
    EXPECT_EQ(a.runModal(), 1);
    ASSERT_TRUE(user.failure().has_value());
    EXPECT_NE(user.failure()->find("no such button is shown"), std::string::npos)
        << *user.failure();
}

TEST_F(ModalActionScriptTest, ARunWithoutADriverFailsInsteadOfHanging) {
    Dialog a("A");
    EXPECT_THROW(a.runModal(), ModalRunError);
    EXPECT_EQ(NSApplication::sharedApplication().modalSessions().size(), 0u);

    // A driver that returns without the run being stopped is caught too.
    struct Lazy : NSModalDriver {
        void runModalSession(NSModalSession&) override {}
    } lazy;
    // Until here no driver was set at all, as `user` is not installed in this test.
    NSApplication::sharedApplication().setModalDriver(&lazy);
    EXPECT_THROW(a.runModal(), ModalRunError);
}

TEST_F(ModalActionScriptTest, AlertAnswers) {
    struct Case {
        // Queues the one step that answers the alert.
        std::function<void(ModalActionScript&)> answer;
        // Titles of the second and third button; nullopt leaves that button out.
        std::optional<std::string> alternate, other;
        NSInteger expected;
    };
    // An alert can be answered by the button's role or by its title: "Later" names the third
    // button and so gives -1, like AlertAnswer::Other. In the last row the alert gets no default
    // title, yet "OK" finds the button, so that is the title it falls back to.
    const Case cases[] = {
        {[](ModalActionScript& u) { u.answerAlert(AlertAnswer::Default); }, "No", "Later", 1},
        {[](ModalActionScript& u) { u.answerAlert(AlertAnswer::Alternate); }, "No", "Later", 0},
        {[](ModalActionScript& u) { u.answerAlert(AlertAnswer::Other); }, "No", "Later", -1},
        {[](ModalActionScript& u) { u.answerAlert("Later"); }, "No", "Later", -1},
        {[](ModalActionScript& u) { u.answerAlert("OK", "Title"); }, std::nullopt, std::nullopt, 1},
    };
    for (const Case& c : cases) {
        ModalActionScript u;
        c.answer(u);
        u.install();
        EXPECT_EQ(NSRunAlertPanel("Title", "Message", std::nullopt, c.alternate, c.other),
                  c.expected);
        EXPECT_TRUE(u.finished());
    }
    ModalActionScript u;
    u.answerAlert(AlertAnswer::Alternate);
    u.install();
    EXPECT_THROW(NSRunAlertPanel("Title", "Message", "OK", std::nullopt, std::nullopt),
                 ScriptFailure)
        << "an alert without an alternate button cannot be answered with it";
}

TEST_F(ModalActionScriptTest, StepsActOnFieldsListsSteppersAndTables) {
    struct Rows : NSTableViewDataSource {
        NSInteger numberOfRowsInTableView(NSTableView*) override { return 3; }
        ObjectValue tableView(NSTableView*, NSTableColumn*, NSInteger row) override {
            return ObjectValue(row);
        }
    } rows;
    // Declared after `rows` and therefore destroyed first, so the table never outlives the data
    // source it points to.
    Dialog a("A");
    NSView* content = a.window()->contentView();
    // The content view owns the field; addSubview hands back the same object, so the cast only
    // restores its type.
    auto* field = static_cast<NSTextField*>(content->addSubview(std::make_unique<NSTextField>()));
    field->setTag(10);
    auto* popup =
        static_cast<NSPopUpButton*>(content->addSubview(std::make_unique<NSPopUpButton>()));
    popup->setIdentifier("popup");
    popup->addItemsWithTitles({"CMYK", "Spot"});
    auto* combo = static_cast<NSComboBox*>(content->addSubview(std::make_unique<NSComboBox>()));
    combo->setTag(11);
    // One plain and one attributed value: picking "TOYO 2" below has to match the text of the
    // attributed one.
    combo->addItemsWithObjectValues(
        {ObjectValue("DIC 1"), ObjectValue(NSAttributedString("TOYO 2"))});
    auto* stepper = static_cast<NSStepper*>(content->addSubview(std::make_unique<NSStepper>()));
    stepper->setTag(12);
    auto* table = static_cast<NSTableView*>(content->addSubview(std::make_unique<NSTableView>()));
    table->setIdentifier("table");
    table->setDataSource(&rows);

    const WindowMatcher w = WindowMatcher::named("AWindow");
    user.typeText(w, ControlMatcher::tag(10), "42", Commit::EndEditing)
        .pickItem(w, ControlMatcher::identifier("popup"), ItemMatcher::title("Spot"))
        .pickItem(w, ControlMatcher::tag(11), ItemMatcher::title("TOYO 2"))
        .clickStepper(w, ControlMatcher::tag(12), StepperDirection::Up)
        .clickStepper(w, ControlMatcher::tag(12), StepperDirection::Up)
        .selectRow(w, ControlMatcher::identifier("table"), 2)
        .perform(w, "check",
                 [&](NSWindow& win) {
                     // Selecting a row moved the focus to the table, and the typed field was
                     // committed by its own step.
                     EXPECT_EQ(win.firstResponder(), table);
                     EXPECT_FALSE(field->isEditing());
                 })
        .clickButton(w, ControlMatcher::tag(1));
    user.install();
    EXPECT_EQ(a.runModal(), 1);
    EXPECT_TRUE(user.finished());
    EXPECT_EQ(field->stringValue(), "42");
    EXPECT_EQ(popup->indexOfSelectedItem(), 1);
    EXPECT_EQ(combo->stringValue(), "TOYO 2");
    EXPECT_DOUBLE_EQ(stepper->doubleValue(), 2);
    EXPECT_EQ(table->selectedRow(), 2);
    // One typing, two picks, two stepper clicks, one row, one check and one button: a perform step
    // counts like the others.
    EXPECT_EQ(user.transcript().size(), 8u);
}

TEST_F(ModalActionScriptTest, StepsThatCannotBeDoneFail) {
    Dialog a("A");
    NSView* content = a.window()->contentView();
    auto* field = static_cast<NSTextField*>(content->addSubview(std::make_unique<NSTextField>()));
    field->setTag(10);
    // A disabled field is found by its tag but refuses the typing.
    field->setEnabled(false);
    auto* popup =
        static_cast<NSPopUpButton*>(content->addSubview(std::make_unique<NSPopUpButton>()));
    popup->setTag(11);
    popup->addItemWithTitle("CMYK");
    const WindowMatcher w = WindowMatcher::named("AWindow");
    // Each step is paired with a part of the message it must fail with. Tag 11 exists but is a
    // pop-up with a single item, so index 3 is out of range and there is no table to select in;
    // tag 99 belongs to nothing.
    const std::pair<std::function<void(ModalActionScript&)>, const char*> cases[] = {
        {[&](ModalActionScript& u) { u.typeText(w, ControlMatcher::tag(10), "x"); },
         "takes no typing"},
        {[&](ModalActionScript& u) {
             u.pickItem(w, ControlMatcher::tag(11), ItemMatcher::index(3));
         },
         "has no such item"},
        {[&](ModalActionScript& u) { u.selectRow(w, ControlMatcher::tag(11), 0); },
         "no such table"},
        {[&](ModalActionScript& u) {
             u.clickStepper(w, ControlMatcher::tag(99), StepperDirection::Down);
         },
         "no such stepper"},
    };
    // The same dialog is run again after each failure, so a failed run must leave it fit for the
    // next one.
    for (const auto& [step, message] : cases) {
        ModalActionScript u;
        step(u);
        u.install();
        try {
            a.runModal();
            // Records the miss and goes on, where FAIL() would leave the test and skip the
            // remaining cases.
            ADD_FAILURE() << message;
        } catch (const ScriptFailure& f) {
            EXPECT_NE(std::string(f.what()).find(message), std::string::npos) << f.what();
            EXPECT_NE(std::string(f.what()).find("[AWindow]"), std::string::npos) << f.what();
        }
    }
}

}  // namespace
