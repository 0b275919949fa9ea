#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

#include "kit/foundation/NSDictionary.h"

namespace kit {

using NSArray = std::vector<PropertyList>;
using NSData = std::vector<std::uint8_t>;

// A date, as seconds since 2001-01-01 00:00:00 UTC (the property-list epoch).
struct NSDate {
    double secondsSinceReferenceDate = 0;
    bool operator==(const NSDate&) const = default;
};

// One property-list value: dictionary, array, string, integer, real, boolean, date or data.
// Integers span -2^63 to 2^64-1, as the format's common readers take them: a value that fits a
// signed 64-bit integer is held as one, and only the values above it as unsigned, so that one
// number has one form and equal values compare equal.
class PropertyList {
  public:
    using Value = std::variant<std::string, std::int64_t, double, bool, NSDate, NSData, NSArray,
                               NSDictionary, std::uint64_t>;

    PropertyList() : _value(std::string()) {}
    PropertyList(std::string s) : _value(std::move(s)) {}
    PropertyList(const char* s) : _value(std::string(s)) {}
    PropertyList(std::int64_t i) : _value(i) {}
    PropertyList(int i) : _value(static_cast<std::int64_t>(i)) {}
    PropertyList(std::uint64_t u);
    PropertyList(double d) : _value(d) {}
    PropertyList(bool b) : _value(b) {}
    PropertyList(NSDate d) : _value(d) {}
    PropertyList(NSData d) : _value(std::move(d)) {}
    PropertyList(NSArray a) : _value(std::move(a)) {}
    PropertyList(NSDictionary d) : _value(std::move(d)) {}

    const Value& value() const { return _value; }
    Value& value() { return _value; }

    bool isString() const { return std::holds_alternative<std::string>(_value); }
    bool isInteger() const {
        return std::holds_alternative<std::int64_t>(_value) ||
               std::holds_alternative<std::uint64_t>(_value);
    }
    bool isReal() const { return std::holds_alternative<double>(_value); }
    bool isBoolean() const { return std::holds_alternative<bool>(_value); }
    bool isDate() const { return std::holds_alternative<NSDate>(_value); }
    bool isData() const { return std::holds_alternative<NSData>(_value); }
    bool isArray() const { return std::holds_alternative<NSArray>(_value); }
    bool isDictionary() const { return std::holds_alternative<NSDictionary>(_value); }

    // Typed access; nullptr when the value is of another kind.
    const std::string* string() const { return std::get_if<std::string>(&_value); }
    // The integer when it fits a signed 64-bit integer; nullptr for one above 2^63-1.
    const std::int64_t* integer() const { return std::get_if<std::int64_t>(&_value); }
    // An integer from 2^63 to 2^64-1; nullptr for every other value.
    const std::uint64_t* largeUnsignedInteger() const {
        return std::get_if<std::uint64_t>(&_value);
    }
    const double* real() const { return std::get_if<double>(&_value); }
    const bool* boolean() const { return std::get_if<bool>(&_value); }
    const NSDate* date() const { return std::get_if<NSDate>(&_value); }
    const NSData* data() const { return std::get_if<NSData>(&_value); }
    const NSArray* array() const { return std::get_if<NSArray>(&_value); }
    const NSDictionary* dictionary() const { return std::get_if<NSDictionary>(&_value); }
    NSArray* array() { return std::get_if<NSArray>(&_value); }
    NSDictionary* dictionary() { return std::get_if<NSDictionary>(&_value); }

    // Dictionary member, or nullptr when this is no dictionary or has no such key.
    const PropertyList* objectForKey(std::string_view key) const;

    bool operator==(const PropertyList& other) const { return _value == other._value; }

  private:
    Value _value;
};

// Reads an XML or binary property list. Nothing for damaged input.
std::optional<PropertyList> propertyListWithData(const void* bytes, std::size_t length);

// Reads the property list of a file. Only regular files are read, without blocking, so a FIFO
// or a device named as a property list gives nothing at once. Nothing for a missing,
// unreadable, oversized or damaged file; `error`, when given, then receives the reason without
// the path ("Permission denied", "is a folder", "is not a regular file", "is too large (…)",
// "not a property list").
std::optional<PropertyList> propertyListWithContentsOfFile(const std::string& path,
                                                           std::string* error = nullptr);
// The reason given when the file was read but holds no property list: a caller tells a damaged
// file from one that could not be read by it.
inline constexpr std::string_view kNotAPropertyList = "not a property list";

// As above, and nothing (reason "the property list holds no dictionary" or "… no array") when
// the root is of another kind.
std::optional<NSDictionary> dictionaryWithContentsOfFile(const std::string& path,
                                                         std::string* error = nullptr);
std::optional<NSArray> arrayWithContentsOfFile(const std::string& path,
                                               std::string* error = nullptr);

// XML property list text of a value. XML 1.0 cannot hold every string: NUL, the other control
// characters but tab, line feed and carriage return, U+FFFE, U+FFFF and bytes that are not
// UTF-8 have no form that reads back. A value holding one in a string or a key gives nothing,
// and `error`, when given, receives which text it was.
std::optional<std::string> xmlPropertyList(const PropertyList& value, std::string* error = nullptr);

// Writes an XML property list; false when the value has no XML form (see xmlPropertyList) or
// the file cannot be written (errno tells why). With atomically, the file is saved as
// replaceFileContents saves it: whole or not at all, through symbolic links, only over a regular
// file, keeping the old file's permissions.
bool writePropertyListToFile(const PropertyList& value, const std::string& path, bool atomically);

}  // namespace kit
