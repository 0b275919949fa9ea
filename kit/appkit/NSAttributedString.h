#pragma once

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "kit/appkit/NSColor.h"
#include "kit/appkit/NSFont.h"
#include "kit/appkit/NSGeometry.h"
#include "kit/appkit/NSParagraphStyle.h"

namespace kit {

// Text attributes; an absent attribute takes the drawing default (system font, black text,
// no background, default paragraph style).
struct NSTextAttributes {
    std::optional<NSFont> font;
    std::optional<NSColor> foregroundColor;
    std::optional<NSColor> backgroundColor;
    std::optional<NSParagraphStyle> paragraphStyle;
    bool operator==(const NSTextAttributes&) const = default;
};

// Text in runs, each with its attributes. A value type; its plain text is `string()`.
// Attributes are held as shared, unchanging objects, so that runs and strings with the same
// attributes hold them once; copies of a string share its runs until one of them is changed.
class NSAttributedString {
  public:
    using SharedAttributes = std::shared_ptr<const NSTextAttributes>;

    struct Run {
        std::string text;
        SharedAttributes sharedAttributes;  // none: no attributes at all
        const NSTextAttributes& attributes() const;
        bool operator==(const Run& other) const {
            return text == other.text && attributes() == other.attributes();
        }
    };

    // Attributes to share between runs; no attributes at all give none.
    static SharedAttributes share(NSTextAttributes attributes);

    NSAttributedString() = default;
    explicit NSAttributedString(std::string text, NSTextAttributes attributes = {});
    NSAttributedString(std::string text, SharedAttributes attributes);
    // The runs as given (runs with empty text are dropped).
    explicit NSAttributedString(std::vector<Run> runs);

    // The plain text: the runs' texts joined.
    std::string string() const;
    // Characters (code points) of the plain text.
    std::size_t length() const;
    const std::vector<Run>& runs() const;

    // Appends a run (the platform's mutable attributed string `appendAttributedString`); runs
    // with empty text are dropped.
    void append(std::string text, NSTextAttributes attributes = {});
    void append(std::string text, SharedAttributes attributes);
    void appendAttributedString(const NSAttributedString& other);

    // The size of the text on one line, measured with each run's font.
    NSSize size() const;

    // Draws into the current graphics context in the rectangle (one line, from its top-left in
    // flipped views and bottom-left otherwise); nothing when there is no current context.
    void drawInRect(const NSRect& rect) const;

    bool operator==(const NSAttributedString& other) const;

  private:
    std::vector<Run>& writableRuns();

    std::shared_ptr<const std::vector<Run>> _runs;  // none: no runs
};

// A plain string drawn with attributes (the platform's `drawInRect:withAttributes:`).
void drawInRect(const std::string& text, const NSRect& rect, const NSTextAttributes& attributes);

}  // namespace kit
