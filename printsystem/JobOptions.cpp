#include "printsystem/JobOptions.h"

#include "kit/foundation/NSString.h"

namespace host {

namespace {

bool isAsciiLetter(char c) { return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z'); }

bool isNameCharacter(char c) {
    return isAsciiLetter(c) || (c >= '0' && c <= '9') || c == '-' || c == '_' || c == '.';
}

// Well-formed UTF-8: no stray continuation bytes, no overlong forms, no surrogates, nothing
// above U+10FFFF. The print system refuses text that is not.
bool isUtf8(const std::string& s) {
    std::size_t i = 0;
    while (i < s.size()) {
        unsigned char c = static_cast<unsigned char>(s[i]);
        int extra;
        unsigned int cp;
        if (c < 0x80) {
            ++i;
            continue;
        } else if ((c & 0xE0) == 0xC0) {
            extra = 1;
            cp = c & 0x1F;
        } else if ((c & 0xF0) == 0xE0) {
            extra = 2;
            cp = c & 0x0F;
        } else if ((c & 0xF8) == 0xF0) {
            extra = 3;
            cp = c & 0x07;
        } else {
            return false;
        }
        if (i + extra >= s.size()) {
            return false;
        }
        for (int k = 1; k <= extra; ++k) {
            unsigned char d = static_cast<unsigned char>(s[i + k]);
            if ((d & 0xC0) != 0x80) {
                return false;
            }
            cp = (cp << 6) | (d & 0x3F);
        }
        static const unsigned int kSmallest[] = {0, 0x80, 0x800, 0x10000};
        if (cp < kSmallest[extra] || cp > 0x10FFFF || (cp >= 0xD800 && cp <= 0xDFFF)) {
            return false;
        }
        i += extra + 1;
    }
    return true;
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
    if (!isUtf8(value)) {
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
