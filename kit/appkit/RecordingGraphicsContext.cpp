/*
 * Turns each drawing call into an Operation appended to one list, so the list keeps the drawing
 * order. Fills, composites and texts fill in different fields and leave the others at their
 * defaults. The filtered lists are copies picked from that list by kind, so a later clear() does
 * not touch them.
 */
#include "kit/appkit/RecordingGraphicsContext.h"

#include "kit/appkit/NSImage.h"

namespace kit {

void RecordingGraphicsContext::fillRect(const NSRect& rect, const NSColor& color) {
    Operation op;
    op.kind = Operation::Kind::Fill;
    op.rect = rect;
    op.color = color;
    _operations.push_back(std::move(op));
}

void RecordingGraphicsContext::compositeImage(const NSImage& image, const NSPoint& point,
                                              NSCompositingOperation operation) {
    Operation op;
    op.kind = Operation::Kind::Composite;
    NSSize size = image.size();
    op.point = point;
    // The point is the image's lower left corner. In a flipped context y grows downward, so the
    // rectangle starts one height above it: a 20 by 16 image at (10, 50) covers y 34 to 50, and y
    // 50 to 66 when not flipped.
    op.rect = isFlipped() ? NSMakeRect(point.x, point.y - size.height, size.width, size.height)
                          : NSMakeRect(point.x, point.y, size.width, size.height);
    op.operation = operation;
    // The operation holds its own list of the image's contents, so drawing into the image later
    // does not alter what was recorded.
    op.imageContents = image.contents();
    _operations.push_back(std::move(op));
}

void RecordingGraphicsContext::drawText(const NSAttributedString& text, const NSRect& rect) {
    Operation op;
    op.kind = Operation::Kind::Text;
    op.rect = rect;
    op.attributedText = text;
    op.text = text.string();
    // These defaults stand for a text without runs and for each attribute the first run leaves
    // unset.
    NSFont font = NSFont::systemFontOfSize(0);
    NSLineBreakMode mode = NSLineBreakByWordWrapping;
    op.color = NSColor::blackColor();
    // An empty list has no front(), so it must be tested first. Attributes of later runs show only
    // in attributedText.
    if (!text.runs().empty()) {
        const NSTextAttributes& a = text.runs().front().attributes();
        if (a.font) font = *a.font;
        if (a.paragraphStyle) mode = a.paragraphStyle->lineBreakMode();
        if (a.foregroundColor) op.color = *a.foregroundColor;
    }
    op.visibleText = visibleTextOfLine(op.text, rect.size.width, font, mode);
    _operations.push_back(std::move(op));
}

namespace {
// Looks at the top level only: a fill inside a composite's imageContents is not found by fills().
std::vector<RecordingGraphicsContext::Operation> only(
    const std::vector<RecordingGraphicsContext::Operation>& ops,
    RecordingGraphicsContext::Operation::Kind kind) {
    std::vector<RecordingGraphicsContext::Operation> out;
    for (const auto& op : ops) {
        if (op.kind == kind) out.push_back(op);
    }
    return out;
}
}  // namespace

std::vector<RecordingGraphicsContext::Operation> RecordingGraphicsContext::fills() const {
    return only(_operations, Operation::Kind::Fill);
}
std::vector<RecordingGraphicsContext::Operation> RecordingGraphicsContext::composites() const {
    return only(_operations, Operation::Kind::Composite);
}
std::vector<RecordingGraphicsContext::Operation> RecordingGraphicsContext::texts() const {
    return only(_operations, Operation::Kind::Text);
}

}  // namespace kit
