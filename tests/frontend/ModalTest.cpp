#include <QPushButton>
#include <QTimer>
#include <QWindow>

#include "FrontendFixture.h"
#include "kit/foundation/Exception.h"
#include "tests/support/ActionRecorder.h"

using namespace kit;
using frontend_test::add;

namespace {

// A dialog of OK (Return, tag 1) and Cancel (Escape, tag 0), each stopping the run with its
// tag, as the pane's dialogs are built.
class Dialog : public NSObject {
  public:
    // The window's content view owns the buttons; ok and cancel are plain pointers to them. The
    // tags double as result codes, so changing one changes what run() returns.
    explicit Dialog(const std::string& name) : window(NSMakeRect(200, 200, 300, 120)) {
        window.setTitle(name);
        window.setIdentifier(name);
        ok = add<NSButton>(*window.contentView(), NSMakeRect(200, 10, 90, 32), "ok");
        ok->setTitle("OK");
        ok->setTag(1);
        ok->setKeyEquivalent("\r");
        cancel = add<NSButton>(*window.contentView(), NSMakeRect(100, 10, 90, 32), "cancel");
        cancel->setTitle("Cancel");
        cancel->setTag(0);
        cancel->setKeyEquivalent("\x1b");
        for (NSButton* b : {ok, cancel}) {
            b->setTarget(this);
            b->setAction(Selector::make("stop:", &Dialog::stop));
        }
    }
    // The order matters: the cancel is noted first, then the hook runs, then the run is stopped. A
    // hook that throws therefore leaves the run unstopped by code, and only the exception can end
    // it.
    void stop(NSObject* sender) {
        auto* b = static_cast<NSButton*>(sender);
        if (b->tag() == 0) cancelled.push_back(window.identifier());
        if (onStop) onStop(b->tag());
        NSApplication::sharedApplication().stopModalWithCode(b->tag());
    }
    NSInteger run() {
        NSInteger code = NSApplication::sharedApplication().runModalForWindow(&window);
        window.orderOut(nullptr);
        return code;
    }

    NSWindow window;
    NSButton* ok;
    NSButton* cancel;
    std::function<void(NSInteger)> onStop;
    // Static so that nested dialogs write to one list in the order they are cancelled.
    static std::vector<std::string> cancelled;
};
std::vector<std::string> Dialog::cancelled;

class Modal : public frontend_test::ScreenTest {
  protected:
    void SetUp() override {
        ScreenTest::SetUp();
        // The list outlives a test, so entries from an earlier one would spoil the counts and
        // order checked here.
        Dialog::cancelled.clear();
    }
    // Runs `then` once the event loop of the run that is starting turns.
    void later(std::function<void()> then) { QTimer::singleShot(0, std::move(then)); }
    // Flushes first, so that the widget reflects the latest state of the kit's window.
    frontend::WindowWidget* shownWindow(Dialog& d) {
        screen->flush();
        return screen->existingWindowWidget(&d.window);
    }
};

TEST_F(Modal, ARunIsANestedEventLoopThatTheKitsStopEnds) {
    Dialog dialog("Dialog");
    int depthInside = 0;
    later([&] {
        // Read inside the loop, since the depth of the run can only be seen while it is going on.
        depthInside = driver->depth();
        auto* ok = dynamic_cast<QPushButton*>(screen->widgetOf(dialog.ok));
        ASSERT_NE(ok, nullptr);
        EXPECT_TRUE(shownWindow(dialog)->isVisible());
        EXPECT_TRUE(shownWindow(dialog)->isModal());
        QTest::mouseClick(ok, Qt::LeftButton);
    });
    EXPECT_EQ(dialog.run(), 1);
    EXPECT_EQ(depthInside, 1);
    screen->flush();
    EXPECT_FALSE(shownWindow(dialog)->isVisible()) << "ordered out, the widget follows";
}

TEST_F(Modal, ReturnEscapeAndClosingAreTheDefaultAndCancelButtons) {
    struct Case {
        const char* what;
        std::function<void(frontend::WindowWidget&)> act;
        NSInteger code;
    } cases[] = {
        {"Return", [](frontend::WindowWidget& w) { QTest::keyClick(&w, Qt::Key_Return); }, 1},
        {"Escape", [](frontend::WindowWidget& w) { QTest::keyClick(&w, Qt::Key_Escape); }, 0},
        {"closing", [](frontend::WindowWidget& w) { w.close(); }, 0},
    };
    for (const Case& c : cases) {
        Dialog dialog("Dialog");
        later([&] { c.act(*shownWindow(dialog)); });
        EXPECT_EQ(dialog.run(), c.code) << c.what;
    }
    // Of the three cases Return ends in OK, whose tag 1 is not noted, so two entries remain.
    EXPECT_EQ(Dialog::cancelled.size(), 2u) << "Escape and closing went through Cancel's action";
}

TEST_F(Modal, AKitExceptionInAnActionReachesTheRunThatExpectsIt) {
    Dialog dialog("Dialog");
    dialog.onStop = [](NSInteger) { throw NSRangeException("index 9 beyond bounds"); };
    later([&] { QTest::keyClick(shownWindow(dialog), Qt::Key_Return); });
    // The hook throws before stopModalWithCode is reached, so run() has no code to return. The
    // exception has to pass through Qt's event loop to get here, and the modal session must be
    // gone afterwards.
    EXPECT_THROW(dialog.run(), NSRangeException);
    EXPECT_TRUE(NSApplication::sharedApplication().modalSessions().empty());
    EXPECT_FALSE(screen->hasFailure()) << "raised once, where the run is";
}

TEST_F(Modal, QuittingCancelsEveryOpenDialogInnermostFirst) {
    Dialog outer("outer");
    Dialog inner("inner");
    bool finished = false;
    // Neither button has this tag, so a final 0 proves that the inner run returned through Cancel.
    NSInteger innerCode = -5;
    // A button of the outer dialog opens the inner one, as a dialog over the editor does.
    auto* open = add<NSButton>(*outer.window.contentView(), NSMakeRect(10, 10, 80, 32), "open");
    ActionRecorder opener;
    opener.wire(*open);
    opener.onAction = [&](NSObject*) { innerCode = inner.run(); };
    later([&] {
        QTest::mouseClick(dynamic_cast<QPushButton*>(screen->widgetOf(open)), Qt::LeftButton);
    });
    // Once the inner dialog's loop turns, the program quits.
    driver->runStarting = [&] {
        // The hook is called for the outer run too. Depth 2 picks out the inner one, and later()
        // delays the quit until that loop is turning.
        if (driver->depth() == 2) later([&] { driver->quit([&] { finished = true; }); });
    };
    EXPECT_EQ(outer.run(), 0);
    // Gives events still queued after the outer run a turn before the quit's callback is checked.
    QCoreApplication::processEvents();
    EXPECT_EQ(innerCode, 0);
    EXPECT_EQ(Dialog::cancelled, (std::vector<std::string>{"inner", "outer"}));
    EXPECT_TRUE(finished);
}

}  // namespace

namespace {

// The same window run again inside its own run (a button pressed twice before the window could
// refuse it): once the inner run ends and orders the window out, the outer run has no window to
// answer it and ends too, and quitting never waits on it.
TEST_F(Modal, ARunWhoseWindowWentOutWithARunInsideItEnds) {
    Dialog dialog("Dialog");
    NSInteger inner = -1;
    later([&] {
        later([&] { QTest::keyClick(shownWindow(dialog), Qt::Key_Return); });
        inner = dialog.run();
    });
    EXPECT_EQ(dialog.run(), NSModalResponseAbort);
    EXPECT_EQ(inner, 1);
    EXPECT_TRUE(NSApplication::sharedApplication().modalSessions().empty());
}

// A window opened from another is its dialog: transient for it, application modal, placed over
// it and inside the screen.
TEST_F(Modal, ADialogBelongsToTheWindowOfTheRunBelowAndOpensOverIt) {
    Dialog outer("Outer");
    Dialog inner("Inner");
    frontend::WindowWidget* shownOuter = nullptr;
    frontend::WindowWidget* shownInner = nullptr;
    later([&] {
        shownOuter = shownWindow(outer);
        later([&] {
            shownInner = shownWindow(inner);
            ASSERT_NE(shownInner, nullptr);
            EXPECT_EQ(shownInner->windowModality(), Qt::ApplicationModal);
            ASSERT_NE(shownInner->windowHandle(), nullptr);
            EXPECT_EQ(shownInner->windowHandle()->transientParent(), shownOuter->windowHandle());
            EXPECT_EQ(shownInner->frameGeometry().center(), shownOuter->frameGeometry().center());
            QTest::keyClick(shownInner, Qt::Key_Escape);
        });
        inner.run();
        QTest::keyClick(shownOuter, Qt::Key_Escape);
    });
    outer.run();
    ASSERT_NE(shownInner, nullptr);
}

}  // namespace
