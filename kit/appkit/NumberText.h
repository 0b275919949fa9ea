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

}  // namespace kit::detail
