#pragma once

// The command lines of the programs (colorpane-host, colorpane-print, colorpane-tool), read with
// getopt_long from a table of options, so that every option behaves alike: `--name VALUE` and
// `--name=VALUE`, `--` ending the options, a missing or empty value named, a value given to a
// switch refused, an option given twice refused, and one usage text made from the same table.
// Header-only: the programs use it and the tool does not link the framework.

#include <getopt.h>

#include <algorithm>
#include <map>
#include <optional>
#include <string>
#include <vector>

namespace host {

// One option of a program.
struct ProgramOption {
    const char* name;   // "script" for --script
    const char* value;  // what the value is ("FILE"); nullptr for a switch
    const char* help;   // for the usage text; "\n" starts a continuation line
    char letter = 0;    // a short form (-h), or 0
};

struct ParsedCommandLine {
    // The options given, by name; a switch has the empty value.
    std::map<std::string, std::string> given;
    // What is not an option, in order (everything after `--` included).
    std::vector<std::string> operands;
    // Empty when the command line was read.
    std::string error;

    bool ok() const { return error.empty(); }
    bool has(const std::string& name) const { return given.count(name) != 0; }
    std::optional<std::string> value(const std::string& name) const {
        auto it = given.find(name);
        return it == given.end() ? std::nullopt : std::optional<std::string>(it->second);
    }
};

// Reads argv[1..argc) against the table; argv[0] is skipped (a program's name, or a command's).
// Options and operands may be mixed; `--` ends the options. A value given as the next word that
// starts with "--" is taken for a missing value (`--script --save x` forgot the script's file);
// such a value is written `--script=--odd-name`.
inline ParsedCommandLine parseCommandLine(int argc, char* const* argv,
                                          const std::vector<ProgramOption>& options) {
    ParsedCommandLine out;
    // getopt_long permutes its argv; it works on a copy of the words.
    std::vector<std::string> words(argv, argv + argc);
    std::vector<char*> av;
    av.reserve(words.size() + 1);
    for (std::string& w : words) {
        av.push_back(w.data());
    }
    av.push_back(nullptr);

    constexpr int kLongBase = 256;
    std::vector<option> longs;
    // A leading ':' makes a missing value answer ':' instead of '?', and '+'-less getopt keeps
    // permuting, so operands may stand between options.
    std::string shorts = ":";
    for (std::size_t i = 0; i < options.size(); ++i) {
        const ProgramOption& o = options[i];
        longs.push_back(option{o.name, o.value != nullptr ? required_argument : no_argument,
                               nullptr, kLongBase + static_cast<int>(i)});
        if (o.letter != 0) {
            shorts += o.letter;
            if (o.value != nullptr) {
                shorts += ':';
            }
        }
    }
    longs.push_back(option{nullptr, 0, nullptr, 0});

    auto indexOf = [&](int code) -> std::optional<std::size_t> {
        if (code >= kLongBase && code < kLongBase + static_cast<int>(options.size())) {
            return static_cast<std::size_t>(code - kLongBase);
        }
        for (std::size_t i = 0; i < options.size(); ++i) {
            if (options[i].letter != 0 && options[i].letter == code) {
                return i;
            }
        }
        return std::nullopt;
    };
    auto needsValue = [&](const ProgramOption& o) {
        return std::string("--") + o.name + " needs a value (" + o.value + ")";
    };

    const int count = static_cast<int>(words.size());
    optind = 0;  // 0, not 1: glibc starts afresh, so a program may read several command lines
    opterr = 0;
    int code;
    while ((code = getopt_long(count, av.data(), shorts.c_str(), longs.data(), nullptr)) != -1) {
        const char* word = optind > 0 && optind <= count ? av[optind - 1] : "";
        if (code == '?') {
            if (optopt != 0 && optopt < kLongBase) {
                out.error = std::string("unknown option -") + static_cast<char>(optopt);
                return out;
            }
            // A switch given a value ("--window=1", or a prefix of it): getopt names the
            // option it matched.
            if (std::optional<std::size_t> i = indexOf(optopt); i && options[*i].value == nullptr) {
                out.error = std::string("--") + options[*i].name + " takes no value";
                return out;
            }
            // A long option may be shortened to a prefix that names one option only.
            const std::string what = std::string(word).substr(0, std::string(word).find('='));
            std::string candidates;
            for (const ProgramOption& o : options) {
                const std::string full = std::string("--") + o.name;
                if (what.size() > 2 && full.compare(0, what.size(), what) == 0) {
                    candidates.append(candidates.empty() ? "" : ", ").append(full);
                }
            }
            // An error, made once as the command line is refused.
            // NOLINTBEGIN(performance-inefficient-string-concatenation)
            out.error = candidates.empty() ? "unknown option " + what
                                           : "ambiguous option " + what + " (" + candidates + ")";
            // NOLINTEND(performance-inefficient-string-concatenation)
            return out;
        }
        if (code == ':') {
            std::optional<std::size_t> i = indexOf(optopt);
            out.error = i ? needsValue(options[*i]) : "an option needs a value";
            return out;
        }
        std::optional<std::size_t> i = indexOf(code);
        if (!i) {
            out.error = std::string("unknown option ") + word;
            return out;
        }
        const ProgramOption& o = options[*i];
        std::string value;
        if (o.value != nullptr) {
            value = optarg != nullptr ? optarg : "";
            const bool ownWord = optarg == av[optind - 1];
            if (value.empty() || (ownWord && value.size() > 2 && value.compare(0, 2, "--") == 0)) {
                out.error = needsValue(o);
                return out;
            }
        }
        if (out.given.count(o.name) != 0) {
            out.error = std::string("--") + o.name + " given twice";
            return out;
        }
        out.given[o.name] = value;
    }
    for (int k = optind; k < count; ++k) {
        out.operands.push_back(av[k]);
    }
    return out;
}

// The options as usage lines: "  --script FILE   what it does", continuation lines aligned.
inline std::string optionHelp(const std::vector<ProgramOption>& options, int indent = 2) {
    auto head = [](const ProgramOption& o) {
        std::string h = std::string("--") + o.name;
        if (o.value != nullptr) {
            h += std::string(" ") + o.value;
        }
        if (o.letter != 0) {
            h = std::string("-") + o.letter + ", " + h;
        }
        return h;
    };
    std::size_t width = 0;
    for (const ProgramOption& o : options) {
        width = std::max(width, head(o).size());
    }
    const std::string margin(static_cast<std::size_t>(indent), ' ');
    std::string out;
    for (const ProgramOption& o : options) {
        std::string h = head(o);
        std::string pad(width + 2 - h.size(), ' ');
        std::string text;
        std::size_t start = 0;
        std::string raw = o.help;
        bool first = true;
        while (true) {
            std::size_t end = raw.find('\n', start);
            std::string part = raw.substr(start, end == std::string::npos ? end : end - start);
            text += margin;
            if (first) {
                text += h;
                text += pad;
            } else {
                text.append(width + 2, ' ');
            }
            text += part;
            text += '\n';
            first = false;
            if (end == std::string::npos) {
                break;
            }
            start = end + 1;
        }
        out += text;
    }
    return out;
}

}  // namespace host
