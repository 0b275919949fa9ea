/*
 * Checks that a tree of kit views is mirrored by Qt widgets, in both directions. A test adds views
 * to the fixture's kit window, shows it, then looks up the widget that stands for each view. Mouse
 * and key events sent to a widget must change the kit's view, and the widget then shows the state
 * the kit settled on. Changes made by code on the kit side are checked after the screen is
 * flushed. Pixel checks on grabbed images cover what widget properties cannot tell, such as greyed
 * text, alignment and the focus frame.
 */
#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPointer>
#include <QPushButton>
#include <QRadioButton>

#include "FrontendFixture.h"
#include "frontend/ContainerWidget.h"
#include "frontend/Geometry.h"
#include "frontend/StepperWidget.h"
#include "frontend/TabViewWidget.h"
#include "frontend/TableViewWidget.h"
#include "frontend/host/WidgetEventInput.h"
#include "tests/support/ActionRecorder.h"

using namespace kit;
using frontend_test::add;

namespace {

// Kit frames count y from the bottom unless the superview is flipped, while Qt counts from the
// top. In the first case the top is 200 - 30 - 40 = 130; flipped, y stays 30.
TEST(Geometry, KitFramesBecomeQtGeometryExactly) {
    struct Case {
        NSRect frame;
        double superHeight;
        bool flipped;
        QRect expected;
    } cases[] = {
        {NSMakeRect(20, 30, 100, 40), 200, false, QRect(20, 130, 100, 40)},  // bottom-left origin
        {NSMakeRect(20, 30, 100, 40), 200, true, QRect(20, 30, 100, 40)},    // flipped superview
        {NSMakeRect(0, 0, 50, 50), 50, false, QRect(0, 0, 50, 50)},
        // Edges round on their own, so that views meeting in the kit meet on screen.
        {NSMakeRect(10.4, 0.6, 10.4, 9.8), 100, false, QRect(10, 90, 11, 9)},
    };
    // In the last case the left edge 10.4 becomes 10 and the right edge 20.8 becomes 21, so the
    // width is 11. The top 100 - 0.6 - 9.8 = 89.6 becomes 90 and the bottom 99.4 becomes 99, so
    // the height is 9. Rounding the sizes themselves would give 10 and 10.
    for (const Case& c : cases) {
        EXPECT_EQ(frontend::qtRect(c.frame, c.superHeight, c.flipped), c.expected)
            << c.frame.origin.x << " " << c.frame.origin.y;
    }
}

// Every test starts with an empty window 400 wide and 300 high that is not yet on screen. Tests
// add their views to content and then show the window, either through shown() or directly.
class Widgets : public frontend_test::ScreenTest {
  protected:
    void SetUp() override {
        ScreenTest::SetUp();
        window = std::make_unique<NSWindow>(NSMakeRect(100, 100, 400, 300));
        window->setTitle("Test");
        content = window->contentView();
    }
    void TearDown() override {
        // The kit window is destroyed while the base fixture is still set up, and content dangles
        // from here on.
        window.reset();
        ScreenTest::TearDown();
    }
    // Shows the window and answers the widget of a view in it.
    template <class T>
    T* shown(const NSView* view) {
        window->makeKeyAndOrderFront(nullptr);
        return widget<T>(view);
    }

    std::unique_ptr<NSWindow> window;
    // Borrowed from the window, which owns it and the views added below it.
    NSView* content = nullptr;
    ActionRecorder target;
};

TEST_F(Widgets, EveryKitViewHasItsWidgetInItsPlace) {
    auto* box = add<NSBox>(*content, NSMakeRect(10, 10, 380, 280), "box");
    auto* push = add<NSButton>(*box, NSMakeRect(10, 240, 100, 28), "push");
    auto* toggle = add<NSButton>(*box, NSMakeRect(120, 240, 100, 28), "toggle");
    toggle->setButtonType(NSButtonTypePushOnPushOff);
    auto* check = add<NSButton>(*box, NSMakeRect(10, 200, 100, 20), "check");
    check->setButtonType(NSButtonTypeSwitch);
    auto* radio = add<NSButton>(*box, NSMakeRect(120, 200, 100, 20), "radio");
    radio->setButtonType(NSButtonTypeRadio);
    auto* popUp = add<NSPopUpButton>(*box, NSMakeRect(10, 160, 150, 26), "popUp");
    auto* combo = add<NSComboBox>(*box, NSMakeRect(170, 160, 150, 26), "combo");
    auto* field = add<NSTextField>(*box, NSMakeRect(10, 120, 150, 22), "field");
    auto* label = add<NSTextField>(*box, NSMakeRect(170, 120, 150, 22), "label");
    // Both text fields are the same kit class; being neither editable nor selectable is what makes
    // this one a QLabel and not a QLineEdit.
    label->setEditable(false);
    label->setSelectable(false);
    auto* stepper = add<NSStepper>(*box, NSMakeRect(330, 120, 19, 27), "stepper");
    auto* scroll = add<NSScrollView>(*box, NSMakeRect(10, 10, 200, 100), "scroll");
    auto table = std::make_unique<NSTableView>(NSMakeRect(0, 0, 200, 100));
    // The scroll view takes over the table, leaving the local pointer empty, so the table is
    // reached through the returned pointer. The cast holds because that view was created as an
    // NSTableView just above.
    NSTableView* tableView = static_cast<NSTableView*>(scroll->setDocumentView(std::move(table)));
    auto* tabs = add<NSTabView>(*box, NSMakeRect(220, 10, 150, 100), "tabs");

    // Only this first lookup has to show the window; the later ones find it already up.
    EXPECT_NE(shown<frontend::ContainerWidget>(content), nullptr);
    auto* pushWidget = widget<QPushButton>(push);
    ASSERT_NE(pushWidget, nullptr);
    EXPECT_FALSE(pushWidget->isCheckable());
    // The box is at 10,10 of a 300 high window: its top at 300 - 10 - 280 = 10; the button at
    // 240 in the box's 280: its top at 280 - 240 - 28 = 12.
    EXPECT_EQ(widget<QWidget>(box)->geometry(), QRect(10, 10, 380, 280));
    EXPECT_EQ(pushWidget->geometry(), QRect(10, 12, 100, 28));
    ASSERT_NE(widget<QPushButton>(toggle), nullptr);
    EXPECT_TRUE(widget<QPushButton>(toggle)->isCheckable()) << "push on/push off stays pressed";
    ASSERT_NE(widget<QCheckBox>(check), nullptr);
    EXPECT_TRUE(widget<QCheckBox>(check)->isTristate()) << "mixed must be able to show";
    EXPECT_NE(widget<QRadioButton>(radio), nullptr);
    ASSERT_NE(widget<QComboBox>(popUp), nullptr);
    // Pop-up and combo box both become a QComboBox, so only editability tells them apart.
    EXPECT_FALSE(widget<QComboBox>(popUp)->isEditable());
    ASSERT_NE(widget<QComboBox>(combo), nullptr);
    EXPECT_TRUE(widget<QComboBox>(combo)->isEditable());
    EXPECT_NE(widget<QLineEdit>(field), nullptr);
    EXPECT_NE(widget<QLabel>(label), nullptr);
    EXPECT_NE(widget<frontend::StepperWidget>(stepper), nullptr);
    EXPECT_NE(widget<frontend::TableViewWidget>(tableView), nullptr);
    EXPECT_NE(widget<frontend::TabViewWidget>(tabs), nullptr);
    // All the classes here have a widget of their own and all frames fit their superviews, so
    // nothing may be reported.
    EXPECT_TRUE(screen->problems().empty());
}

TEST_F(Widgets, InputGoesToTheKitAndTheWidgetsShowWhatTheKitDecided) {
    auto* toggle = add<NSButton>(*content, NSMakeRect(10, 250, 100, 28), "toggle");
    toggle->setButtonType(NSButtonTypePushOnPushOff);
    target.wire(*toggle);
    auto* check = add<NSButton>(*content, NSMakeRect(10, 220, 100, 20), "check");
    check->setButtonType(NSButtonTypeSwitch);
    // Set from code, so the widget has to show the mixed state before any input reaches it.
    check->setState(NSControlStateValueMixed);
    target.wire(*check);
    auto* popUp = add<NSPopUpButton>(*content, NSMakeRect(10, 180, 150, 26), "popUp");
    popUp->addItemsWithTitles({"A", "B", "C"});
    popUp->setItemEnabledAtIndex(false, 1);
    target.wire(*popUp);
    auto* field = add<NSTextField>(*content, NSMakeRect(10, 140, 150, 22), "field");
    target.wire(*field);

    auto* toggleWidget = shown<QPushButton>(toggle);
    ASSERT_NE(toggleWidget, nullptr);
    QTest::mouseClick(toggleWidget, Qt::LeftButton);
    EXPECT_EQ(toggle->state(), NSControlStateValueOn) << "the kit toggles before the action";
    EXPECT_EQ(target.senders.size(), 1u);
    EXPECT_TRUE(toggleWidget->isChecked());

    auto* checkWidget = widget<QCheckBox>(check);
    EXPECT_EQ(checkWidget->checkState(), Qt::PartiallyChecked);
    QTest::keyClick(checkWidget, Qt::Key_Space);
    EXPECT_EQ(check->state(), NSControlStateValueOn) << "from mixed a click turns it on";
    EXPECT_EQ(widget<QCheckBox>(check)->checkState(), Qt::Checked);

    // The keyboard on a pop-up: the disabled item is passed over.
    auto* popUpWidget = widget<QComboBox>(popUp);
    QTest::keyClick(popUpWidget, Qt::Key_Down);
    // The selection moves from A at 0 past the disabled B at 1 to C at 2.
    EXPECT_EQ(popUp->indexOfSelectedItem(), 2);
    EXPECT_EQ(popUpWidget->currentIndex(), 2);

    auto* edit = widget<QLineEdit>(field);
    edit->setFocus();
    // The three escaped bytes are one character in UTF-8, so the text must survive the way into Qt
    // and back into the kit.
    frontend::typeKeys(edit, QString::fromUtf8("DIC 1 \xe8\x89\xb2"));
    EXPECT_EQ(field->stringValue(), "DIC 1 \xe8\x89\xb2")
        << "typed text is the field's value at once";
    // The recorder already holds the actions of the controls used above, so only the difference
    // counts.
    std::size_t before = target.senders.size();
    QTest::keyClick(edit, Qt::Key_Return);
    EXPECT_EQ(target.senders.size(), before + 1) << "Return commits and sends the action once";
    EXPECT_FALSE(field->isEditing());

    // A disabled control takes nothing; a program's changes show once done.
    toggle->setEnabled(false);
    toggle->setTitle("Renamed");
    popUp->selectItemAtIndex(0);
    screen->flush();
    EXPECT_FALSE(toggleWidget->isEnabled());
    EXPECT_EQ(toggleWidget->text(), "Renamed");
    EXPECT_EQ(popUpWidget->currentIndex(), 0);
    QTest::mouseClick(toggleWidget, Qt::LeftButton);
    // Still on from the first click: had the disabled button taken this one, it would have gone
    // off.
    EXPECT_EQ(toggle->state(), NSControlStateValueOn);
    check->setHidden(true);
    screen->flush();
    EXPECT_FALSE(checkWidget->isVisible());
}

// What the kit has disabled is drawn disabled, whatever colours the view sets for itself: its
// text greyed, for every kind of control.
TEST_F(Widgets, DisabledControlsAreDrawnDisabled) {
    auto* push = add<NSButton>(*content, NSMakeRect(10, 250, 120, 28), "push");
    push->setTitle("Select...");
    auto* check = add<NSButton>(*content, NSMakeRect(10, 220, 120, 20), "check");
    check->setButtonType(NSButtonTypeSwitch);
    check->setTitle("Correction");
    auto* popUp = add<NSPopUpButton>(*content, NSMakeRect(10, 180, 150, 26), "popUp");
    popUp->addItemsWithTitles({"Standard"});
    auto* combo = add<NSComboBox>(*content, NSMakeRect(170, 180, 150, 26), "combo");
    combo->setStringValue("TOYO 0120");
    auto* field = add<NSTextField>(*content, NSMakeRect(10, 140, 150, 22), "field");
    field->setStringValue("0.00");
    // A field with its own text colour (the editor's value fields set black).
    auto* coloured = add<NSTextField>(*content, NSMakeRect(170, 140, 150, 22), "coloured");
    coloured->setStringValue("50.00");
    coloured->setTextColor(NSColor::blackColor());
    coloured->setBackgroundColor(NSColor::whiteColor());
    coloured->setDrawsBackground(true);
    window->makeKeyAndOrderFront(nullptr);
    // The lowest grey value in the picture, 0 for black and 255 for white. Greyed text raises it,
    // so one number serves for every kind of control.
    auto darkest = [](const QImage& image) {
        int dark = 255;
        for (int y = 0; y < image.height(); ++y)
            for (int x = 0; x < image.width(); ++x) dark = std::min(dark, qGray(image.pixel(x, y)));
        return dark;
    };
    for (NSControl* control :
         std::initializer_list<NSControl*>{push, check, popUp, combo, field, coloured}) {
        QWidget* w = widget<QWidget>(control);
        ASSERT_NE(w, nullptr) << control->identifier();
        // Taken before the control is disabled, so that each widget is compared with itself and
        // not with a fixed colour.
        QImage enabled = w->grab().toImage();
        control->setEnabled(false);
        screen->flush();
        EXPECT_FALSE(w->isEnabled()) << control->identifier();
        // The margin rules out a barely visible change: if the darkest enabled pixel is 0, the
        // darkest disabled one must be at least 41.
        EXPECT_GT(darkest(w->grab().toImage()), darkest(enabled) + 40)
            << control->identifier() << ": its text greyed";
    }
}

// A label's text sits where its alignment says (the end labels under a slider).
TEST_F(Widgets, ALabelsTextSitsWhereItsAlignmentSays) {
    struct Case {
        NSTextAlignment alignment;
        int lowest, highest;  // where the text's first dark column may fall
    };
    // Columns within a label 200 wide, both ends included. Centred text 40 wide, for example,
    // starts at (200 - 40) / 2 = 80, inside 60 to 100.
    const Case cases[] = {{NSTextAlignmentNatural, 0, 10},
                          {NSTextAlignmentRight, 150, 199},
                          {NSTextAlignmentCenter, 60, 100}};
    for (const Case& c : cases) {
        auto* label = add<NSTextField>(*content, NSMakeRect(10, 140, 200, 20), "label");
        label->setEditable(false);
        // The scan below takes any dark pixel for text, so no border may be drawn.
        label->setBezeled(false);
        label->setStringValue("Bright");
        label->setAlignment(c.alignment);
        window->makeKeyAndOrderFront(nullptr);
        QWidget* w = widget<QWidget>(label);
        ASSERT_NE(w, nullptr);
        QImage image = w->grab().toImage();
        // Columns are scanned from the left until one holds a dark pixel. If none does, first
        // stays -1 and fails every lower limit, so a label without text cannot pass.
        int first = -1;
        for (int x = 0; x < image.width() && first < 0; ++x)
            for (int y = 0; y < image.height(); ++y)
                if (qGray(image.pixel(x, y)) < 100) first = x;
        EXPECT_GE(first, c.lowest) << c.alignment;
        EXPECT_LE(first, c.highest) << c.alignment;
        // The returned owner is dropped, so the label is destroyed here and the next case can put
        // its own in the same place under the same identifier.
        label->removeFromSuperview();
        screen->flush();
    }
}

// A stepper's arrows cover it whole; its focus shows as a frame drawn around it.
TEST_F(Widgets, AFocusedStepperShowsItsFocus) {
    auto* stepper = add<NSStepper>(*content, NSMakeRect(100, 100, 19, 28), "stepper");
    window->makeKeyAndOrderFront(nullptr);
    QWidget* w = widget<QWidget>(stepper);
    ASSERT_NE(w, nullptr);
    // One fixed pixel format without alpha lets whole pictures and single pixels be compared
    // exactly.
    auto picture = [w] { return w->grab().toImage().convertToFormat(QImage::Format_RGB32); };
    const QColor highlight = w->palette().color(QPalette::Highlight);
    // Events still waiting from showing the window are delivered first, so that a late focus
    // change cannot alter the pictures. The focus events are then sent straight to the widget,
    // which does not depend on the platform activating the window.
    QApplication::processEvents();
    QFocusEvent out(QEvent::FocusOut, Qt::TabFocusReason);
    QApplication::sendEvent(w, &out);
    const QImage plain = picture();
    EXPECT_NE(plain.pixelColor(0, w->height() / 2), highlight);
    QFocusEvent in(QEvent::FocusIn, Qt::TabFocusReason);
    QApplication::sendEvent(w, &in);
    // The frame in the highlight colour at the widget's edge, the arrows inside it.
    const QImage focused = picture();
    EXPECT_EQ(focused.pixelColor(0, w->height() / 2), highlight);
    EXPECT_EQ(focused.pixelColor(w->width() / 2, 0), highlight);
    QApplication::sendEvent(w, &out);
    // Losing the focus must leave no trace of the frame, so the whole picture is compared and not
    // just the edge.
    EXPECT_EQ(picture(), plain);
}

TEST_F(Widgets, TabsShowTheSelectedPageAndWidgetsGoWithTheirViews) {
    auto* tabs = add<NSTabView>(*content, NSMakeRect(0, 0, 400, 300), "tabs");
    for (const char* id : {"one", "two"}) {
        auto item = std::make_unique<NSTabViewItem>(id);
        item->setLabel(id);
        item->setView(std::make_unique<NSView>(NSMakeRect(0, 0, 400, 270)));
        tabs->addTabViewItem(std::move(item));
    }
    auto* tabsWidget = shown<frontend::TabViewWidget>(tabs);
    ASSERT_NE(tabsWidget, nullptr);
    // Both pages have a widget from the start; selecting a tab changes only which one is visible.
    QWidget* one = screen->widgetOf(tabs->tabViewItemAtIndex(0)->view());
    QWidget* two = screen->widgetOf(tabs->tabViewItemAtIndex(1)->view());
    ASSERT_TRUE(one && two);
    EXPECT_TRUE(one->isVisible());
    EXPECT_FALSE(two->isVisible());
    // Clicks the middle of the second tab, as a person would, so the selection has to travel from
    // Qt's tab bar to the kit.
    QTest::mouseClick(tabsWidget->tabBar(), Qt::LeftButton, {},
                      tabsWidget->tabBar()->tabRect(1).center());
    EXPECT_EQ(tabs->indexOfSelectedTabViewItem(), 1);
    screen->flush();
    EXPECT_FALSE(one->isVisible());
    EXPECT_TRUE(two->isVisible());
    // A program's selection shows too.
    tabs->selectTabViewItemAtIndex(0);
    screen->flush();
    EXPECT_TRUE(one->isVisible());
    EXPECT_EQ(tabsWidget->tabBar()->currentIndex(), 0);

    // A view that goes away takes its widget with it; nothing is left pointing at it.
    QPointer<QWidget> gone = tabsWidget;
    std::unique_ptr<NSView> removed = tabs->removeFromSuperview();
    removed.reset();
    // Qt carries out deleteLater through posted events of this type. Sending them here makes a
    // deletion still waiting happen before the check.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_TRUE(gone.isNull());
    EXPECT_EQ(screen->widgetOf(tabs), nullptr);
    // A flush after the view's death must not trip over anything left waiting for it.
    screen->flush();
}

TEST_F(Widgets, UnknownViewClassesAndFramesOutsideAreShownAndTold) {
    // A view class the frontend has no widget for, so a container with a placeholder text has to
    // stand in.
    struct Gauge : NSView {
        using NSView::NSView;
    };
    add<Gauge>(*content, NSMakeRect(10, 10, 100, 50), "gauge");
    // Its right edge is at 350 + 100 = 450, beyond the 400 of the content view, which grows only
    // in height below.
    add<NSButton>(*content, NSMakeRect(350, 280, 100, 40), "far");
    // Outside only until the code that loaded it grows its superview, in the same action.
    add<NSButton>(*content, NSMakeRect(10, 300, 50, 20), "grown");
    auto* placeholder = shown<frontend::ContainerWidget>(content->viewWithIdentifier("gauge"));
    ASSERT_NE(placeholder, nullptr);
    EXPECT_FALSE(placeholder->placeholder().isEmpty());
    // The button "grown" ends at 300 + 20 = 320, outside 300 but inside 330. The resize comes
    // before events are processed, so only the final frame may be judged.
    content->setFrameSize(NSMakeSize(400, 330));
    QApplication::processEvents();
    // One problem for the unknown class and one for "far"; a third would mean "grown" was reported
    // too early.
    ASSERT_EQ(screen->problems().size(), 2u);
    EXPECT_NE(screen->problems()[0].find("Gauge"), std::string::npos) << screen->problems()[0];
    EXPECT_NE(screen->problems()[1].find("\"far\" lies outside"), std::string::npos)
        << screen->problems()[1];
    // Drawn, clipped by its window, and nothing breaks.
    QImage picture = screen->windowWidget(*window)->grab().toImage();
    // Only the content view grew, so the window's picture keeps its first size.
    EXPECT_EQ(picture.size(), QSize(400, 300));
}

}  // namespace
