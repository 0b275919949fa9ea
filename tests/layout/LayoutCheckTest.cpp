// The layout check itself: each small page below has one fault a person would see, or none.

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>

#include "kit/appkit/AppKit.h"
#include "tests/support/LayoutCheck.h"

namespace {

using namespace kit;

// Builds static text: with editing and bezel off, the check has to judge it as text that must fit
// its frame, since a reader cannot scroll it.
std::unique_ptr<NSTextField> label(const std::string& text, NSRect frame) {
    auto field = std::make_unique<NSTextField>(frame);
    field->setEditable(false);
    field->setBezeled(false);
    field->setStringValue(text);
    return field;
}

// Two rows of long names, one name per column.
class Names : public NSTableViewDataSource {
  public:
    NSInteger numberOfRowsInTableView(NSTableView*) override { return 2; }
    ObjectValue tableView(NSTableView*, NSTableColumn*, NSInteger row) override {
        // The first row fits the column used below and the second does not, so a check that looked
        // at the first row alone would find nothing.
        return ObjectValue(row == 0 ? std::string("short") : std::string("a name far too long"));
    }
};

// Builds a fresh page of 200 x 100 for each case and runs the check over it. A faulty page must
// give exactly one problem, so a case also fails when the check reports something extra.
TEST(LayoutCheck, FindsWhatAPersonWouldSeeWrongAndNothingElse) {
    Names names;
    struct Case {
        const char* what;
        std::function<void(NSView& page)> build;
        const char* problem;  // a piece of the one problem, or nullptr for none
    };
    const Case cases[] = {
        {"fitting texts side by side",
         [](NSView& p) {
             p.addSubview(label("Name:", NSMakeRect(0, 0, 50, 17)));
             // The second label starts at 50, just where the first ends; sharing an edge is no
             // overlap.
             p.addSubview(label("Colour", NSMakeRect(50, 0, 60, 17)));
         },
         nullptr},
        {"two labels over each other",
         [](NSView& p) {
             p.addSubview(label("a", NSMakeRect(0, 0, 50, 17)));
             // The first label covers 0 to 50 across and 0 to 17 up, the second 40 to 90 and 10 to
             // 27, so they share 10 x 7.
             p.addSubview(label("b", NSMakeRect(40, 10, 50, 17)));
         },
         "overlaps NSTextField \"b\" (40 10 50 17) by 10 x 7"},
        {"a hidden view is not seen",
         [](NSView& p) {
             p.addSubview(label("a", NSMakeRect(0, 0, 50, 17)));
             // Shown, this label would be wrong twice over: it covers the first one and runs 300
             // past the page.
             p.addSubview(label("hidden and far too long a text", NSMakeRect(0, 0, 500, 17)))
                 ->setHidden(true);
         },
         nullptr},
        {"a button past the page's edge",
         [](NSView& p) {
             // The button ends at 150 + 80 = 230 on a page 200 wide. Its short title fits, so the
             // edge is the only problem.
             auto b = std::make_unique<NSButton>(NSMakeRect(150, 0, 80, 28));
             b->setTitle("OK");
             p.addSubview(std::move(b));
         },
         "reaches outside"},
        {"a label too short for its text (13 points a wide character)",
         [](NSView& p) { p.addSubview(label("特色の名前:", NSMakeRect(0, 0, 60, 17))); },
         "text \"特色の名前:\" needs 76.8, has 60"},
        {"a wrapping text too long for its lines",
         [](NSView& p) {
             auto f = label("one two three four five six seven eight", NSMakeRect(0, 0, 120, 17));
             // Once a text wraps, height is what it can run out of: the words break into lines at
             // 120 wide, and the lines together need more than the 17 given.
             f->setWraps(true);
             p.addSubview(std::move(f));
         },
         "needs 46.8 high, has 17"},
        {"a pop-up too narrow for an item that is not shown",
         [](NSView& p) {
             auto b = std::make_unique<NSPopUpButton>(NSMakeRect(0, 0, 100, 26));
             b->addItemWithTitle("Off");
             b->addItemWithTitle("Relative colorimetric");
             // The short item is the one showing, so the problem can only come from looking
             // through the whole menu: the user may choose the long item later.
             b->selectItemAtIndex(0);
             p.addSubview(std::move(b));
         },
         "text \"Relative colorimetric\" needs"},
        {"a long value in a field the user types into scrolls there",
         [](NSView& p) {
             // Left editable, unlike the next case with the same frame and text, and that alone
             // decides whether the long value is a problem.
             auto f = std::make_unique<NSTextField>(NSMakeRect(0, 0, 60, 22));
             f->setStringValue("a profile name longer than the field");
             p.addSubview(std::move(f));
         },
         nullptr},
        {"a long value in a bezeled field the user cannot edit is cut off",
         [](NSView& p) {
             auto f = std::make_unique<NSTextField>(NSMakeRect(0, 0, 60, 22));
             f->setEditable(false);
             f->setStringValue("a profile name longer than the field");
             p.addSubview(std::move(f));
         },
         "text \"a profile name longer than the field\" needs"},
        {"shortened with an ellipsis but without the whole text to read, it is still cut off",
         [](NSView& p) {
             auto f = std::make_unique<NSTextField>(NSMakeRect(0, 0, 60, 22));
             f->setEditable(false);
             // The ellipsis by itself changes nothing: the reader still has no way to see the
             // missing part.
             f->setLineBreakMode(NSLineBreakByTruncatingMiddle);
             f->setStringValue("a profile name longer than the field");
             p.addSubview(std::move(f));
         },
         "needs"},
        {"shortened with an ellipsis and the whole text as its tool tip, it reads whole",
         [](NSView& p) {
             auto f = std::make_unique<NSTextField>(NSMakeRect(0, 0, 60, 22));
             f->setEditable(false);
             f->setLineBreakMode(NSLineBreakByTruncatingMiddle);
             f->setStringValue("a profile name longer than the field");
             // The tool tip repeats the value in full, which is what makes the shortening
             // acceptable.
             f->setToolTip("a profile name longer than the field");
             p.addSubview(std::move(f));
         },
         nullptr},
        {"a table cell too narrow for a name further down",
         [&names](NSView& p) {
             auto scroll = std::make_unique<NSScrollView>(NSMakeRect(0, 0, 200, 20));
             auto table = std::make_unique<NSTableView>(NSMakeRect(0, 0, 200, 20));
             auto column = std::make_unique<NSTableColumn>("name");
             // 100 is less than the 148.2 that the second row's name needs, though the table
             // itself is 200 wide: a cell's text is held against its column.
             column->setWidth(100);
             table->addTableColumn(std::move(column));
             // The source lives in the test, outside the loop, and so outlasts the page whose
             // table points at it.
             table->setDataSource(&names);
             scroll->setDocumentView(std::move(table));
             p.addSubview(std::move(scroll));
         },
         "column name cell [0 0 200 20]: text \"a name far too long\" needs 148.2"},
    };
    for (const Case& c : cases) {
        NSView page(NSMakeRect(0, 0, 200, 100));
        c.build(page);
        const std::vector<std::string> problems = layout_check::layoutProblems(page, "page");
        if (c.problem == nullptr) {
            EXPECT_TRUE(problems.empty()) << c.what << ":\n" << layout_check::describe(problems);
            continue;
        }
        // ASSERT rather than EXPECT, because the next line reads the first problem and must not
        // run on an empty list.
        ASSERT_EQ(problems.size(), 1u) << c.what << ":\n" << layout_check::describe(problems);
        EXPECT_NE(problems[0].find(c.problem), std::string::npos) << c.what << ": " << problems[0];
    }
}

TEST(LayoutCheck, MeasuresWithTheMeasurerAFrontEndInstalls) {
    NSView page(NSMakeRect(0, 0, 200, 100));
    page.addSubview(label("Name:", NSMakeRect(0, 0, 50, 17)));
    // The label fits by the measurer in place at the start, so the problem found later comes from
    // the new measurer alone.
    EXPECT_TRUE(layout_check::layoutProblems(page, "page").empty());
    NSStringDrawing::setMeasurer([](std::string_view text, const NSFont& font) {
        // Makes a character as wide as the font is high. "Name:" is five bytes, so 65 at 13
        // points; the 69 expected below is 4 more than the text itself. size() counts bytes, which
        // equals characters only for plain ASCII like this.
        return NSSize{static_cast<CGFloat>(text.size()) * font.pointSize(), font.pointSize()};
    });
    const auto problems = layout_check::layoutProblems(page, "page");
    // Taken out before the assertions, since ASSERT_EQ can leave the test early and the measurer
    // is static: it would go on measuring for the tests that follow.
    NSStringDrawing::setMeasurer(nullptr);
    ASSERT_EQ(problems.size(), 1u);
    EXPECT_NE(problems[0].find("needs 69, has 50"), std::string::npos) << problems[0];
}

}  // namespace
