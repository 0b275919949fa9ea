/*
 * Checks drawing without a screen: a RecordingGraphicsContext stores fills, composites and texts
 * as data, and the tests read them back. The current context is shared state, so each drawing test
 * installs its own local one and sets it back to null before that object goes away. Views, cells
 * and images all draw into whichever context is current, and its flippedness decides on which side
 * of a point an image lands. The other tests need no context and check the values underneath:
 * shortened text, colours and object values.
 */
#include <gtest/gtest.h>

#include "kit/appkit/AppKit.h"
#include "kit/foundation/Exception.h"

using namespace kit;

namespace {

using Op = RecordingGraphicsContext::Operation;

TEST(Drawing, AnImageKeepsWhatIsDrawnIntoItAndCompositesByTheContextsFlippedness) {
    RecordingGraphicsContext screen;
    NSGraphicsContext::setCurrentContext(&screen);
    auto image = NSImage::imageWithSize(NSMakeSize(16, 16));
    ASSERT_NE(image, nullptr);
    NSColor cmyk = NSColor::colorWithDeviceCyan(0.1, 0.2, 0.3, 0.4, 1.0);
    // Until unlockFocus, drawing goes to the image instead of the screen, which is current again
    // afterwards.
    image->lockFocus();
    cmyk.set();
    NSRectFill(NSMakeRect(0, 0, 16, 16));
    image->unlockFocus();
    EXPECT_TRUE(screen.operations().empty()) << "the fill went into the image";
    ASSERT_EQ(image->contents().size(), 1u);
    // Equality includes the colour space, so this also shows that the inks were not converted on
    // the way.
    EXPECT_EQ(image->contents()[0].color, cmyk);

    // In a flipped context y grows downwards and the image reaches from its point towards smaller
    // y: 56 - 16 = 40. Unflipped, it starts at the point itself, so y = 40 covers the same
    // rectangle.
    screen.setFlipped(true);
    image->compositeToPoint(NSMakePoint(13, 56), NSCompositingOperationSourceOver);
    screen.setFlipped(false);
    image->compositeToPoint(NSMakePoint(13, 40), NSCompositingOperationSourceOver);
    ASSERT_EQ(screen.composites().size(), 2u);
    EXPECT_EQ(screen.composites()[0].rect, NSMakeRect(13, 40, 16, 16));
    EXPECT_EQ(screen.composites()[1].rect, NSMakeRect(13, 40, 16, 16));
    EXPECT_EQ(screen.composites()[0].operation, 2);
    EXPECT_EQ(screen.composites()[0].imageContents[0].color, cmyk);
    // Cleared here also for the fill at the end, which must find no context.
    NSGraphicsContext::setCurrentContext(nullptr);

    // One side of zero is enough to get no image.
    EXPECT_EQ(NSImage::imageWithSize(NSMakeSize(0, 16)), nullptr);
    NSRectFill(NSMakeRect(0, 0, 1, 1));  // no context: nothing happens
}

// Each view draws in its own coordinates: the context is flipped while a flipped view draws and
// back as it was for the next; a hidden view draws nothing, nor do its subviews.
TEST(Drawing, AViewTreeDrawsEachViewWithItsOwnFlippedness) {
    // Draws its image at y = 16, which covers 0 to 16 only if the context is flipped at that
    // moment; unflipped it would cover 16 to 32.
    struct Flipped : NSView {
        std::shared_ptr<NSImage> image = std::make_shared<NSImage>(NSMakeSize(16, 16));
        bool isFlipped() const override { return true; }
        void drawRect(const NSRect&) override {
            image->compositeToPoint(NSMakePoint(0, 16), NSCompositingOperationSourceOver);
        }
    };
    RecordingGraphicsContext ctx;
    NSGraphicsContext::setCurrentContext(&ctx);
    NSView root(NSMakeRect(0, 0, 100, 100));
    auto* flipped = static_cast<Flipped*>(root.addSubview(std::make_unique<Flipped>()));
    auto imageView = std::make_unique<NSImageView>(NSMakeRect(0, 0, 16, 16));
    imageView->setImage(std::make_shared<NSImage>(NSMakeSize(16, 16)));
    root.addSubview(std::move(imageView));
    // If the hidden box were drawn, its white colour would add a fill and its subview a third
    // composite; both are checked below.
    auto* box = static_cast<NSBox*>(root.addSubview(std::make_unique<NSBox>()));
    box->setFillColor(NSColor::whiteColor());
    box->addSubview(std::make_unique<Flipped>());
    box->setHidden(true);

    // Subviews draw in the order they were added, so the flipped view comes first. The unflipped
    // image view after it shows that the context was turned back between the two.
    root.display();
    ASSERT_EQ(ctx.composites().size(), 2u) << "the hidden box and its subview draw nothing";
    EXPECT_EQ(ctx.composites()[0].rect, NSMakeRect(0, 0, 16, 16)) << "flipped: below the point";
    EXPECT_EQ(ctx.composites()[1].rect, NSMakeRect(0, 0, 16, 16)) << "unflipped: above it";
    EXPECT_TRUE(ctx.fills().empty());
    EXPECT_FALSE(ctx.isFlipped());
    EXPECT_TRUE(flipped->isFlipped());
    EXPECT_FALSE(root.isFlipped());
    NSGraphicsContext::setCurrentContext(nullptr);
}

TEST(Drawing, VisibleTextOfALine) {
    const NSFont font = NSFont::systemFontOfSize(10);  // 6 points a character
    struct Case {
        const char* text;
        CGFloat width;
        NSLineBreakMode mode;
        const char* shown;
    };
    // A width of 36 holds six characters, and the ellipsis takes the place of one, leaving five of
    // the text; in the middle mode three stay in front and two behind. Characters count, not
    // bytes, so 24 points show three accented letters and the ellipsis. A width below one
    // character shows nothing, not even the ellipsis.
    const Case cases[] = {
        {"abcdef", 36, NSLineBreakByTruncatingTail, "abcdef"},
        {"abcdefg", 36, NSLineBreakByTruncatingTail, "abcde\u2026"},
        {"abcdefg", 36, NSLineBreakByTruncatingHead, "\u2026cdefg"},
        {"abcdefg", 36, NSLineBreakByTruncatingMiddle, "abc\u2026fg"},
        {"abcdefg", 36, NSLineBreakByClipping, "abcdef"},
        {"äöüßéèà", 24, NSLineBreakByTruncatingTail, "äöü\u2026"},
        {"abc", 5, NSLineBreakByTruncatingTail, ""},
        {"abc", -3, NSLineBreakByClipping, ""},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(visibleTextOfLine(c.text, c.width, font, c.mode), c.shown)
            << c.text << " in " << c.width << " mode " << c.mode;
    }
}

TEST(Drawing, ColoursCompareByValueAndGiveComponentsOfTheirOwnSpaceOnly) {
    NSColor c = NSColor::colorWithDeviceCyan(0.25, 0.5, 0.75, 1, 1);
    EXPECT_DOUBLE_EQ(c.magentaComponent(), 0.5);
    EXPECT_EQ(c, NSColor::colorWithDeviceCyan(0.25, 0.5, 0.75, 1, 1));
    // Alpha alone makes two colours different.
    EXPECT_FALSE(c == NSColor::colorWithDeviceCyan(0.25, 0.5, 0.75, 1, 0.5));
    EXPECT_THROW(NSColor::whiteColor().cyanComponent(), NSInvalidArgumentException);
    // White has no inks of its own, so it must be converted before it can be asked for one.
    EXPECT_DOUBLE_EQ(NSColor::whiteColor().colorUsingDeviceCMYK().blackComponent(), 0);
    EXPECT_FALSE(NSColor::secondarySelectedControlColor() ==
                 NSColor::alternateSelectedControlColor());
    EXPECT_FALSE(NSColor::whiteColor() == NSColor::colorWithDeviceCyan(0, 0, 0, 0, 1))
        << "different spaces";
}

TEST(Drawing, ObjectValuesTextForms) {
    EXPECT_EQ(ObjectValue(3).stringValue(), "3");
    EXPECT_EQ(ObjectValue(0.5).stringValue(), "0.5");
    EXPECT_EQ(ObjectValue(-2.25).stringValue(), "-2.25");
    EXPECT_EQ(ObjectValue().stringValue(), "");
    // Reading a number skips leading spaces and stops at the first character that does not belong
    // to it.
    EXPECT_EQ(ObjectValue(" 12.5mm").doubleValue(), 12.5);
    EXPECT_EQ(ObjectValue("x").integerValue(), 0);
    // Too large even for a double, so the result stops at the greatest integer instead of
    // overflowing.
    EXPECT_EQ(ObjectValue("1e400").integerValue(), std::numeric_limits<NSInteger>::max());
    NSAttributedString a("ab");
    a.append("cd", NSTextAttributes{NSFont::systemFontOfSize(20), std::nullopt, std::nullopt,
                                    std::nullopt});
    EXPECT_EQ(ObjectValue(a).stringValue(), "abcd");
    // The widths of the runs add up at 0.6 of the font size a character, with 13 for the run that
    // names no font: 15.6 + 24 = 39.6.
    EXPECT_EQ(a.size(), NSMakeSize(2 * 13 * 0.6 + 2 * 20 * 0.6, 24));
}

TEST(Drawing, TextCellsDrawTheirValueWithTheirLineBreakMode) {
    RecordingGraphicsContext ctx;
    NSGraphicsContext::setCurrentContext(&ctx);
    NSTextFieldCell cell;
    cell.setFont(NSFont::systemFontOfSize(10));
    cell.setStringValue("a long name");
    // Five characters fit into 30 points, so four and the ellipsis remain. The cell shortens the
    // tail without being told to.
    cell.drawWithFrame(NSMakeRect(0, 0, 30, 17), nullptr);
    cell.setObjectValue(ObjectValue());
    cell.drawWithFrame(NSMakeRect(0, 0, 30, 17), nullptr);
    // Reset before the assertion, which leaves the test at once on failure and would otherwise
    // keep a pointer to the destroyed context.
    NSGraphicsContext::setCurrentContext(nullptr);
    ASSERT_EQ(ctx.texts().size(), 1u) << "a nil value draws nothing";
    EXPECT_EQ(ctx.texts()[0].visibleText, "a lo\u2026");
}

// A text field clips a line that does not fit unless it is told to shorten it with an ellipsis.
TEST(Drawing, TextFieldsClipOrShortenALongLine) {
    RecordingGraphicsContext ctx;
    NSGraphicsContext::setCurrentContext(&ctx);
    NSTextField field(NSMakeRect(0, 0, 30, 17));
    field.setFont(NSFont::systemFontOfSize(10));
    field.setStringValue("a long name");
    // Called directly, so no window is needed. The same 30 points give five plain characters when
    // clipped, and two on each side of the ellipsis in the middle mode.
    field.drawRect(field.bounds());
    field.setLineBreakMode(NSLineBreakByTruncatingMiddle);
    field.drawRect(field.bounds());
    NSGraphicsContext::setCurrentContext(nullptr);
    ASSERT_EQ(ctx.texts().size(), 2u);
    EXPECT_EQ(ctx.texts()[0].visibleText, "a lon");
    EXPECT_EQ(ctx.texts()[1].visibleText, "a \u2026me");
}

}  // namespace
