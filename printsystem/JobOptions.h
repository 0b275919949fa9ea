#pragma once

#include <cstddef>
#include <map>
#include <string>

namespace host {

// What the print system takes of a job's print options, and the text form that its option
// parser (the one behind `lp -o`) reads back exactly.
//
// An option travels as one IPP text attribute named by its main keyword. IPP text stops at
// 1,023 octets; a longer value (a spot plate string of many entries, a very long profile name)
// is refused with its name and length, never cut: a cut profile name names another profile,
// and a cut plate string loses or changes substitutions, so the press would print something
// else than the user chose.
constexpr std::size_t kMaxOptionValueOctets = 1023;

// Why the option cannot be sent, or empty when it can. Names are a letter followed by
// letters, digits, '-', '_' or '.'; values are UTF-8 of at most kMaxOptionValueOctets octets
// without NUL or other control characters (line breaks and tabs included), which the print
// system drops on the way.
std::string optionProblem(const std::string& key, const std::string& value);
// The first problem among the options (in key order), or empty; two names that differ only in
// case are one too.
std::string optionsProblem(const std::map<std::string, std::string>& options);

// One argument string ("A=\"x y\" B=\"1,2\"") that the print system's option parser reads
// back into exactly these options, whatever the values hold: every value is in double quotes,
// with '\' before each '"' and '\'. Empty options give an empty string.
struct LpOptionsResult {
    std::string text;
    std::string error;  // empty when every option could be written
    bool ok() const { return error.empty(); }
};
LpOptionsResult lpOptionsString(const std::map<std::string, std::string>& options);

// Why `lp` would not deliver the value as this text, or empty. Its parser reads the value back
// exactly, but its encoder then sends a value starting with '{' as a collection, which the
// scheduler drops, so the option is lost.
std::string lpLosesValue(const std::string& key, const std::string& value);

}  // namespace host
