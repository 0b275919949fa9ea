/*
 * Runs a two-column table in a scroll view and checks drawing, selection, highlight, scrolling and
 * clicks. Rows serves as data source and delegate at once and records what the table tells it,
 * while a RecordingGraphicsContext keeps the texts and fills that display() draws. The expected
 * rectangles rest on rows 19 points high in a view 57 points high, which shows three rows. The
 * context gathers operations until it is cleared, so a test that draws twice must clear it in
 * between.
 */
#include <gtest/gtest.h>

#include "kit/appkit/AppKit.h"
#include "kit/foundation/Exception.h"

using namespace kit;

namespace {

using Op = RecordingGraphicsContext::Operation;

// Rows read by position; a short row has nothing at the positions it lacks.
class Rows : public NSObject, public NSTableViewDataSource, public NSTableViewDelegate {
  public:
    std::vector<std::vector<std::string>> rows;
    int selectionChanges = 0;
    std::vector<std::pair<NSInteger, bool>> displayed;  // row, highlighted

    NSInteger numberOfRowsInTableView(NSTableView*) override {
        return static_cast<NSInteger>(rows.size());
    }
    // Turns the column's identifier into its position and reads the row there. For {"B"} the
    // column "comment" is position 1, past the single value, so an empty ObjectValue goes back. A
    // row outside the data makes at() throw.
    ObjectValue tableView(NSTableView* table, NSTableColumn* column, NSInteger row) override {
        NSInteger position = table->columnWithIdentifier(column->identifier());
        const auto& r = rows.at(static_cast<std::size_t>(row));
        if (position < 0 || static_cast<std::size_t>(position) >= r.size()) return ObjectValue();
        return ObjectValue(r[static_cast<std::size_t>(position)]);
    }
    void tableViewSelectionDidChange(const NSNotification& n) override {
        ++selectionChanges;
        lastSender = n.object();
    }
    using NSTableViewDelegate::tableView;
    // Notes each cell offered before drawing, including those that turn out to have no text.
    void tableView(NSTableView*, NSCell* cell, NSTableColumn*, NSInteger row) override {
        displayed.emplace_back(row, cell->isHighlighted());
    }
    const NSObject* lastSender = nullptr;
};

class TableViewTest : public ::testing::Test {
  protected:
    void SetUp() override {
        window = std::make_unique<NSWindow>(NSMakeRect(0, 0, 300, 200));
        auto scroll = std::make_unique<NSScrollView>(NSMakeRect(0, 0, 300, 57));
        auto t = std::make_unique<NSTableView>(NSMakeRect(0, 0, 300, 57));
        for (const char* id : {"name", "comment"}) {
            auto column = std::make_unique<NSTableColumn>(id);
            column->setWidth(100);
            t->addTableColumn(std::move(column));
        }
        // The scroll view takes ownership and the table is kept as a plain pointer, valid as long
        // as the window lives.
        table = static_cast<NSTableView*>(scroll->setDocumentView(std::move(t)));
        window->contentView()->addSubview(std::move(scroll));
        source.rows = {{"A", "first"}, {"B"}, {}, {"D", "fourth"}, {"E", "fifth"}};
        table->setDataSource(&source);
        table->setDelegate(&source);
        table->reloadData();
        NSGraphicsContext::setCurrentContext(&context);
    }
    // The window goes here, not with the members: they are destroyed in reverse order, so the data
    // source would otherwise be gone before the table that points to it.
    void TearDown() override {
        NSGraphicsContext::setCurrentContext(nullptr);
        window.reset();
        NSApplication::sharedApplication().resetForTesting();
    }

    std::unique_ptr<NSWindow> window;
    NSTableView* table = nullptr;
    Rows source;
    RecordingGraphicsContext context;
};

TEST_F(TableViewTest, ShortRowsDrawOnlyTheValuesTheyHave) {
    table->display();
    std::vector<std::string> texts;
    for (const Op& op : context.texts()) texts.push_back(op.text);
    // 57 points show rows 0 to 2 (19 points each).
    EXPECT_EQ(texts, (std::vector<std::string>{"A", "first", "B"}));
    ASSERT_EQ(context.texts().size(), 3u);
    // Column 1 starts 103 points after column 0 (104.5 - 1.5), three more than the column's width.
    // The text is 17 high and begins one point below the top of its row.
    EXPECT_EQ(context.texts()[1].rect, NSMakeRect(104.5, 1, 100, 17)) << "row 0, column 1";
    EXPECT_EQ(context.texts()[2].rect, NSMakeRect(1.5, 20, 100, 17)) << "row 1, column 0";
    // Three rows by two columns make six, though just three cells have a text.
    EXPECT_EQ(source.displayed.size(), 6u) << "every cell of the shown rows is offered";
}

TEST_F(TableViewTest, SelectionTellsTheDelegateOnceAndIsCheckedAgainstTheRows) {
    table->selectRow(3, false);
    EXPECT_EQ(table->selectedRow(), 3);
    EXPECT_EQ(source.selectionChanges, 1);
    EXPECT_EQ(source.lastSender, table);
    table->selectRow(3, false);
    EXPECT_EQ(source.selectionChanges, 1) << "no change, no message";
    EXPECT_THROW(table->selectRow(5, false), NSRangeException);
    EXPECT_THROW(table->selectRow(-1, false), NSRangeException);
    // The two refused calls must leave the earlier selection as it was.
    EXPECT_EQ(table->selectedRow(), 3);

    // Two rows are left, so the selected row 3 no longer exists; the reload drops it and reports
    // that as a second change.
    source.rows.resize(2);
    table->reloadData();
    EXPECT_EQ(table->numberOfRows(), 2);
    EXPECT_EQ(table->selectedRow(), NSNotFoundIndex) << "a row that is gone leaves the selection";
    EXPECT_EQ(source.selectionChanges, 2);

    table->selectRow(1, false);
    table->deselectRow(1);
    EXPECT_EQ(table->selectedRow(), NSNotFoundIndex);
}

TEST_F(TableViewTest, TheHighlightDependsOnWhetherTheTableIsTheKeyView) {
    window->makeKeyAndOrderFront();
    table->selectRow(1, false);
    table->display();
    ASSERT_EQ(context.fills().size(), 1u);
    // Row 1 begins at 1 x 19, and the fill spans the table's 300 points, not just its columns.
    EXPECT_EQ(context.fills()[0].rect, NSMakeRect(0, 19, 300, 19));
    EXPECT_EQ(context.fills()[0].color, NSColor::secondarySelectedControlColor());
    // Texts come in drawing order, "A", "first", "B", so index 2 is the selected row 1.
    EXPECT_EQ(context.texts()[2].color, NSColor::blackColor()) << "selected, but not the key view";

    context.clear();
    // The click makes the table the key view, which selectRow alone did not do; that is what
    // changes the colors.
    ASSERT_TRUE(table->clickRow(1));
    EXPECT_TRUE(table->isKeyView());
    table->display();
    EXPECT_EQ(context.fills()[0].color, NSColor::alternateSelectedControlColor());
    EXPECT_EQ(context.texts()[2].color, NSColor::whiteColor());
    EXPECT_EQ(context.texts()[0].color, NSColor::blackColor()) << "unselected rows stay black";
    window->orderOut();
}

TEST_F(TableViewTest, ScrollingARowIntoViewDrawsIt) {
    source.rows.push_back({"F"});
    table->setDataSource(&source);  // rows counted afresh, no reloadData
    // Six rows are 114 points high, so showing the last one puts the origin at 114 - 57 = 57, with
    // rows 3 to 5 in view.
    table->scrollRowToVisible(5);
    EXPECT_EQ(table->visibleRect(), NSMakeRect(0, 57, 300, 57));
    table->scrollRowToVisible(4);
    EXPECT_EQ(table->visibleRect(), NSMakeRect(0, 57, 300, 57)) << "already shown: no scrolling";
    // Row 2 starts at 38, and scrolling up goes just that far. The row is empty, so the first text
    // drawn is "D" from row 3.
    table->scrollRowToVisible(2);
    table->display();
    std::vector<std::string> texts;
    for (const Op& op : context.texts()) texts.push_back(op.text);
    EXPECT_EQ(texts, (std::vector<std::string>{"D", "fourth", "E", "fifth"})) << "rows 2 to 4";
    table->scrollRowToVisible(0);
    EXPECT_EQ(table->visibleRect().origin.y, 0);
}

TEST_F(TableViewTest, ClickingARowTheDelegateRefusesKeepsTheSelection) {
    struct Refusing : Rows {
        // Row 2 exists in the data, so clicking it is a valid click that the delegate turns down,
        // unlike row 9 below, which throws.
        bool tableView(NSTableView*, NSInteger row) override { return row != 2; }
        using Rows::tableView;
    } refusing;
    refusing.rows = source.rows;
    table->setDataSource(&refusing);
    table->setDelegate(&refusing);
    table->reloadData();
    window->makeKeyAndOrderFront();
    table->clickRow(1);
    table->clickRow(2);
    EXPECT_EQ(table->selectedRow(), 1);
    // The clicked row is recorded even when the selection stays where it was.
    EXPECT_EQ(table->clickedRow(), 2);
    EXPECT_THROW(table->clickRow(9), NSRangeException);
    window->orderOut();
}

}  // namespace
