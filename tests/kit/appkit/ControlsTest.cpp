/*
 * Drives popups, buttons, text fields, combo boxes, steppers, tab views, plain views and windows
 * straight from code, checking the state they report and the actions they send. An ActionRecorder
 * wired to a control keeps the senders and their values, which lets a test tell a change made by
 * the program, such as selectItemAtIndex, from a user's act, such as pickItemAtIndex or
 * performClick: the first is silent, the second sends the action. Views are handed over to their
 * superview with addSubview, and the raw pointer it returns is what the tests go on using. Tests
 * that start editing put the field in a window first, since ending an edit is tied to the window's
 * first responder.
 */
#include <gtest/gtest.h>

#include "kit/appkit/AppKit.h"
#include "kit/foundation/Exception.h"
#include "tests/support/ActionRecorder.h"

using namespace kit;

namespace {

TEST(PopUpButton, EachTitleIsListedOnceAtItsLastAddition) {
    NSPopUpButton popup;
    EXPECT_EQ(popup.indexOfSelectedItem(), NSNotFoundIndex);
    EXPECT_EQ(popup.titleOfSelectedItem(), std::nullopt);
    popup.addItemWithTitle("A");
    EXPECT_EQ(popup.indexOfSelectedItem(), 0) << "adding to an empty list selects the item";
    popup.addItemWithTitle("B");
    popup.addItemWithTitle("C");
    // Adding a title already listed moves it instead of doubling it: A, B, C becomes B, C, A. The
    // selected A goes from index 0 to index 2, so the selection is tied to the item and not to its
    // old position.
    popup.addItemWithTitle("A");
    EXPECT_EQ(popup.itemTitles(), (std::vector<std::string>{"B", "C", "A"}));
    EXPECT_EQ(popup.titleOfSelectedItem(), "A") << "the selection follows the re-added title";
    popup.selectItemAtIndex(1);
    EXPECT_EQ(popup.titleOfSelectedItem(), "C");
    EXPECT_EQ(popup.title(), "C");
    // The list is now B, A. The selection goes back to index 0 and does not stay at index 1, where
    // A has moved up.
    popup.removeItemAtIndex(1);
    EXPECT_EQ(popup.titleOfSelectedItem(), "B") << "removing the selected item selects the first";
    // For a popup, -1 is a valid argument that clears the selection. The combo box and the tab
    // view raise for the same index.
    popup.selectItemAtIndex(-1);
    EXPECT_EQ(popup.titleOfSelectedItem(), std::nullopt);
    popup.removeAllItems();
    EXPECT_EQ(popup.numberOfItems(), 0);
    EXPECT_EQ(popup.indexOfSelectedItem(), NSNotFoundIndex);
}

// Many titles added at once end up as if added one by one: each title once, at its last
// addition, the selection following a re-added title, an item's tag kept unless re-added.
TEST(PopUpButton, TitlesAddedAtOnceAreListedAsIfAddedOneByOne) {
    // The popup's titles and selection before the call, then the titles to add. No expected list
    // is given, because the result of adding one by one serves as the expectation.
    struct Case {
        std::vector<std::string> before;
        NSInteger selected;
        std::vector<std::string> added;
    };
    // In the third row, A, B, C with A selected gets D, A, A. One by one this gives B, C, D, A
    // with the selection at index 3, and the last A is moved to the end where it already stands.
    // Other rows cover an empty start, no selection, nothing to add, and the empty string used
    // twice as a title.
    const Case cases[] = {
        {{}, NSNotFoundIndex, {"A", "B", "A", "C", "B"}},
        {{"A", "B", "C"}, 1, {"B", "D"}},
        {{"A", "B", "C"}, 0, {"D", "A", "A"}},
        {{"A", "B"}, NSNotFoundIndex, {"A", "C"}},
        {{"A"}, NSNotFoundIndex, {"A", "B"}},
        {{"A", "B", "C"}, 2, {"C", "A", "C"}},
        {{"A", "B"}, 1, {}},
        {{}, NSNotFoundIndex, {"", "", "x"}},
    };
    for (const Case& c : cases) {
        NSPopUpButton one;
        NSPopUpButton all;
        // Both popups get the same setup, so a difference found below can come only from how the
        // new titles were added.
        for (NSPopUpButton* p : {&one, &all}) {
            for (const std::string& t : c.before) p->addItemWithTitle(t);
            // An empty popup has no item 0 to tag. Otherwise the first title carries tag 7, which
            // shows whether its item was kept or made anew.
            if (!c.before.empty()) {
                p->setItemTagAtIndex(7, 0);
                p->selectItemAtIndex(c.selected);
            }
        }
        for (const std::string& t : c.added) one.addItemWithTitle(t);
        all.addItemsWithTitles(c.added);
        EXPECT_EQ(all.itemTitles(), one.itemTitles());
        EXPECT_EQ(all.indexOfSelectedItem(), one.indexOfSelectedItem());
        EXPECT_EQ(all.title(), one.title());
        // When the first title is not among the added ones, its tag must still be found, at
        // whatever index the item now has. When it was added again, both popups must agree on what
        // became of the tag.
        EXPECT_EQ(all.indexOfItemWithTag(7), one.indexOfItemWithTag(7));
    }
}

TEST(PopUpButton, IndexesOutsideTheItemsRaiseRangeExceptions) {
    NSPopUpButton popup;
    // The first title added to an empty list becomes selected, which is where the index 0 checked
    // at the end comes from.
    popup.addItemsWithTitles({"A", "B"});
    EXPECT_THROW(popup.selectItemAtIndex(2), NSRangeException);
    // Reading a title has no "no selection" meaning for -1, so here it is out of range, unlike in
    // selectItemAtIndex.
    EXPECT_THROW(popup.itemTitleAtIndex(-1), NSRangeException);
    EXPECT_THROW(popup.removeItemAtIndex(5), NSRangeException);
    EXPECT_EQ(popup.indexOfSelectedItem(), 0) << "a failed call changes nothing";
}

TEST(PopUpButton, PickingSendsTheActionWithTheNewSelectionButSelectingDoesNot) {
    NSPopUpButton popup;
    popup.addItemsWithTitles({"A", "B"});
    ActionRecorder target;
    target.wire(popup);
    popup.selectItemAtIndex(1);
    EXPECT_TRUE(target.senders.empty());
    // The selection moves from 1 back to 0 before the action goes out, so the recorder reads the
    // new index and not the old one.
    ASSERT_TRUE(popup.pickItemAtIndex(0));
    ASSERT_EQ(target.senders.size(), 1u);
    EXPECT_EQ(target.values[0], "0") << "the object value is the selected index";
    // The flag comes first and the index second. A pick is refused both for a disabled item in an
    // enabled popup and for an enabled item in a disabled popup, and neither refusal adds a
    // sender.
    popup.setItemEnabledAtIndex(false, 1);
    EXPECT_FALSE(popup.pickItemAtIndex(1));
    popup.setEnabled(false);
    EXPECT_FALSE(popup.pickItemAtIndex(0));
    EXPECT_EQ(target.senders.size(), 1u);
}

// How a click changes a button's state before its action is sent, by button type.
TEST(Button, ClickChangesTheStateByTypeBeforeTheAction) {
    struct Case {
        NSButtonType type;
        NSInteger before;
        NSInteger after;
    };
    // Switching types go from 0 to 1 and from 1 to 0, and the mixed state -1 goes to 1. A radio
    // button that is on stays on, since clicking it again must not leave its group without a
    // choice. The momentary types keep the state they had, be it 0 or 1.
    const Case cases[] = {
        {NSButtonTypePushOnPushOff, 0, 1},   {NSButtonTypePushOnPushOff, 1, 0},
        {NSButtonTypeSwitch, 1, 0},          {NSButtonTypeToggle, 0, 1},
        {NSButtonTypeOnOff, -1, 1},          {NSButtonTypeRadio, 1, 1},
        {NSButtonTypeMomentaryPushIn, 0, 0}, {NSButtonTypeMomentaryLight, 1, 1},
    };
    for (const Case& c : cases) {
        NSButton button;
        button.setButtonType(c.type);
        button.setState(c.before);
        // A value no row uses, so an action that never ran cannot pass for one that saw the right
        // state.
        NSInteger seen = -99;
        ActionRecorder target;
        // Reads the state while the action is being sent. Checking only after performClick would
        // not show whether the state changed before or after the action.
        target.onAction = [&](NSObject* s) { seen = dynamic_cast<NSButton*>(s)->state(); };
        target.wire(button);
        ASSERT_TRUE(button.performClick());
        EXPECT_EQ(button.state(), c.after) << "type " << c.type << " from " << c.before;
        EXPECT_EQ(seen, c.after) << "the action sees the new state, type " << c.type;
    }
}

TEST(Button, RadioButtonsOfOneGroupTurnEachOtherOff) {
    NSView parent;
    ActionRecorder target;
    std::vector<NSButton*> radios;
    // The three buttons share a superview and are wired to the same recorder in the same way. The
    // parent owns them once they are moved in, and the vector only points at them.
    for (int i = 0; i < 3; ++i) {
        auto b = std::make_unique<NSButton>();
        b->setButtonType(NSButtonTypeRadio);
        target.wire(*b);
        radios.push_back(static_cast<NSButton*>(parent.addSubview(std::move(b))));
    }
    // Turned on by the program, then turned off by the click on the third button, although the
    // first one was never clicked itself.
    radios[0]->setState(1);
    radios[2]->performClick();
    EXPECT_EQ(radios[0]->state(), 0);
    EXPECT_EQ(radios[2]->state(), 1);
}

TEST(Button, ADisabledOrHiddenButtonCannotBeClicked) {
    NSView parent;
    auto* button = static_cast<NSButton*>(parent.addSubview(std::make_unique<NSButton>()));
    button->setButtonType(NSButtonTypeSwitch);
    ActionRecorder target;
    target.wire(*button);
    button->setEnabled(false);
    EXPECT_FALSE(button->performClick());
    button->setEnabled(true);
    // The button itself is enabled and not hidden here, so the refusal must come from looking up
    // the chain of superviews.
    parent.setHidden(true);
    EXPECT_FALSE(button->performClick()) << "hidden through its superview";
    EXPECT_EQ(button->state(), 0);
    EXPECT_TRUE(target.senders.empty());
}

TEST(TextField, ReturnCommitsAndSendsTheTypedText) {
    NSWindow window;
    window.makeKeyAndOrderFront();
    auto* field = static_cast<NSTextField*>(
        window.contentView()->addSubview(std::make_unique<NSTextField>()));
    ActionRecorder target;
    target.wire(*field);
    // Typing makes the field the first responder and opens an edit by itself; no earlier
    // makeFirstResponder call is needed.
    ASSERT_TRUE(field->typeText("12.5"));
    EXPECT_TRUE(field->isEditing());
    EXPECT_EQ(window.firstResponder(), field);
    EXPECT_TRUE(target.senders.empty()) << "typing alone sends nothing";
    // Committing sends the action once with the typed text, closes the edit and makes the text
    // readable as a number.
    field->commitEditing();
    ASSERT_EQ(target.values, std::vector<std::string>{"12.5"});
    EXPECT_DOUBLE_EQ(field->doubleValue(), 12.5);
    EXPECT_FALSE(field->isEditing());
    window.orderOut();
}

// Editing ends when the window's first responder goes to nothing, and when the window is
// ordered out with the edit still in progress.
TEST(TextField, EndingEditingCommitsAndSendsOnlyWhereTheFieldSendsOnEndEditing) {
    // Covers all four pairings of how the edit ends and whether the field sends on ending. The
    // text must be kept in each of them; only the sending depends on the flag.
    for (bool byOrderingOut : {false, true}) {
        for (bool sends : {false, true}) {
            NSWindow window;
            window.makeKeyAndOrderFront();
            auto* field = static_cast<NSTextField*>(
                window.contentView()->addSubview(std::make_unique<NSTextField>()));
            field->setSendsActionOnEndEditing(sends);
            ActionRecorder target;
            target.wire(*field);
            field->typeText("abc");
            if (byOrderingOut) {
                window.orderOut();
            } else {
                EXPECT_TRUE(window.makeFirstResponder(nullptr));
            }
            EXPECT_FALSE(field->isEditing());
            EXPECT_EQ(window.firstResponder(), nullptr);
            EXPECT_EQ(field->stringValue(), "abc");
            EXPECT_EQ(target.values,
                      sends ? std::vector<std::string>{"abc"} : std::vector<std::string>{})
                << (byOrderingOut ? "ordered out" : "first responder to nothing");
            // Takes the window off screen in the branch that only changed the first responder. In
            // the other branch it is already out, and the second call must do no harm.
            window.orderOut();
        }
    }
}

TEST(TextField, ALabelTakesNoTyping) {
    NSTextField label;
    // The program may still set the text. Being not editable stops only typing, and with no edit
    // open there is nothing to commit, so commitEditing returns false.
    label.setStringValue("Name");
    label.setEditable(false);
    EXPECT_FALSE(label.typeText("x"));
    EXPECT_FALSE(label.commitEditing());
    EXPECT_EQ(label.stringValue(), "Name");
}

TEST(ComboBox, PickingAnAttributedItemShowsItsPlainTextAndSendsTheAction) {
    NSComboBox combo;
    // Two runs, five plain spaces and a coloured "DIC 1", so that the plain text expected later
    // has to be joined from both with the leading spaces kept.
    NSAttributedString item("     ");
    item.append("DIC 1", NSTextAttributes{std::nullopt, NSColor::blackColor(),
                                          NSColor::whiteColor(), std::nullopt});
    combo.addItemWithObjectValue(ObjectValue("first"));
    combo.addItemWithObjectValue(ObjectValue(item));
    ActionRecorder target;
    target.wire(combo);

    combo.selectItemAtIndex(0);
    EXPECT_EQ(combo.stringValue(), "first");
    EXPECT_TRUE(target.senders.empty()) << "a program's selection sends nothing";

    ASSERT_TRUE(combo.pickItemAtIndex(1));
    EXPECT_EQ(target.values, std::vector<std::string>{"     DIC 1"});
    EXPECT_EQ(combo.indexOfSelectedItem(), 1);
    // The combo box holds two values: its own, which is a plain string after the pick, and the
    // list item's, which keeps its attributes and still equals the original.
    EXPECT_NE(combo.objectValue().string(), nullptr) << "the text is plain";
    EXPECT_EQ(*combo.objectValueOfSelectedItem().attributedString(), item);

    combo.deselectItemAtIndex(0);
    EXPECT_EQ(combo.indexOfSelectedItem(), 1) << "deselecting another item changes nothing";
    combo.deselectItemAtIndex(1);
    EXPECT_EQ(combo.indexOfSelectedItem(), NSNotFoundIndex);
    EXPECT_EQ(combo.stringValue(), "     DIC 1") << "the text stays";

    // Selects an item again first, as the selection was cleared above and typing would otherwise
    // have nothing to drop.
    combo.selectItemAtIndex(0);
    combo.typeText("typed");
    EXPECT_EQ(combo.indexOfSelectedItem(), NSNotFoundIndex) << "typing drops the selection";

    // With two items, 2 is the first index past the end. A selection is cleared with
    // deselectItemAtIndex here, not by selecting -1.
    EXPECT_THROW(combo.selectItemAtIndex(2), NSRangeException);
    EXPECT_THROW(combo.selectItemAtIndex(-1), NSRangeException);
    combo.removeAllItems();
    EXPECT_EQ(combo.numberOfItems(), 0);
    EXPECT_THROW(combo.itemObjectValueAtIndex(0), NSRangeException);
}

TEST(Stepper, ClicksStayWithinTheRangeOrWrap) {
    struct Case {
        bool wraps;
        double start;
        bool up;
        double expected;
    };
    // Without wrapping, a step past a limit stops there: 99.5 + 1 is 100.5 and becomes 100, and
    // 0.5 - 1 is -0.5 and becomes 0. With wrapping, a step up from 100 gives 0 and a step down
    // from 0 gives 100.
    const Case cases[] = {
        {false, 99.5, true, 100}, {false, 100, true, 100}, {false, 0.5, false, 0},
        {false, 50, true, 51},    {true, 100, true, 0},    {true, 0, false, 100},
    };
    for (const Case& c : cases) {
        NSStepper stepper;
        stepper.setMinValue(0);
        stepper.setMaxValue(100);
        stepper.setIncrement(1);
        stepper.setValueWraps(c.wraps);
        stepper.setDoubleValue(c.start);
        ActionRecorder target;
        target.wire(stepper);
        // A click counts as done even when the value cannot move, as in the row that starts at 100
        // and stays there: it returns true and sends its action.
        ASSERT_TRUE(c.up ? stepper.clickUp() : stepper.clickDown());
        EXPECT_DOUBLE_EQ(stepper.doubleValue(), c.expected)
            << "wraps " << c.wraps << " from " << c.start << (c.up ? " up" : " down");
        EXPECT_EQ(target.senders.size(), 1u) << "each click sends the action";
    }
    NSStepper stepper;
    // The maximum is set before the value, because a value is fitted to the range in force when it
    // is set.
    stepper.setMaxValue(10);
    stepper.setDoubleValue(42);
    EXPECT_DOUBLE_EQ(stepper.doubleValue(), 10) << "a set value is put into the range";
}

TEST(TabView, ShowsOnlyTheSelectedPageAndRaisesForBadIndexes) {
    NSTabView tabs;
    for (int i = 0; i < 2; ++i) {
        auto item = std::make_unique<NSTabViewItem>("page" + std::to_string(i));
        auto page = std::make_unique<NSView>();
        auto button = std::make_unique<NSButton>();
        // The pages' buttons get tags 10 and 11, so a tag lookup tells which page is reachable
        // from the tab view.
        button->setTag(10 + i);
        page->addSubview(std::move(button));
        item->setView(std::move(page));
        tabs.addTabViewItem(std::move(item));
    }
    // No page was selected explicitly; the first one added becomes the selected one.
    EXPECT_EQ(tabs.indexOfSelectedTabViewItem(), 0);
    EXPECT_NE(tabs.viewWithTag(10), nullptr);
    EXPECT_EQ(tabs.viewWithTag(11), nullptr) << "the hidden page's controls are not reached";
    tabs.selectTabViewItemAtIndex(1);
    EXPECT_EQ(tabs.viewWithTag(10), nullptr);
    ASSERT_NE(tabs.viewWithTag(11), nullptr);
    // The chain goes from button to page to tab view, so the selected page is a direct subview of
    // the tab view.
    EXPECT_EQ(tabs.viewWithTag(11)->superview()->superview(), &tabs);
    EXPECT_EQ(tabs.selectedTabViewItem()->identifier(), "page1");
    tabs.tabViewItemAtIndex(0)->setLabel("Measurement");
    EXPECT_EQ(tabs.tabViewItems()[0]->label(), "Measurement");
    tabs.setTabViewType(NSNoTabsNoBorder);
    EXPECT_EQ(tabs.tabViewType(), 6);
    EXPECT_THROW(tabs.tabViewItemAtIndex(2), NSRangeException);
    EXPECT_THROW(tabs.selectTabViewItemAtIndex(-1), NSRangeException);
    // Neither failed call moved the selection away from the second page.
    EXPECT_EQ(tabs.indexOfSelectedTabViewItem(), 1);
}

TEST(View, TreeLookupsAndGeometry) {
    NSView root(NSMakeRect(0, 0, 200, 100));
    auto child = std::make_unique<NSView>(NSMakeRect(10, 20, 50, 30));
    child->setTag(7);
    child->setToolTip("tip");
    NSView* c = root.addSubview(std::move(child));
    // Moves the view without resizing it. The frame is in the superview's coordinates and follows
    // the move, while the bounds are in the view's own and keep their origin at 0, 0.
    c->setFrameOrigin(NSMakePoint(5, 6));
    EXPECT_EQ(c->frame(), NSMakeRect(5, 6, 50, 30));
    EXPECT_EQ(c->bounds(), NSMakeRect(0, 0, 50, 30));
    EXPECT_EQ(root.viewWithTag(7), c);
    EXPECT_EQ(root.viewWithTag(8), nullptr);
    EXPECT_EQ(c->superview(), &root);
    EXPECT_FALSE(c->isFlipped());
    EXPECT_TRUE(NSTableView().isFlipped());
    // Removal hands ownership back to the caller. Keeping the result is what leaves the view alive
    // for the checks below; dropping it would destroy the view.
    std::unique_ptr<NSView> taken = c->removeFromSuperview();
    EXPECT_EQ(taken.get(), c);
    EXPECT_TRUE(root.subviews().empty());
    EXPECT_EQ(taken->superview(), nullptr);
}

TEST(Window, FirstResponderEndsEditingAndForgetsViewsThatGoAway) {
    NSWindow window(NSMakeRect(0, 0, 300, 200));
    window.makeKeyAndOrderFront();
    auto field = std::make_unique<NSTextField>();
    // Taken before the move below empties the unique_ptr; the object itself stays at the same
    // address.
    NSTextField* f = field.get();
    window.contentView()->addSubview(std::move(field));
    f->typeText("x");
    EXPECT_EQ(window.firstResponder(), f);
    // The removed field is held on to, so the window must drop its first responder because the
    // view left the tree, not because it was destroyed.
    std::unique_ptr<NSView> removed = f->removeFromSuperview();
    EXPECT_EQ(window.firstResponder(), nullptr);
    window.setFrame(NSMakeRect(0, 0, 400, 300), true, false);
    window.center();
    // Centering changes the origin only and keeps the size of 400 by 300. The content view takes
    // that size too, with its own origin still at 0, 0.
    EXPECT_EQ(window.frame(), NSMakeRect(520, 400, 400, 300));
    EXPECT_EQ(window.contentView()->frame(), NSMakeRect(0, 0, 400, 300));
    window.orderOut();
    EXPECT_FALSE(window.isVisible());
    EXPECT_FALSE(window.isMainWindow());
}

}  // namespace
