// colorpane-host: runs the colour options pane in the print-panel framework, as a print dialog
// would, on an embedded sample press or a printer description. Usage: see usage() below and
// host/README.md.

#include <fstream>
#include <iostream>
#include <map>
#include <optional>
#include <sstream>
#include <string>

#include "host/OptionStore.h"
#include "host/PanelPrinter.h"
#include "host/PrintPanel.h"
#include "host/PrinterDescription.h"
#include "host/SamplePress.h"
#include "host/ScriptSession.h"

namespace {

// Exit codes: 0 done, 1 the session or the save failed, 2 the command line or an input file
// was wrong (nothing was run).
constexpr int kFailed = 1;
constexpr int kBadInput = 2;

const char* const kProgram = "colorpane-host";

void usage(std::ostream& out) {
    out << "usage: " << kProgram
        << " [--bundle DIR] [--printer FILE] [--options FILE] [--script FILE] [--save FILE]\n"
           "\n"
           "  --bundle DIR    the plug-in bundle (default: the build's ColorOptionsPane.plugin)\n"
           "  --printer FILE  a printer description (default: the embedded sample press)\n"
           "  --options FILE  start from saved print options (a property list)\n"
           "  --script FILE   play a session of user actions; report each dialog; print the\n"
           "                  print options as KEY=VALUE lines at the end\n"
           "  --save FILE     save the print options (a property list) when all went well\n"
           "\n"
           "Without --script the panes are printed, each control with its value and state.\n";
}

// An empty optional means the option was not given, and main branches on that. The bundle has a
// default, so it is a plain string and can be used without a check.
struct Arguments {
    std::string bundle = COLORPANE_DEFAULT_BUNDLE;
    std::optional<std::string> printer;
    std::optional<std::string> options;
    std::optional<std::string> script;
    std::optional<std::string> save;
    bool help = false;
};

// Nothing when the command line is wrong; the message is already written.
std::optional<Arguments> parseArguments(int argc, char** argv) {
    Arguments a;
    // An option that takes a value moves i on by one more. With `--script a.txt --help`, i is 1 at
    // --script, becomes 2 as the value is taken, and the loop's own step brings it to 3, at
    // --help.
    for (int i = 1; i < argc; ++i) {
        std::string arg = argv[i];
        if (arg == "--help" || arg == "-h") {
            a.help = true;
            continue;
        }
        std::optional<std::string>* target = nullptr;
        std::string* plain = nullptr;
        if (arg == "--bundle") {
            plain = &a.bundle;
        } else if (arg == "--printer") {
            target = &a.printer;
        } else if (arg == "--options") {
            target = &a.options;
        } else if (arg == "--script") {
            target = &a.script;
        } else if (arg == "--save") {
            target = &a.save;
        } else {
            std::cerr << kProgram << ": unknown argument " << arg << "\n";
            usage(std::cerr);
            return std::nullopt;
        }
        // Checked before argv[++i] is read below, so the index stays under argc. An empty word
        // counts as a missing value: `--save ""` is refused here and does not reach the save as an
        // empty path.
        if (i + 1 >= argc || std::string(argv[i + 1]).empty()) {
            std::cerr << kProgram << ": " << arg << " needs a value\n";
            return std::nullopt;
        }
        // For --bundle target is null, so this test passes it by and a later --bundle replaces an
        // earlier one.
        if ((target != nullptr && target->has_value())) {
            std::cerr << kProgram << ": " << arg << " given twice\n";
            return std::nullopt;
        }
        // One of the two pointers is set by now, since --help has continued and an unknown word
        // has returned. A new option must set one of them, or the else branch would write through
        // null.
        if (plain != nullptr) {
            *plain = argv[++i];
        } else {
            *target = argv[++i];
        }
    }
    return a;
}

// Nothing when the file cannot be opened. An empty file gives an empty string instead, so the
// caller can tell the two apart. Binary mode keeps the bytes as they are in the file.
std::optional<std::string> readWholeFile(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    if (!in) {
        return std::nullopt;
    }
    std::ostringstream text;
    text << in.rdbuf();
    if (in.bad()) {
        return std::nullopt;
    }
    return text.str();
}

}  // namespace

// The inputs are read first, then the panel is opened, then the session is played or the panes are
// printed, and the save comes last. Each failure returns at once, so a later step can rely on the
// earlier ones having succeeded.
int main(int argc, char** argv) {
    std::optional<Arguments> parsed = parseArguments(argc, argv);
    if (!parsed) {
        return kBadInput;
    }
    const Arguments& args = *parsed;
    if (args.help) {
        usage(std::cout);
        return 0;
    }

    host::PrinterDescription printer;
    if (args.printer) {
        host::PrinterReadResult read = host::PrinterDescription::readFile(*args.printer);
        if (!read.ok()) {
            std::cerr << kProgram << ": " << read.error << "\n";
            return kBadInput;
        }
        printer = std::move(read.printer);
    } else {
        printer = host::samplePress();
    }

    // Stays empty without --options; the panel is then opened with no saved values.
    std::map<std::string, std::string> startOptions;
    if (args.options) {
        host::OptionStore::ReadResult read = host::OptionStore::readFile(*args.options);
        if (!read.ok()) {
            std::cerr << kProgram << ": " << read.error << "\n";
            return kBadInput;
        }
        startOptions = std::move(read.values);
    }

    // The whole script is read before anything is done: a line that cannot be read stops the
    // session before it starts.
    std::vector<host::ScriptLine> lines;
    if (args.script) {
        std::optional<std::string> text = readWholeFile(*args.script);
        if (!text) {
            std::cerr << kProgram << ": " << *args.script << ": cannot read the script\n";
            return kBadInput;
        }
        try {
            lines = host::parseScript(*text);
        } catch (const host::ScriptError& e) {
            std::cerr << kProgram << ": " << *args.script << " " << e.what() << "\n";
            return kFailed;
        }
    }

    // The printer is moved into the panel here and must not be used afterwards. `opened` owns the
    // panel, so it has to stay in scope as long as the reference taken from it below.
    host::PrintPanel::OpenResult opened =
        host::PrintPanel::open(args.bundle, std::move(printer), startOptions);
    if (!opened.panel) {
        std::cerr << kProgram << ": " << opened.error << "\n";
        return kBadInput;
    }
    host::PrintPanel& panel = *opened.panel;

    // The session gets std::cerr as its stream, while the KEY=VALUE lines go to std::cout, so a
    // caller can redirect the final options by themselves.
    if (args.script) {
        try {
            host::ScriptSession session(panel, std::move(lines), std::cerr);
            session.run();
        } catch (const host::ScriptError& e) {
            // Returning from here skips both the option lines and the save, so a stopped session
            // leaves an existing --save file as it was.
            std::cerr << kProgram << ": " << *args.script << " " << e.what() << "\n";
            std::cerr << kProgram << ": the session stopped; nothing was saved\n";
            return kFailed;
        }
        for (const auto& [key, value] : panel.store().values()) {
            std::cout << key << "=" << value << "\n";
        }
    } else {
        std::cout << host::describePanel(panel);
    }

    // Reached with or without a script. Without one, the options saved are those the store holds
    // after opening. saveToFile answers with an error text, empty on success.
    if (args.save) {
        std::string error = panel.store().saveToFile(*args.save);
        if (!error.empty()) {
            std::cerr << kProgram << ": " << error << "\n";
            return kFailed;
        }
    }
    return 0;
}
