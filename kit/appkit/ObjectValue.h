#pragma once

#include <atomic>
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <variant>

#include "kit/appkit/NSAttributedString.h"
#include "kit/appkit/NSColor.h"

namespace kit {

class NSImage;

// The object value of a control, cell, combo box item or table cell: nothing (nil), a string,
// an attributed string, a number, a colour or an image.
class ObjectValue {
  public:
    // Long lists hold one object value an item (a combo box of library colours, a table's
    // cells), so a value is a kind and one pointer, 16 bytes: a string, colour or image is
    // held in a box of its own, once, shared by every copy, and never changes once held.
    template <class T>
    class Held {
      public:
        explicit Held(T value) : _box(new Box{{1}, std::move(value)}) {}
        // A copy shares the box; so does a move, which leaves the source as it was.
        Held(const Held& other) noexcept : _box(other._box) {
            _box->references.fetch_add(1, std::memory_order_relaxed);
        }
        // The other's box is held before this one's is let go, so a self-assignment keeps it.
        // NOLINTNEXTLINE(bugprone-unhandled-self-assignment)
        Held& operator=(const Held& other) noexcept {
            other._box->references.fetch_add(1, std::memory_order_relaxed);
            release();
            _box = other._box;
            return *this;
        }
        ~Held() { release(); }

        const T& get() const { return _box->value; }
        bool operator==(const Held& other) const {
            return _box == other._box || _box->value == other._box->value;
        }

      private:
        struct Box {
            std::atomic<std::uint32_t> references;
            const T value;
        };
        void release() noexcept {
            if (_box->references.fetch_sub(1, std::memory_order_acq_rel) == 1) delete _box;
        }
        Box* _box;
    };
    using Value = std::variant<std::monostate, Held<std::string>, NSAttributedString, double,
                               Held<NSColor>, Held<std::shared_ptr<NSImage>>>;

    ObjectValue() = default;
    ObjectValue(std::string s) : _value(Held<std::string>(std::move(s))) {}
    ObjectValue(const char* s) : _value(Held<std::string>(std::string(s))) {}
    // A string already held: the value shares it.
    ObjectValue(Held<std::string> s) : _value(std::move(s)) {}
    ObjectValue(NSAttributedString s) : _value(std::move(s)) {}
    ObjectValue(double d) : _value(d) {}
    ObjectValue(int i) : _value(static_cast<double>(i)) {}
    ObjectValue(long i) : _value(static_cast<double>(i)) {}
    ObjectValue(long long i) : _value(static_cast<double>(i)) {}
    ObjectValue(NSColor c) : _value(Held<NSColor>(c)) {}
    ObjectValue(std::shared_ptr<NSImage> image)
        : _value(Held<std::shared_ptr<NSImage>>(std::move(image))) {}
    // An optional string: nothing becomes nil.
    static ObjectValue fromOptional(const std::optional<std::string>& s);

    const Value& value() const { return _value; }
    bool isNil() const { return std::holds_alternative<std::monostate>(_value); }
    const std::string* string() const {
        const auto* held = std::get_if<Held<std::string>>(&_value);
        return held ? &held->get() : nullptr;
    }
    const NSAttributedString* attributedString() const {
        return std::get_if<NSAttributedString>(&_value);
    }
    const double* number() const { return std::get_if<double>(&_value); }
    const NSColor* color() const {
        const auto* held = std::get_if<Held<NSColor>>(&_value);
        return held ? &held->get() : nullptr;
    }
    const NSImage* image() const;
    std::shared_ptr<NSImage> sharedImage() const;

    // The text form ("%@"): a string as it is, an attributed string's plain text, a number
    // without a fraction as an integer ("3") and otherwise in its shortest exact form ("0.5"),
    // never depending on the locale; nil, colours and images give "".
    std::string stringValue() const;
    // An attributed string as it is; other values as their text form without attributes.
    NSAttributedString attributedStringValue() const;
    // A number as it is; a string or attributed string read as its leading number (0 when
    // none); others 0.
    double doubleValue() const;
    // doubleValue truncated toward zero, saturating.
    NSInteger integerValue() const;

    bool operator==(const ObjectValue& other) const;

  private:
    Value _value;
};

}  // namespace kit
