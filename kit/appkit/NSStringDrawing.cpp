#include "kit/appkit/NSStringDrawing.h"

#include <algorithm>

#include "kit/appkit/EastAsianWidth.h"
#include "kit/appkit/NSAttributedString.h"
#include "kit/foundation/Utf8.h"

namespace kit {

namespace {

NSStringDrawing::Measurer& installedMeasurer() {
    static NSStringDrawing::Measurer measurer;
    return measurer;
}

// One character at `i`, by the kit's one codec: a damaged byte is a character of its own.
char32_t nextCharacter(std::string_view text, std::size_t& i) { return decodeUtf8(text, i); }

bool isSpace(char32_t c) { return c == U' ' || c == U'\t' || c == 0x3000; }

// Calls `paragraph` with each line of the text as its line breaks end them (a carriage return
// before a line feed is no part of the line), an empty text being one empty paragraph.
template <class Paragraph>
void forEachParagraph(std::string_view text, Paragraph&& paragraph) {
    std::size_t start = 0;
    while (true) {
        const std::size_t end = text.find('\n', start);
        std::string_view line = text.substr(
            start, end == std::string_view::npos ? std::string_view::npos : end - start);
        if (!line.empty() && line.back() == '\r') line.remove_suffix(1);
        paragraph(line);
        if (end == std::string_view::npos) break;
        start = end + 1;
    }
}

}  // namespace

void NSStringDrawing::setMeasurer(Measurer measurer) { installedMeasurer() = std::move(measurer); }

bool NSStringDrawing::hasCustomMeasurer() { return static_cast<bool>(installedMeasurer()); }

NSSize NSStringDrawing::headlessSize(std::string_view text, const NSFont& font) {
    const CGFloat em = font.pointSize();
    CGFloat width = 0;
    const CGFloat narrow = em * 0.6;
    for (std::size_t i = 0; i < text.size();) {
        // Labels are mostly ASCII, which is never wide: such a byte is its own character.
        if (static_cast<unsigned char>(text[i]) < 0x80) {
            width += narrow;
            ++i;
            continue;
        }
        width += detail::isWideCharacter(nextCharacter(text, i)) ? em : narrow;
    }
    return NSSize{width, font.lineHeight()};
}

NSSize NSStringDrawing::sizeWithFont(std::string_view text, const NSFont& font) {
    const Measurer& measurer = installedMeasurer();
    if (measurer) return measurer(text, font);
    return headlessSize(text, font);
}

NSSize NSStringDrawing::sizeWithAttributes(std::string_view text,
                                           const NSTextAttributes& attributes) {
    return sizeWithFont(text, attributes.font.value_or(NSFont::systemFontOfSize(0)));
}

std::vector<std::string> NSStringDrawing::wrappedLines(std::string_view text, CGFloat width,
                                                       const NSFont& font) {
    std::vector<std::string> lines;
    auto fits = [&](const std::string& line) {
        return width <= 0 || sizeWithFont(line, font).width <= width + 1e-9;
    };
    // Splits a paragraph into pieces that may not be broken: words with the spaces before them,
    // and every wide character on its own.
    auto wrapParagraph = [&](std::string_view paragraph) {
        std::vector<std::string> pieces;
        std::string piece;
        bool pieceHasWord = false;
        for (std::size_t i = 0; i < paragraph.size();) {
            const std::size_t start = i;
            const char32_t c = nextCharacter(paragraph, i);
            const std::string_view bytes = paragraph.substr(start, i - start);
            if (isSpace(c)) {
                if (pieceHasWord) {
                    pieces.push_back(piece);
                    piece.clear();
                    pieceHasWord = false;
                }
                piece += bytes;
            } else if (detail::isWideCharacter(c)) {
                if (pieceHasWord) {
                    pieces.push_back(piece);
                    piece.clear();
                }
                piece += bytes;
                pieces.push_back(piece);
                piece.clear();
                pieceHasWord = false;
            } else {
                piece += bytes;
                pieceHasWord = true;
            }
        }
        if (!piece.empty()) pieces.push_back(piece);

        std::string line;
        auto flush = [&] {
            lines.push_back(line);
            line.clear();
        };
        for (const std::string& p : pieces) {
            if (fits(line + p)) {
                line += p;
                continue;
            }
            std::string word = p;
            if (!line.empty()) {
                flush();
                // The spaces before a word that starts a line are dropped.
                const std::size_t first = word.find_first_not_of(" \t");
                word = first == std::string::npos ? std::string() : word.substr(first);
                if (word.rfind("\u3000", 0) == 0) word = word.substr(3);
            }
            // A word wider than the whole width is broken between its characters.
            for (std::size_t i = 0; i < word.size();) {
                const std::size_t start = i;
                nextCharacter(word, i);
                std::string next = line + word.substr(start, i - start);
                if (!line.empty() && !fits(next)) {
                    flush();
                    next = word.substr(start, i - start);
                }
                line = std::move(next);
            }
        }
        flush();
    };

    forEachParagraph(text, wrapParagraph);
    return lines;
}

NSSize NSStringDrawing::boundingSizeWithWidth(std::string_view text, CGFloat width,
                                              const NSFont& font) {
    NSSize size;
    if (width <= 0) {
        // Nothing wraps: the lines are the paragraphs as they stand (what wrappedLines gives
        // for such a width), measured in place. Every label's and field's size asks this.
        forEachParagraph(text, [&](std::string_view line) {
            const NSSize s = sizeWithFont(line, font);
            size.width = std::max(size.width, s.width);
            size.height += s.height;
        });
        return size;
    }
    const std::vector<std::string> lines = wrappedLines(text, width, font);
    for (const std::string& line : lines) {
        const NSSize s = sizeWithFont(line, font);
        size.width = std::max(size.width, s.width);
        size.height += s.height;
    }
    return size;
}

}  // namespace kit
