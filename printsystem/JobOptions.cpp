#include "printsystem/JobOptions.h"

#include "kit/foundation/NSString.h"
#include "kit/foundation/Utf8.h"

namespace host {

namespace {

bool isAsciiLetter(char c) { return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z'); }

bool isNameCharacter(char c) {
    return isAsciiLetter(c) || (c >= '0' && c <= '9') || c == '-' || c == '_' || c == '.';
}

}  // namespace

std::string optionProblem(const std::string& key, const std::string& value) {
    bool nameOk = !key.empty() && isAsciiLetter(key[0]);
    for (char c : key) {
        nameOk = nameOk && isNameCharacter(c);
    }
    if (!nameOk) {
        return "the option name \"" + key +
               "\" cannot be sent (a letter, then letters, digits, '-', '_' or '.')";
    }
    if (value.size() > kMaxOptionValueOctets) {
        return "the value of " + key + " is " +
               kit::formatInt(static_cast<long long>(value.size())) +
               " octets long; the print system takes at most " +
               kit::formatInt(static_cast<long long>(kMaxOptionValueOctets)) +
               " octets of text per option, and a shortened value would print something else";
    }
    if (value.find('\0') != std::string::npos) {
        return "the value of " + key +
               " holds a NUL character, which the print system cannot carry";
    }
    // The print system refuses text that is not UTF-8 by the strict rule.
    if (!kit::isValidUtf8(value)) {
        return "the value of " + key + " is not UTF-8 text";
    }
    // The print system drops control characters from a job's text on the way to the press
    // ("a\tb" arrives as "ab"): a value holding one would arrive changed.
    for (char c : value) {
        if ((c >= 0 && c < 0x20) || c == 0x7F) {
            return "the value of " + key +
                   " holds a control character (a line break, a tab, ...), which the print "
                   "system drops on the way";
        }
    }
    return {};
}

std::string optionsProblem(const std::map<std::string, std::string>& options) {
    // The print system looks option names up without regard to case: two names that differ
    // only in case would reach it as one option, holding either value.
    std::map<std::string, std::string> folded;
    for (const auto& [key, value] : options) {
        std::string problem = optionProblem(key, value);
        if (!problem.empty()) {
            return problem;
        }
        std::string lower = key;
        for (char& c : lower) {
            c = (c >= 'A' && c <= 'Z') ? static_cast<char>(c - 'A' + 'a') : c;
        }
        auto [it, fresh] = folded.emplace(lower, key);
        if (!fresh) {
            return "the options " + it->second + " and " + key +
                   " differ only in case, and the print system takes them for one";
        }
    }
    return {};
}

LpOptionsResult lpOptionsString(const std::map<std::string, std::string>& options) {
    LpOptionsResult result;
    result.error = optionsProblem(options);
    if (!result.ok()) {
        return result;
    }
    for (const auto& [key, value] : options) {
        if (!result.text.empty()) {
            result.text += ' ';
        }
        result.text += key;
        result.text += "=\"";
        for (char c : value) {
            if (c == '"' || c == '\\') {
                result.text += '\\';
            }
            result.text += c;
        }
        result.text += '"';
    }
    return result;
}

std::string lpLosesValue(const std::string& key, const std::string& value) {
    if (!value.empty() && value[0] == '{') {
        return "lp sends the value of " + key +
               " as a collection, since it starts with '{', and the option is lost; "
               "--print sends it as it is";
    }
    return {};
}

}  // namespace host
