// The real pane from the real nibs in the print panel's window: what its pixels mean, how the
// keyboard reaches it, and how assistive technology names it.

#include <QAccessible>
#include <QComboBox>
#include <QPushButton>
#include <QTimer>
#include <functional>

#include "FrontendFixture.h"
#include "frontend/Colors.h"

#include "frontend/TabViewWidget.h"
#include "frontend/TableViewWidget.h"
#include "frontend/host/HostWidgets.h"
#include "frontend/host/PrintPanelWindow.h"
#include "frontend/host/WidgetEventInput.h"
#include "host/PPSPUIControl.h"
#include "host/PrintPanel.h"
#include "hostprogram/SamplePress.h"

using ComNORVESTAX4MORAV1ProductionPress_Plugin::PPSPUIControl;

namespace {

// Opens the sample press's panel from the built bundle, shows it in the print panel window and
// drives it with widget input, then checks pixels, visibility, accessible names and focus order.
// Kit views are found by identifier or keyword, and the screen gives the widget that stands for
// each. Changes on the kit side are flushed to the widgets before these are looked at. A dialog
// blocks the call that opens it, so its checks are queued beforehand and run inside its own loop.
class PaneWindow : public frontend_test::ScreenTest {
  protected:
    void SetUp() override {
        // The base makes the screen and the modal driver that everything below is built on, so it
        // goes first.
        ScreenTest::SetUp();
        auto opened = host::PrintPanel::open(COLORPANE_BUNDLE_DIR, host::samplePress());
        // A fatal failure here keeps the test body from running; TearDown still runs, and
        // resetting the pointers not yet filled does nothing.
        ASSERT_NE(opened.panel, nullptr) << opened.error;
        panel = std::move(opened.panel);
        frontend::addHostWidgets(*screen);
        window = std::make_unique<frontend::PrintPanelWindow>(*screen, *panel);
        window->show();
        screen->flush();
        input = std::make_unique<frontend::WidgetEventInput>(*screen, *window);
    }
    void TearDown() override {
        // The reverse of SetUp: each object was constructed from ones released after it, and the
        // base drops the screen last.
        input.reset();
        window.reset();
        panel.reset();
        ScreenTest::TearDown();
    }

    kit::NSView* pane(const std::string& identifier) const {
        kit::NSView* v = panel->paneView()->viewWithIdentifier(identifier);
        // ASSERT cannot be used in a function that returns a value, so a missing view is recorded
        // as a failure and the null still goes back to the caller.
        EXPECT_NE(v, nullptr) << identifier;
        return v;
    }
    PPSPUIControl* control(const std::string& keyword) const {
        PPSPUIControl* c = panel->controlForKeyword(keyword);
        EXPECT_NE(c, nullptr) << keyword;
        return c;
    }
    void set(const std::string& keyword, const std::string& key) {
        PPSPUIControl* c = control(keyword);
        const auto& entries = c->popUpEntries();
        for (std::size_t i = 0; i < entries.size(); ++i) {
            if (entries[i][1] == key) {
                ASSERT_TRUE(input->pick(*c->popUpButton(), static_cast<kit::NSInteger>(i)));
                return;
            }
        }
        FAIL() << keyword << " has no " << key;
    }
    // Runs `look` on the dialog that the action opens, once its loop turns; then Escape.
    void inDialog(const std::function<void()>& open,
                  const std::function<void(frontend::WindowWidget&)>& look) {
        // Set only after `look` has returned, so a dialog that never opened fails the test instead
        // of passing unnoticed.
        bool looked = false;
        driver->runStarting = [&] {
            // The hook runs as the modal run starts, before its loop handles events; the zero
            // timer puts the work off until that loop turns.
            QTimer::singleShot(0, [&] {
                kit::NSWindow* w = kit::NSApplication::sharedApplication().modalWindow();
                ASSERT_NE(w, nullptr);
                screen->flush();
                frontend::WindowWidget* widget = screen->existingWindowWidget(w);
                ASSERT_NE(widget, nullptr);
                look(*widget);
                looked = true;
                QTest::keyClick(widget, Qt::Key_Escape);
            });
        };
        // Returns only when the dialog's run has ended, which is why the hook is installed before
        // it.
        open();
        // The hook holds references to this call's locals, so it must not outlive the call or fire
        // for a later dialog.
        driver->runStarting = nullptr;
        EXPECT_TRUE(looked);
    }
    // Counts exact matches only: an edge pixel blended with its background is not counted, so
    // callers ask for a minimum rather than the full area.
    static int pixelsOf(const QImage& image, QColor colour) {
        int n = 0;
        for (int y = 0; y < image.height(); ++y)
            for (int x = 0; x < image.width(); ++x) n += image.pixelColor(x, y) == colour;
        return n;
    }

    std::unique_ptr<host::PrintPanel> panel;
    std::unique_ptr<frontend::PrintPanelWindow> window;
    std::unique_ptr<frontend::WidgetEventInput> input;
};

TEST_F(PaneWindow, ASwatchsPixelsAreItsColour) {
    ASSERT_TRUE(input->click(*static_cast<kit::NSButton*>(pane("tabTwoColorPrint"))));
    PPSPUIControl* simulation = control("TwoColorPressSimulation");
    // Clicks until the value reads "On", at most twice: none if it is on already, a second if the
    // first click left another value. The bound keeps a box that never turns on from looping
    // forever.
    for (int i = 0; i < 2 && simulation->getStringValue() != std::optional<std::string>("On"); ++i)
        ASSERT_TRUE(input->click(*simulation->checkBox()));
    // The sample press's spot plate holds DIC 102 = C0 M50 Y100 K0 in its second row.
    QColor orange = frontend::qtColor(kit::NSColor::colorWithDeviceCyan(0, 0.5, 1, 0, 1));
    inDialog(
        [&] { input->click(*control("TwoColorPressSimulationSpotSpotName")->button()); },
        [&](frontend::WindowWidget& dialog) {
            kit::NSView* table = dialog.window()->contentView()->viewWithIdentifier("tableReplace");
            auto* rows = dynamic_cast<frontend::TableViewWidget*>(screen->widgetOf(table));
            ASSERT_NE(rows, nullptr);
            // Rows count from zero, so this is the second one; only its own rectangle is drawn
            // into the picture.
            QImage picture = rows->grab(rows->rowRect(1)).toImage();
            EXPECT_GE(pixelsOf(picture, orange), 50) << "the swatch of row 2";
            // The row above must hold none of the colour, which shows that it comes from the entry
            // and not from the table's own drawing.
            EXPECT_EQ(pixelsOf(rows->grab(rows->rowRect(0)).toImage(), orange), 0);
            // The arrow between source and destination: the bundle's image, its pixels.
            QWidget* arrow =
                screen->widgetOf(dialog.window()->contentView()->viewWithIdentifier("imageArrow"));
            ASSERT_NE(arrow, nullptr);
            auto* arrowView = static_cast<kit::NSImageView*>(
                dialog.window()->contentView()->viewWithIdentifier("imageArrow"));
            // Checked before the pixels are counted, so an image that failed to load is told apart
            // from one drawn wrongly.
            ASSERT_TRUE(arrowView->image() && arrowView->image()->bitmap())
                << "the image has its pixels";
            EXPECT_GE(pixelsOf(arrow->grab().toImage(), QColor(80, 80, 80)), 200);
        });
}

// Text typed into a field counts when the next click comes without Return, as a person expects.
TEST_F(PaneWindow, TypedTextCountsWithoutReturn) {
    ASSERT_TRUE(input->click(*static_cast<kit::NSButton*>(pane("tabTwoColorPrint"))));
    PPSPUIControl* simulation = control("TwoColorPressSimulation");
    for (int i = 0; i < 2 && simulation->getStringValue() != std::optional<std::string>("On"); ++i)
        ASSERT_TRUE(input->click(*simulation->checkBox()));
    inDialog([&] { input->click(*control("TwoColorPressSimulationSpotSpotName")->button()); },
             [&](frontend::WindowWidget& dialog) {
                 kit::NSView* content = dialog.window()->contentView();
                 auto* table =
                     static_cast<kit::NSTableView*>(content->viewWithIdentifier("tableReplace"));
                 ASSERT_NE(table, nullptr);
                 // Taken before anything is typed, so the check after Add does not depend on how
                 // many rows the sample press supplies.
                 kit::NSInteger rows = table->numberOfRows();
                 for (auto [identifier, text] : {std::pair{"spotColorTextSrc", "DIC 110"},
                                                 std::pair{"spotColorText", "TOYO 0120"}}) {
                     QWidget* edit = screen->widgetOf(content->viewWithIdentifier(identifier));
                     ASSERT_NE(edit, nullptr) << identifier;
                     // No Return is sent: clicking the second field takes the focus from the
                     // first, and clicking Add takes it from the second.
                     QTest::mouseClick(edit, Qt::LeftButton);
                     frontend::typeKeys(edit, QString::fromUtf8(text));
                 }
                 QWidget* add = screen->widgetOf(content->viewWithIdentifier("buttonAdd"));
                 ASSERT_NE(add, nullptr);
                 QTest::mouseClick(add, Qt::LeftButton);
                 screen->flush();
                 ASSERT_EQ(table->numberOfRows(), rows + 1);
                 // Read from the kit's field, not the widget, to show that the typed text got
                 // through to the kit.
                 EXPECT_EQ(
                     static_cast<kit::NSTextField*>(content->viewWithIdentifier("spotColorTextSrc"))
                         ->stringValue(),
                     "DIC 110");
                 // The Escape that follows asks whether to discard the new row: Return discards it.
                 driver->runStarting = [&] {
                     // Takes the place of inDialog's hook, so the alert raised by the closing
                     // Escape is answered here and `look` is not run on it again. By the time this
                     // fires, the modal window is the alert.
                     QTimer::singleShot(0, [&] {
                         kit::NSWindow* alert =
                             kit::NSApplication::sharedApplication().modalWindow();
                         screen->flush();
                         QTest::keyClick(screen->existingWindowWidget(alert), Qt::Key_Return);
                     });
                 };
             });
}

TEST_F(PaneWindow, ADisabledControlIsDrawnDisabled) {
    kit::NSPopUpButton* popUp = control("ColorMode")->popUpButton();
    QWidget* w = screen->widgetOf(popUp);
    ASSERT_NE(w, nullptr);
    // The lowest grey level in the picture, from 0 for black to 255 for white; on a light control
    // that is its text. If the enabled text reaches 30, the disabled one must stay above 70.
    auto darkest = [](const QImage& image) {
        int dark = 255;
        for (int y = 0; y < image.height(); ++y)
            for (int x = 0; x < image.width(); ++x) dark = std::min(dark, qGray(image.pixel(x, y)));
        return dark;
    };
    QImage enabled = w->grab().toImage();
    // Disabled on the kit's view, not the widget; the flush carries it over before the second
    // picture is taken.
    popUp->setEnabled(false);
    screen->flush();
    QImage disabled = w->grab().toImage();
    EXPECT_NE(enabled, disabled);
    EXPECT_GT(darkest(disabled), darkest(enabled) + 40) << "its text greyed";
    EXPECT_FALSE(input->pick(*popUp, 1)) << "and out of reach";
}

TEST_F(PaneWindow, TheShownPageIsTheSelectedOne) {
    auto* tabs = static_cast<kit::NSTabView*>(pane("tabView"));
    // Kept from before the first click and compared at the end, so a window whose pixels never
    // change fails even if the visibility flags are right.
    QImage before = window->grab().toImage();
    for (const char* tab : {"tabColorAdjustment", "tabTwoColorPrint", "tabCMS"}) {
        ASSERT_TRUE(input->click(*static_cast<kit::NSButton*>(pane(tab))));
        screen->flush();
        // Goes through all pages, not just the selected one, so a page left visible under another
        // is caught too.
        for (kit::NSTabViewItem* item : tabs->tabViewItems()) {
            EXPECT_EQ(screen->widgetOf(item->view())->isVisible(),
                      item == tabs->selectedTabViewItem())
                << tab << ": " << item->identifier();
        }
    }
    // The inner tab view's tabs are the kit's tabs.
    auto* inner = static_cast<kit::NSTabView*>(pane("tabViewCMS"));
    ASSERT_TRUE(input->clickTab(*inner, 2));
    EXPECT_EQ(inner->indexOfSelectedTabViewItem(), 2);
    screen->flush();
    EXPECT_TRUE(screen->widgetOf(inner->tabViewItemAtIndex(2)->view())->isVisible());
    EXPECT_NE(window->grab().toImage(), before);
}

// What assistive technology reads for a control: the label related to it, else its own name
// (a pop-up's own "name" here is its current item, so a label must name it).
QString nameOf(QAccessibleInterface* node) {
    // The first label with text in it wins; a blank one is passed over.
    for (const auto& [label, relation] : node->relations(QAccessible::Labelled)) {
        QString text = label->text(QAccessible::Name);
        if (!text.trimmed().isEmpty()) return text;
    }
    // For these roles only a name set on the widget counts. A pop-up showing "Gray" with neither
    // label nor accessible name gives an empty string here, not "Gray".
    if (node->role() == QAccessible::ComboBox || node->role() == QAccessible::EditableText ||
        node->role() == QAccessible::Slider) {
        auto* w = qobject_cast<QWidget*>(node->object());
        return w != nullptr ? w->accessibleName() : QString();
    }
    return node->text(QAccessible::Name);
}

TEST_F(PaneWindow, EveryControlIsNamedByTheLabelAPersonReads) {
    std::vector<std::string> unnamed;
    int controls = 0;
    std::function<void(QAccessibleInterface*)> walk = [&](QAccessibleInterface* node) {
        // Ends the whole branch, so controls on pages not shown are left out; that is why the walk
        // is repeated with each tab selected.
        if (node == nullptr || node->state().invisible) return;
        switch (node->role()) {
            case QAccessible::Button:
            case QAccessible::CheckBox:
            case QAccessible::RadioButton:
            case QAccessible::ComboBox:
            case QAccessible::EditableText:
            case QAccessible::Slider:
            case QAccessible::PageTab:
                ++controls;
                if (nameOf(node).trimmed().isEmpty()) {
                    QObject* o = node->object();
                    kit::NSView* v = nullptr;
                    // Climbs to the nearest widget that stands for a kit view, since the node may
                    // be a part inside one; a node with no widget is reported as "?".
                    for (auto* w = qobject_cast<QWidget*>(o); w != nullptr && v == nullptr;
                         w = w->parentWidget())
                        v = frontend::Screen::viewOf(w);
                    unnamed.push_back(std::to_string(node->role()) + " " +
                                      (v ? v->identifier() : "?"));
                }
                break;
            default: break;
        }
        // Children are visited whatever the node's role, because containers fall through to the
        // default case.
        for (int i = 0; i < node->childCount(); ++i) walk(node->child(i));
    };
    for (const char* tab : {"tabCMS", "tabColorAdjustment", "tabTwoColorPrint"}) {
        ASSERT_TRUE(input->click(*static_cast<kit::NSButton*>(pane(tab))));
        screen->flush();
        walk(QAccessible::queryAccessibleInterface(window.get()));
    }
    // A control visible on all three pages is counted three times. Without this check, a walk that
    // found nothing would pass.
    EXPECT_GT(controls, 40) << "the walk reaches the pane's controls";
    // The message is evaluated only when the expectation fails, so front() is not called on an
    // empty list.
    EXPECT_TRUE(unnamed.empty()) << unnamed.size() << " unnamed, the first " << unnamed.front();
    QWidget* colorMode = screen->widgetOf(control("ColorMode")->popUpButton());
    QString name = nameOf(QAccessible::queryAccessibleInterface(colorMode));
    // The label may end in a colon that the control's title lacks, so "Mode:" and "Mode" compare
    // equal.
    EXPECT_EQ(name.remove(QLatin1Char(':')).trimmed().toStdString(),
              control("ColorMode")->shownTitle());
}

TEST_F(PaneWindow, TabReachesEveryControlInTheNibsOrderAndTheKeysWork) {
    // The kit's order: the views a person can reach, depth first, as the nib lists them.
    std::vector<kit::NSView*> expected;
    std::function<void(kit::NSView*)> collect = [&](kit::NSView* v) {
        // Returns before the subviews, so a hidden view takes everything inside it off the list.
        if (v->isHidden()) return;
        QWidget* w = screen->widgetOf(v);
        // Tests the Tab bit, which the stronger focus policies contain as well. Tab views are left
        // out here because they are listed below, and only when their tab bar shows.
        if (w != nullptr && w->isVisible() && w->isEnabled() && (w->focusPolicy() & Qt::TabFocus) &&
            dynamic_cast<frontend::TabViewWidget*>(w) == nullptr) {
            expected.push_back(v);
        }
        if (auto* tabs = dynamic_cast<frontend::TabViewWidget*>(w);
            tabs && tabs->tabBar()->isVisible())
            expected.push_back(v);  // its tab bar
        for (kit::NSView* sub : v->subviews()) collect(sub);
    };
    collect(panel->paneView());
    ASSERT_GT(expected.size(), 10u);

    window->activateWindow();
    (void)QTest::qWaitForWindowActive(window.get(), 200);
    // Starts on a control outside the pane, so that the first view of the pane has to be reached
    // by Tab as well.
    window->panePopUp()->setFocus(Qt::TabFocusReason);
    std::vector<kit::NSView*> reached;
    // Eight spare presses allow for stops that add nothing to the list: with 20 views expected, at
    // most 28 presses are made, and fewer once all 20 are reached.
    for (std::size_t i = 0; i < expected.size() + 8 && reached.size() < expected.size(); ++i) {
        // The window's focus moves whether or not the offscreen screen made it active.
        QTest::keyClick(window->focusWidget(), Qt::Key_Tab);
        kit::NSView* v = nullptr;
        for (QWidget* w = window->focusWidget(); w != nullptr && v == nullptr;
             w = w->parentWidget())
            v = frontend::Screen::viewOf(w);
        // Several stops in a row inside one view count as one; coming back to a view after another
        // is recorded, and shows up as a wrong order.
        if (v != nullptr && (reached.empty() || reached.back() != v)) reached.push_back(v);
    }
    // Fatal, because the loop below indexes both lists by the same position.
    ASSERT_EQ(reached.size(), expected.size());
    for (std::size_t i = 0; i < expected.size(); ++i) {
        EXPECT_EQ(reached[i], expected[i])
            << i << ": " << reached[i]->identifier() << " instead of " << expected[i]->identifier();
    }

    // A push button from the keyboard: Space.
    auto* fake = static_cast<kit::NSButton*>(pane("tabColorAdjustment"));
    QWidget* button = screen->widgetOf(fake);
    button->setFocus(Qt::TabFocusReason);
    QTest::keyClick(button, Qt::Key_Space);
    // Index 1 is the second page, so the key did what a click on that button does.
    EXPECT_EQ(static_cast<kit::NSTabView*>(pane("tabView"))->indexOfSelectedTabViewItem(), 1);
}

}  // namespace
