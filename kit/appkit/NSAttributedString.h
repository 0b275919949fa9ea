#pragma once

#include <cstddef>
#include <cstdint>
#include <initializer_list>
#include <iterator>
#include <optional>
#include <string>
#include <string_view>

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
//
// A string with text is one unchanging block, allocated once: a reference count, the runs'
// ends, the text of all runs side by side, and the attributes each run has, holding only the
// attributes that are present (runs with equal attributes hold them once). Copies share the
// block; a change builds a new one, so a change to one copy is never seen in another. Lists of
// many items (a combo box of library colours) then cost one allocation an item.
class NSAttributedString {
    struct Block;

  public:
    // A run as read from a string: its text and its attributes, valid while the string (or a
    // copy sharing its block) lives.
    class Run {
      public:
        std::string_view text;

        NSTextAttributes attributes() const;
        // Whether the run carries any attribute at all.
        bool hasAttributes() const { return _packed != 0; }
        // The run's font, or the fallback when it has none.
        NSFont fontOr(const NSFont& fallback) const;
        bool operator==(const Run& other) const;

      private:
        friend class NSAttributedString;
        Run(std::string_view text, const Block* block, std::uint32_t packed)
            : text(text), _block(block), _packed(packed) {}
        const Block* _block = nullptr;
        std::uint32_t _packed = 0;  // where the attributes lie in the block, and which they are
    };

    // The runs of a string, read in place: a range of `Run` values.
    class Runs {
      public:
        class iterator {
          public:
            using iterator_category = std::forward_iterator_tag;
            using value_type = Run;
            using difference_type = std::ptrdiff_t;
            using pointer = void;
            using reference = Run;

            iterator() = default;
            Run operator*() const { return _runs->operator[](_index); }
            iterator& operator++() {
                ++_index;
                return *this;
            }
            iterator operator++(int) {
                iterator before = *this;
                ++_index;
                return before;
            }
            bool operator==(const iterator& other) const { return _index == other._index; }

          private:
            friend class Runs;
            iterator(const Runs* runs, std::size_t index) : _runs(runs), _index(index) {}
            const Runs* _runs = nullptr;
            std::size_t _index = 0;
        };

        std::size_t size() const;
        bool empty() const { return size() == 0; }
        Run operator[](std::size_t index) const;  // index below size()
        Run front() const { return (*this)[0]; }
        Run back() const { return (*this)[size() - 1]; }
        iterator begin() const { return iterator(this, 0); }
        iterator end() const { return iterator(this, size()); }

      private:
        friend class NSAttributedString;
        explicit Runs(const Block* block) : _block(block) {}
        const Block* _block;
    };

    // A run to build a string from.
    struct Part {
        std::string_view text;
        NSTextAttributes attributes;
    };

    // Room for many strings made one after another, the items of a long list: their blocks
    // are placed side by side in pieces of 16 KiB instead of being allocated one by one, so
    // that a list of many thousand items is made and let go of in a few steps. A piece goes
    // when the arena and the last string in it are gone; the arena may go before its strings.
    // An arena is filled from one thread at a time; its strings are values like any other.
    class Arena {
      public:
        Arena();
        ~Arena();
        Arena(const Arena&) = delete;
        Arena& operator=(const Arena&) = delete;

      private:
        friend class NSAttributedString;
        struct Piece;
        static void letGo(Piece* piece);
        void* allocate(std::size_t bytes, std::size_t& offset);
        Piece* _piece = nullptr;
        std::size_t _used = 0;
    };

    NSAttributedString() = default;
    explicit NSAttributedString(std::string_view text, const NSTextAttributes& attributes = {});
    // The parts as given, in one block (parts with empty text are dropped).
    NSAttributedString(std::initializer_list<Part> parts);
    // The same, its block placed in the arena (a large string gets a block of its own).
    NSAttributedString(std::initializer_list<Part> parts, Arena& arena);

    NSAttributedString(const NSAttributedString& other);
    NSAttributedString(NSAttributedString&& other) noexcept : _block(other._block) {
        other._block = nullptr;
    }
    NSAttributedString& operator=(const NSAttributedString& other);
    NSAttributedString& operator=(NSAttributedString&& other) noexcept;
    ~NSAttributedString();

    // The plain text: the runs' texts joined.
    std::string string() const { return std::string(text()); }
    // The same, read in place.
    std::string_view text() const;
    // Characters (code points) of the plain text.
    std::size_t length() const;
    Runs runs() const { return Runs(_block); }

    // Appends a run (the platform's mutable attributed string `appendAttributedString`); runs
    // with empty text are dropped.
    void append(std::string_view text, const NSTextAttributes& attributes = {});
    void appendAttributedString(const NSAttributedString& other);

    // The size of the text on one line, measured with each run's font.
    NSSize size() const;

    // Draws into the current graphics context in the rectangle (one line, from its top-left in
    // flipped views and bottom-left otherwise); nothing when there is no current context.
    void drawInRect(const NSRect& rect) const;

    bool operator==(const NSAttributedString& other) const;

  private:
    static const Block* build(const Part* parts, std::size_t count, Arena* arena);
    void appendParts(const Part* parts, std::size_t count);
    static void retain(const Block* block);
    static void release(const Block* block);

    const Block* _block = nullptr;  // none: no runs
};

// A plain string drawn with attributes (the platform's `drawInRect:withAttributes:`).
void drawInRect(const std::string& text, const NSRect& rect, const NSTextAttributes& attributes);

}  // namespace kit
