/*
 * Checks how IconedCell draws a colour square and a text beside it. Swatches supplies the colour
 * for a text; draw() sets the text, lets the cell draw its interior and returns the recorded
 * operations in order. The fixture keeps a recording context current for the whole test, so the
 * cell's drawing lands there and not on a screen. The swatch is recorded as a composited image
 * together with its own contents, which is how the tests read its fill colour.
 */
#include "plugin/dialogs/IconedCell.h"

#include <gtest/gtest.h>

#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "kit/appkit/NSApplication.h"
#include "kit/appkit/NSGraphicsContext.h"
#include "kit/appkit/NSTableView.h"
#include "kit/appkit/NSView.h"
#include "kit/appkit/NSWindow.h"
#include "kit/appkit/RecordingGraphicsContext.h"

namespace {

using ComNORVESTAX4MORAV1ProductionPress_Plugin::IconedCell;
using ComNORVESTAX4MORAV1ProductionPress_Plugin::IconProperty;
using Operation = kit::RecordingGraphicsContext::Operation;

// Answers a colour per text and remembers every question.
class Swatches : public IconProperty {
  public:
    std::optional<kit::NSColor> iconColorWithString(const std::string& text) override {
        // The question is noted before the lookup, so a text without a colour is recorded too.
        asked.push_back(text);
        auto it = colors.find(text);
        if (it == colors.end()) return std::nullopt;
        return it->second;
    }
    std::map<std::string, kit::NSColor> colors;
    std::vector<std::string> asked;
};

// A cell that cannot make its swatch image.
class ImagelessCell : public IconedCell {
  public:
    using IconedCell::IconedCell;

  protected:
    std::unique_ptr<kit::NSImage> makeSwatchImage() const override { return nullptr; }
};

const kit::NSColor kCyan = kit::NSColor::colorWithDeviceCyan(1, 0, 0, 0, 1);
const kit::NSColor kMagenta = kit::NSColor::colorWithDeviceCyan(0, 1, 0, 0, 1);

// The window owns the view tree, and table and plainView only point into it. The context is
// declared last and so destroyed first, which is why the destructor body has to pop it before the
// members go.
class IconedCellTest : public ::testing::Test {
  protected:
    IconedCellTest() {
        swatches.colors = {{"Cyan", kCyan}, {"Magenta", kMagenta}};
        auto content = std::make_unique<kit::NSView>(kit::NSMakeRect(0, 0, 400, 300));
        // Both views get the same frame, so a difference in drawing between them comes from the
        // flipped coordinates and not from size or place.
        table = static_cast<kit::NSTableView*>(content->addSubview(
            std::make_unique<kit::NSTableView>(kit::NSMakeRect(0, 0, 400, 300))));
        plainView =
            content->addSubview(std::make_unique<kit::NSView>(kit::NSMakeRect(0, 0, 400, 300)));
        window.setContentView(std::move(content));
        kit::NSGraphicsContext::pushContext(&context);
    }
    ~IconedCellTest() override {
        kit::NSGraphicsContext::popContext();
        kit::NSApplication::sharedApplication().resetForTesting();
    }

    // Draws the cell with a text and answers what was drawn.
    std::vector<Operation> draw(IconedCell& cell, const std::string& text, kit::NSRect frame,
                                kit::NSView* view) {
        // Cleared first so that the answer holds this draw alone. The operations are returned by
        // value, so earlier results stay comparable after later draws.
        context.clear();
        cell.setStringValue(text);
        cell.drawInteriorWithFrame(frame, view);
        return context.operations();
    }

    void focusTable(bool focused) {
        window.makeKeyAndOrderFront(nullptr);
        ASSERT_TRUE(window.makeFirstResponder(focused ? table : nullptr));
        // Checks that the focus really moved, so that a wrong focus is reported here and not just
        // as a wrong text colour.
        ASSERT_EQ(table->isKeyView(), focused);
    }

    Swatches swatches;
    kit::NSWindow window{kit::NSMakeRect(0, 0, 400, 300)};
    kit::NSTableView* table = nullptr;
    kit::NSView* plainView = nullptr;
    kit::RecordingGraphicsContext context;
};

TEST_F(IconedCellTest, SwatchSitsAtTheTopOfAFlippedCellAndTheTextBesideIt) {
    IconedCell cell(&swatches);
    const auto ops = draw(cell, "Cyan", kit::NSMakeRect(10, 40, 200, 18), table);
    ASSERT_EQ(ops.size(), 2u);

    const Operation& swatch = ops[0];
    ASSERT_EQ(swatch.kind, Operation::Kind::Composite);
    // Composited by its bottom-left corner, which in a flipped view is y + 16: the square
    // (13, 40) to (29, 56).
    EXPECT_EQ(swatch.point, kit::NSMakePoint(13, 56));
    EXPECT_EQ(swatch.operation, kit::NSCompositingOperationSourceOver);
    ASSERT_EQ(swatch.imageContents.size(), 1u);
    EXPECT_EQ(swatch.imageContents[0].kind, Operation::Kind::Fill);
    // The image has its own coordinates: the 16 by 16 square starts at its origin, whatever the
    // cell's frame is.
    EXPECT_EQ(swatch.imageContents[0].rect, kit::NSMakeRect(0, 0, 16, 16));
    EXPECT_EQ(swatch.imageContents[0].color, kCyan);

    const Operation& text = ops[1];
    ASSERT_EQ(text.kind, Operation::Kind::Text);
    // The text starts at 10 + 3 margin + 16 swatch + 3 gap = 32 and runs to the frame's right edge
    // at 210, which leaves a width of 178.
    EXPECT_EQ(text.rect, kit::NSMakeRect(32, 40, 178, 18));
    EXPECT_EQ(text.text, "Cyan");
    EXPECT_EQ(text.visibleText, "Cyan");
    EXPECT_EQ(text.color, kit::NSColor::blackColor());
    ASSERT_EQ(text.attributedText.runs().size(), 1u);
    const kit::NSTextAttributes& attributes = text.attributedText.runs()[0].attributes();
    EXPECT_EQ(attributes.font, kit::NSFont::systemFontOfSize(kit::NSFont::systemFontSize()));
    ASSERT_TRUE(attributes.paragraphStyle.has_value());
    EXPECT_EQ(attributes.paragraphStyle->lineBreakMode(), kit::NSLineBreakByTruncatingTail);
}

TEST_F(IconedCellTest, SwatchSitsAtTheCellsOriginInAnUnflippedView) {
    IconedCell cell(&swatches);
    const auto ops = draw(cell, "Cyan", kit::NSMakeRect(10, 40, 200, 18), plainView);
    ASSERT_EQ(ops.size(), 2u);
    // Here y grows upwards, so the bottom-left corner is the frame's own y of 40 with nothing
    // added. The text rectangle is the same as in the flipped view.
    EXPECT_EQ(ops[0].point, kit::NSMakePoint(13, 40));
    EXPECT_EQ(ops[1].rect, kit::NSMakeRect(32, 40, 178, 18));
}

TEST_F(IconedCellTest, SwatchIsAskedForOnEveryDrawAndFollowsTheText) {
    IconedCell cell(&swatches);
    const kit::NSRect frame = kit::NSMakeRect(0, 0, 120, 17);
    const auto first = draw(cell, "Cyan", frame, table);
    const auto same = draw(cell, "Cyan", frame, table);
    const auto changed = draw(cell, "Magenta", frame, table);
    // The repeated "Cyan" must appear twice: a cell that kept the colour of an unchanged text
    // would leave out the second question and miss a colour changed in between.
    EXPECT_EQ(swatches.asked, (std::vector<std::string>{"Cyan", "Cyan", "Magenta"}));
    EXPECT_EQ(first[0].imageContents[0].color, kCyan);
    EXPECT_EQ(same[0].imageContents[0].color, kCyan);
    EXPECT_EQ(changed[0].imageContents[0].color, kMagenta);
}

TEST_F(IconedCellTest, LongTextEndsInAnEllipsisAndANarrowCellShowsNoText) {
    IconedCell cell(&swatches);
    const std::string longText = "Cyan with a name far too long for its column";
    swatches.colors[longText] = kCyan;

    const auto ops = draw(cell, longText, kit::NSMakeRect(0, 0, 100, 17), table);
    ASSERT_EQ(ops.size(), 2u);
    EXPECT_EQ(ops[0].point, kit::NSMakePoint(3, 16));
    EXPECT_EQ(ops[1].text, longText);
    ASSERT_LT(ops[1].visibleText.size(), longText.size());
    // The ellipsis takes three bytes in UTF-8 and the string is counted in bytes, hence the last
    // 3.
    EXPECT_EQ(ops[1].visibleText.substr(ops[1].visibleText.size() - 3), "\u2026");

    // Margin, swatch and gap take 3 + 16 + 3 = 22, more than the width of 20, so no room is left
    // for text.
    const auto narrow = draw(cell, "Cyan", kit::NSMakeRect(0, 0, 20, 17), table);
    ASSERT_FALSE(narrow.empty());
    EXPECT_EQ(narrow[0].kind, Operation::Kind::Composite);
    // Both outcomes pass: no text operation at all, or one in which nothing is visible.
    for (const Operation& op : narrow) {
        if (op.kind == Operation::Kind::Text) {
            EXPECT_EQ(op.visibleText, "");
        }
    }
}

TEST_F(IconedCellTest, TextIsWhiteOnlyInAHighlightedRowOfTheFocusedTable) {
    IconedCell cell(&swatches);
    const kit::NSRect frame = kit::NSMakeRect(0, 0, 200, 17);
    struct Case {
        bool focused;
        bool highlighted;
        kit::NSColor text;
    };
    // The four combinations run on one cell, so the white text of the first case must not carry
    // over into the next ones.
    const std::vector<Case> cases = {
        {true, true, kit::NSColor::whiteColor()},
        {false, true, kit::NSColor::blackColor()},
        {true, false, kit::NSColor::blackColor()},
        {false, false, kit::NSColor::blackColor()},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message()
                     << "focused " << c.focused << ", highlighted " << c.highlighted);
        focusTable(c.focused);
        cell.setHighlighted(c.highlighted);
        const auto ops = draw(cell, "Cyan", frame, table);
        ASSERT_EQ(ops.size(), 2u);
        EXPECT_EQ(ops[1].color, c.text) << ops[1].color.description();
    }
}

TEST_F(IconedCellTest, WithoutAnImageTheTextTakesTheSwatchsPlace) {
    ImagelessCell cell(&swatches);
    const auto ops = draw(cell, "Cyan", kit::NSMakeRect(10, 40, 200, 18), table);
    ASSERT_EQ(ops.size(), 1u);
    EXPECT_EQ(ops[0].kind, Operation::Kind::Text);
    // With no image the text moves up to the margin: it starts at 10 + 3 = 13 and is 210 - 13 =
    // 197 wide.
    EXPECT_EQ(ops[0].rect, kit::NSMakeRect(13, 40, 197, 18));
}

TEST_F(IconedCellTest, NoColourLeavesTheSquareEmptyAndNoTextDrawsOnlyTheSwatch) {
    IconedCell cell(&swatches);
    const auto unknown = draw(cell, "Unknown", kit::NSMakeRect(10, 40, 200, 18), table);
    ASSERT_EQ(unknown.size(), 1u);
    EXPECT_EQ(unknown[0].kind, Operation::Kind::Text);
    // A missing colour, unlike a missing image, keeps the space reserved: the text stays at 32 and
    // lines up with the rows that have a swatch.
    EXPECT_EQ(unknown[0].rect, kit::NSMakeRect(32, 40, 178, 18));

    swatches.colors[""] = kMagenta;
    const auto empty = draw(cell, "", kit::NSMakeRect(10, 40, 200, 18), table);
    ASSERT_EQ(empty.size(), 1u);
    EXPECT_EQ(empty[0].kind, Operation::Kind::Composite);
    EXPECT_EQ(empty[0].imageContents[0].color, kMagenta);

    // A cell may be made without an IconProperty. It still draws, with one operation in place of
    // the usual two.
    IconedCell orphan(nullptr);
    EXPECT_EQ(draw(orphan, "Cyan", kit::NSMakeRect(0, 0, 200, 18), table).size(), 1u);
}

}  // namespace
