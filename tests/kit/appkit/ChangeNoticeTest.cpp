/*
 * Checks that visible changes to views and windows, and the stop of a modal run, are told to
 * whoever listens. A NoticeLog registers itself and turns each callback into a short string; the
 * tests clear it, make a change and look for the expected string. The strings carry the objects'
 * identifiers, so these are set before the change. For modal runs a LoopDriver takes the place of
 * the event loop. The last test needs no log and asks a window for its default and cancel buttons.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "kit/appkit/AppKit.h"
#include "kit/foundation/Exception.h"

using namespace kit;

namespace {

// Writes down every notice as "kind name", the name being the object's identifier.
class NoticeLog : public ChangeObserver {
  public:
    // Registration is not tied to one view or tree. It lasts as long as the log, which must
    // therefore outlive an object whose end it is to record.
    NoticeLog() { addObserver(this); }
    ~NoticeLog() override { removeObserver(this); }

    void viewDidChange(NSView& v) override { notes.push_back("change " + v.identifier()); }
    void subviewsDidChange(NSView& v) override { notes.push_back("tree " + v.identifier()); }
    void viewWillDeallocate(NSView& v) override { notes.push_back("end " + v.identifier()); }
    void windowDidChange(NSWindow& w) override { notes.push_back("window " + w.identifier()); }
    void windowWillDeallocate(NSWindow& w) override {
        notes.push_back("window end " + w.identifier());
    }

    // Matches a whole note anywhere in the list, so further notices beside the expected one do no
    // harm; tests that want silence check that notes is empty.
    bool saw(const std::string& note) const {
        return std::find(notes.begin(), notes.end(), note) != notes.end();
    }
    std::vector<std::string> notes;
};

template <class T>
std::unique_ptr<T> named(const std::string& identifier) {
    auto v = std::make_unique<T>(NSMakeRect(0, 0, 100, 20));
    v->setIdentifier(identifier);
    return v;
}

TEST(ChangeNotices, EveryVisibleChangeIsToldAfterItIsMade) {
    NSView root;
    root.setIdentifier("root");
    auto* button = root.addSubview(named<NSButton>("b"));
    auto* popUp = static_cast<NSPopUpButton*>(root.addSubview(named<NSPopUpButton>("p")));
    auto* field = static_cast<NSTextField*>(root.addSubview(named<NSTextField>("f")));
    NoticeLog log;

    struct Case {
        const char* what;
        std::function<void()> change;
        std::string note;
    };
    // The cases run in order on the same views and lean on each other: the item added by one is
    // disabled at index 0 by a later one, and the last removes the view added just before it.
    const Case cases[] = {
        {"title", [&] { static_cast<NSButton*>(button)->setTitle("OK"); }, "change b"},
        {"state", [&] { static_cast<NSButton*>(button)->setState(1); }, "change b"},
        {"enabled", [&] { static_cast<NSButton*>(button)->setEnabled(false); }, "change b"},
        {"hidden", [&] { button->setHidden(true); }, "change b"},
        {"frame", [&] { button->setFrame(NSMakeRect(1, 2, 3, 4)); }, "change b"},
        {"items", [&] { popUp->addItemWithTitle("A"); }, "change p"},
        {"selection", [&] { popUp->selectItemAtIndex(-1); }, "change p"},
        {"item enabled", [&] { popUp->setItemEnabledAtIndex(false, 0); }, "change p"},
        {"typed text", [&] { field->typeText("x"); }, "change f"},
        {"program text", [&] { field->setStringValue("y"); }, "change f"},
        {"subview added", [&] { root.addSubview(named<NSView>("v")); }, "tree root"},
        {"subview removed", [&] { (void)root.subviews().back()->removeFromSuperview(); },
         "tree root"},
    };
    for (const Case& c : cases) {
        // Five cases expect the same "change b", so a note left from an earlier case would hide a
        // missing one.
        log.notes.clear();
        c.change();
        EXPECT_TRUE(log.saw(c.note)) << c.what;
    }
    // Setting the frame it already has is no change.
    log.notes.clear();
    button->setFrame(NSMakeRect(1, 2, 3, 4));
    EXPECT_TRUE(log.notes.empty());
}

TEST(ChangeNotices, TabPagesScrollingAndEndsAreTold) {
    NoticeLog log;
    auto tabs = named<NSTabView>("tabs");
    for (const char* id : {"one", "two"}) {
        auto item = std::make_unique<NSTabViewItem>(id);
        item->setView(named<NSView>(id));
        tabs->addTabViewItem(std::move(item));
    }
    log.notes.clear();
    EXPECT_TRUE(tabs->clickTabViewItemAtIndex(1));
    EXPECT_EQ(tabs->indexOfSelectedTabViewItem(), 1);
    EXPECT_TRUE(log.saw("tree tabs")) << "the page shown is the tree below the tab view";
    log.notes.clear();
    tabs->selectTabViewItemAtIndex(1);
    EXPECT_TRUE(log.notes.empty()) << "selecting the page shown changes nothing";
    // Two pages make 0 and 1 the valid indexes, so 2 throws, while a click on a hidden tab view
    // just returns false.
    EXPECT_THROW(tabs->clickTabViewItemAtIndex(2), NSRangeException);
    tabs->setHidden(true);
    EXPECT_FALSE(tabs->clickTabViewItemAtIndex(0)) << "a hidden tab view cannot be clicked";
    EXPECT_EQ(tabs->indexOfSelectedTabViewItem(), 1);

    NSScrollView scroll(NSMakeRect(0, 0, 100, 50));
    scroll.setIdentifier("scroll");
    scroll.setDocumentView(named<NSView>("doc"))->setFrameSize(NSMakeSize(100, 500));
    log.notes.clear();
    scroll.scrollToPoint(NSMakePoint(0, 20));
    EXPECT_TRUE(log.saw("change scroll"));

    log.notes.clear();
    // Page one is not the page shown, yet its view must report its end along with the tab view's.
    tabs.reset();
    EXPECT_TRUE(log.saw("end tabs"));
    EXPECT_TRUE(log.saw("end one"));
    EXPECT_TRUE(log.saw("end two"));
}

// A driver that leaves its "event loop" when told the session stopped.
class LoopDriver : public NSModalDriver {
  public:
    std::function<void()> inLoop;
    std::vector<NSInteger> stops;
    void runModalSession(NSModalSession& session) override {
        // inLoop has to stop the session before it returns, since nothing else in this driver
        // does.
        inLoop();
        EXPECT_TRUE(session.isStopped());
    }
    // The stop code is already set when this is called, so it can be read from the session.
    void modalSessionDidStop(NSModalSession& session) override { stops.push_back(*session.code()); }
};

TEST(ChangeNotices, ModalDriverIsToldOfTheStopAndWindowsOfTheirState) {
    NoticeLog log;
    LoopDriver driver;
    NSApplication& app = NSApplication::sharedApplication();
    app.setModalDriver(&driver);
    {
        // The inner block destroys the window while the log still listens, so its end is recorded.
        NSWindow window;
        window.setIdentifier("dialog");
        driver.inLoop = [&] {
            EXPECT_TRUE(log.saw("window dialog")) << "shown and made key and main";
            app.stopModalWithCode(7);
            EXPECT_EQ(driver.stops, std::vector<NSInteger>{7}) << "told before stop returns";
        };
        EXPECT_EQ(app.runModalForWindow(&window), 7);
        log.notes.clear();
        window.orderOut(nullptr);
        EXPECT_TRUE(log.saw("window dialog"));
    }
    EXPECT_TRUE(log.saw("window end dialog"));
    // No session is running now, so the driver's list keeps just the earlier 7.
    app.stopModalWithCode(1);
    EXPECT_EQ(driver.stops.size(), 1u) << "no run, no stop";
    app.resetForTesting();
}

TEST(ChangeNotices, WindowsFindTheirDefaultAndCancelButtons) {
    NSWindow window;
    auto* ok = static_cast<NSButton*>(window.contentView()->addSubview(named<NSButton>("ok")));
    auto* cancel =
        static_cast<NSButton*>(window.contentView()->addSubview(named<NSButton>("cancel")));
    ok->setKeyEquivalent("\r");
    cancel->setKeyEquivalent("\x1b");
    EXPECT_EQ(window.defaultButton(), ok);
    EXPECT_EQ(window.cancelButton(), cancel);
    // A disabled button no longer counts as the cancel button, though its Escape key equivalent
    // has not been changed.
    cancel->setEnabled(false);
    EXPECT_EQ(window.cancelButton(), nullptr);
}

}  // namespace
