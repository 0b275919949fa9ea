#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace kit {

// String operations with the platform's semantics. Strings are UTF-8; where a rule counts
// characters, it counts Unicode code points. Number texts never depend on the process locale.

// Splits at every occurrence of the separator; empty pieces are kept ("a,,b" gives 3 pieces,
// "" gives one empty piece).
std::vector<std::string> componentsSeparatedByString(std::string_view s, std::string_view sep);
std::string componentsJoinedByString(const std::vector<std::string>& pieces, std::string_view sep);

bool hasPrefix(std::string_view s, std::string_view prefix);
bool hasSuffix(std::string_view s, std::string_view suffix);
bool containsString(std::string_view s, std::string_view part);  // rangeOfString found
bool isEqualToString(std::string_view a, std::string_view b);
// Without regard to case: full Unicode case folding of canonically equivalent texts ("Straße"
// and "STRASSE", "café" and "CAFÉ", full-width "ＤＩＣ" and "ｄｉｃ" are equal). Bytes that are not
// valid UTF-8 only equal themselves. A prefix is made of whole characters of s: "ß" does not
// begin with "s", and a cut before a combining mark is no prefix.
bool caseInsensitiveEqual(std::string_view a, std::string_view b);
bool hasPrefixCaseInsensitive(std::string_view s, std::string_view prefix);

std::string stringByReplacingOccurrencesOfString(std::string_view s, std::string_view target,
                                                 std::string_view replacement);
std::string stringByTrimmingWhitespace(std::string_view s);

// Number of characters (code points) and the first n characters. A byte that is no part of a
// valid UTF-8 sequence counts as one character of its own.
std::size_t characterCount(std::string_view s);
std::string substringToCharacter(std::string_view s, std::size_t n);

// Leading-number readers: leading white space, optional sign, digits; 0 when there is none.
// intValue saturates at the 32-bit limits.
int intValue(std::string_view s);
long long longLongValue(std::string_view s);
float floatValue(std::string_view s);
double doubleValue(std::string_view s);

// The C library's "%lf" scan: leading white space, sign, digits with a decimal point and
// exponent. Nothing when no number can be read. `consumed`, when given, receives the number of
// bytes read.
std::optional<double> scanDouble(std::string_view s, std::size_t* consumed = nullptr);

// Number texts, always with a full stop.
std::string formatDouble(double v, int decimals);  // "%.<decimals>f" ("%f" is 6, "%.2lf" is 2)
std::string formatInt(long long v);                // "%d"
// The same texts appended to a string; neither allocates beyond what the string itself needs.
void appendDouble(std::string& out, double v, int decimals);
// The same written at `first`, which has room for kMaxDoubleText(decimals) characters; returns
// the end of the text.
constexpr std::size_t kMaxDoubleText(int decimals) {
    return 1 + 309 + 1 + static_cast<std::size_t>(decimals < 0 ? 6 : decimals);
}
char* writeDouble(char* first, double v, int decimals);
void appendInt(std::string& out, long long v);

}  // namespace kit
