#pragma once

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
    // A colour is the largest value and the rarest in long item lists, so it is held apart:
    // every combo box item and table cell then costs the size of a string, not of a colour.
    // The colour never changes once held, so copies share it; values compare as colours.
    struct HeldColor {
        std::shared_ptr<const NSColor> color;
        bool operator==(const HeldColor& other) const { return *color == *other.color; }
    };
    using Value = std::variant<std::monostate, std::string, NSAttributedString, double, HeldColor,
                               std::shared_ptr<NSImage>>;

    ObjectValue() = default;
    ObjectValue(std::string s) : _value(std::move(s)) {}
    ObjectValue(const char* s) : _value(std::string(s)) {}
    ObjectValue(NSAttributedString s) : _value(std::move(s)) {}
    ObjectValue(double d) : _value(d) {}
    ObjectValue(int i) : _value(static_cast<double>(i)) {}
    ObjectValue(long i) : _value(static_cast<double>(i)) {}
    ObjectValue(long long i) : _value(static_cast<double>(i)) {}
    ObjectValue(NSColor c) : _value(HeldColor{std::make_shared<const NSColor>(std::move(c))}) {}
    ObjectValue(std::shared_ptr<NSImage> image) : _value(std::move(image)) {}
    // An optional string: nothing becomes nil.
    static ObjectValue fromOptional(const std::optional<std::string>& s);

    const Value& value() const { return _value; }
    bool isNil() const { return std::holds_alternative<std::monostate>(_value); }
    const std::string* string() const { return std::get_if<std::string>(&_value); }
    const NSAttributedString* attributedString() const {
        return std::get_if<NSAttributedString>(&_value);
    }
    const double* number() const { return std::get_if<double>(&_value); }
    const NSColor* color() const {
        const auto* held = std::get_if<HeldColor>(&_value);
        return held ? held->color.get() : nullptr;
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
