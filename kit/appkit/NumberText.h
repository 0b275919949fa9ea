#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace kit::detail {

// Number texts of the window side (nib values, object values), never depending on the
// process locale.

// The whole text as a number (surrounding white space allowed); nothing otherwise.
std::optional<double> parseNumber(std::string_view text);
// The leading number of a text (white space, sign, digits, fraction, exponent); 0 when none.
double leadingNumber(std::string_view text);
// Integral values as integers ("3"), others in their shortest exact form ("0.5").
std::string numberText(double value);
// Splits UTF-8 into characters (code points) by the kit's one codec (foundation/TextSupport.h):
// a damaged byte counts as one character, as in characterCount.
std::size_t utf8Length(std::string_view text);
std::string utf8Prefix(std::string_view text, std::size_t characters);
std::string utf8Suffix(std::string_view text, std::size_t characters);

}  // namespace kit::detail
