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
    using Value = std::variant<std::monostate, std::string, NSAttributedString, double, NSColor,
                               std::shared_ptr<NSImage>>;

    ObjectValue() = default;
    ObjectValue(std::string s) : _value(std::move(s)) {}
    ObjectValue(const char* s) : _value(std::string(s)) {}
    ObjectValue(NSAttributedString s) : _value(std::move(s)) {}
    ObjectValue(double d) : _value(d) {}
    ObjectValue(int i) : _value(static_cast<double>(i)) {}
    ObjectValue(long i) : _value(static_cast<double>(i)) {}
    ObjectValue(long long i) : _value(static_cast<double>(i)) {}
    ObjectValue(NSColor c) : _value(std::move(c)) {}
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
    const NSColor* color() const { return std::get_if<NSColor>(&_value); }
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
