// colorpane-host: runs the colour options pane in the print-panel framework, as a print dialog
// would, on an embedded sample press or a printer description. Usage: see usage() below and
// hostprogram/README.md.

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <map>
#include <optional>
#include <sstream>
#include <string>
#include <string_view>
#include <vector>

#include "frontend/SanitizerSuppressions.h"
#include "host/OptionStore.h"
#include "host/PrintPanel.h"
#include "host/PrinterDescription.h"
#include "hostprogram/CommandLine.h"
#include "hostprogram/PrintingModule.h"
#include "hostprogram/SamplePress.h"
#include "hostprogram/ScriptFile.h"
#include "hostprogram/StandardError.h"
#include "hostprogram/StandardOutput.h"
#include "hostprogram/WindowModule.h"
#include "kit/foundation/InstallLocation.h"
#include "kit/foundation/NSStringEncoding.h"
#include "sessions/CommandTable.h"
#include "sessions/OptionWarnings.h"
#include "sessions/PanelSession.h"
#include "sessions/ViewText.h"

namespace {

// Exit codes: 0 done, 1 the session, the save or writing standard output failed, 2 the command
// line or an input file was wrong (nothing was run).
constexpr int kFailed = 1;
constexpr int kBadInput = 2;

// The prefix of the messages on standard error, and the name shown in the usage and version texts.
const char* const kProgram = "colorpane-host";

// The print system and the proof, loaded the first time a run reaches them; nullptr, the
// reason told, when the module cannot be loaded.
const hostprogram::PrintingModule* printing() {
    std::string why;
    const hostprogram::PrintingModule* module = hostprogram::loadPrintingModule(why);
    if (module == nullptr) host::standardError() << kProgram << ": " << why << "\n";
    return module;
}

// The program's options. To add one: a row here, and where it is used, read it from the
// parsed command line (`parsed.value("name")`, or `parsed.has("name")` for a switch).
const std::vector<host::ProgramOption>& programOptions() {
    // Both the parser and the help text are driven by this one table. The second field names the
    // option's value; nullptr there makes the option a switch without a value. The last field,
    // given only for help, is its one-letter form.
    static const std::vector<host::ProgramOption> table = {
        {"bundle", "DIR", "the plug-in bundle (default: the installed ColorOptionsPane.plugin)"},
        {"printer", "FILE", "a printer description (default: the embedded sample press)"},
        {"options", "FILE", "start from saved print options (a property list)"},
        {"script", "FILE",
         "play a session of user actions; report each dialog; print the\n"
         "print options as KEY=VALUE lines at the end"},
        {"save", "FILE", "save the print options (a property list) when all went well"},
        {"ppd", "FILE",
         "the printer's options, choices and defaults from a PPD file, laid\n"
         "over the printer description (which keeps the lists)"},
        {"lp-options", nullptr,
         "print the options as one argument for lp -o, instead of KEY=VALUE\n"
         "lines"},
        {"print", "FILE", "send FILE as a job with every print option (needs --queue)"},
        {"queue", "NAME",
         "the print system's queue: the session starts from its defaults\n"
         "(its PPD, the system's and the user's lpoptions); --print sends to it"},
        {"server", "HOST:PORT", "the print server of --queue (default: the system's)"},
        {"preset", "NAME", "start from the queue's preset NAME (the instance QUEUE/NAME)"},
        {"save-preset", "NAME",
         "save the options as the queue's preset NAME (lp -d QUEUE/NAME prints\n"
         "with it) in the user's lpoptions"},
        {"delete-preset", "NAME", "delete the queue's preset NAME"},
        {"held", nullptr,
         "list the held jobs (of --queue, else of every queue): id, title,\n"
         "user, size, time; with --window a list that opens the pane on one"},
        {"job", "ID",
         "open the pane on the held job ID's options; the end of --script (or\n"
         "the window's Print) writes them onto the job and releases it"},
        {"system", nullptr,
         "--save-preset and --delete-preset work on the system's lpoptions\n"
         "(every user's presets; an administrator's right)"},
        {"format", "TYPE", "the MIME type of --print's file (default: the server finds out)"},
        {"write-ppd", "FILE", "write the printer as a PPD file (-: to standard output)"},
        {"window", nullptr,
         "show the print panel in a window (Print hands the options on); with\n"
         "--script the session is played as mouse and key input to the window"},
        {"pictures", "DIR",
         "with --window: a PNG of every window after each step that\n"
         "changes what shows"},
        {"proof", "FILE",
         "write the soft proof of a page of FILE (PDF or PostScript) with the\n"
         "print options; the proof's notes go to standard output"},
        {"proof-out", "PAGE.png", "the proof's picture (sRGB PNG); needed by --proof"},
        {"page", "N", "with --proof: the page (default 1)"},
        {"resolution", "DPI", "with --proof: dots per inch (default 72)"},
        {"separations", "DIR", "with --proof: the four plates as gray PNGs, DIR/C.png ... K.png"},
        {"help", nullptr, "show this help", 'h'},
        {"version", nullptr, "show the program's version"},
    };
    return table;
}

// Writes to whatever stream it is handed. main gives it a string stream, so that the finished text
// goes out through writeStandardOutput, which reports a failed write.
void usage(std::ostream& out) {
    out << "usage: " << kProgram << " [OPTION]...\n\n"
        << host::optionHelp(programOptions())
        << "\n"
           "A value is given as --option VALUE or --option=VALUE; -- ends the options.\n"
           "Without --script or --window the panes are printed, each control with its value and\n"
           "state.\n"
           "\n"
           "Session commands (one a line; \"...\" for a word with spaces; # starts a note):\n"
        << host::scriptCommandSummary(2)
        << "\n"
           "Controls are named by keyword, shown title, @identifier, #tag or button title.\n"
           "Everything in full: "
        << kit::installLocation().documentation << "/colorpane-host.md, and the manual page.\n";
}

// The command line after its checks. An empty optional means that the option was not given, which
// main treats differently from a given value. Combinations are settled in parseArguments, and main
// relies on them: for example it reads *args.queue whenever print, savePreset or deletePreset is
// set.
struct Arguments {
    std::string bundle = kit::installLocation().pluginBundle;
    std::optional<std::string> printer;
    std::optional<std::string> options;
    std::optional<std::string> script;
    std::optional<std::string> save;
    std::optional<std::string> ppd;
    bool lpOptions = false;
    std::optional<std::string> print;
    std::optional<std::string> queue;
    std::optional<std::string> server;
    std::optional<std::string> format;
    std::optional<std::string> preset;
    std::optional<std::string> savePreset;
    std::optional<std::string> deletePreset;
    bool system = false;
    bool held = false;
    // 0 stands for no job, which is why parseArguments refuses it as an id.
    int job = 0;
    std::optional<std::string> writePpd;
    bool window = false;
    std::optional<std::string> pictures;
    std::optional<host::ProofCommand> proof;
    bool help = false;
    bool version = false;
};

// The proof's options belong together; the error text, empty when they are good.
std::string readProofArguments(const host::ParsedCommandLine& parsed, Arguments& a) {
    // Without --proof its companion options are an error and not silently ignored, so a forgotten
    // --proof is noticed.
    if (!parsed.has("proof")) {
        for (const char* name : {"proof-out", "page", "resolution", "separations"}) {
            if (parsed.has(name)) return std::string("--") + name + " belongs to --proof FILE";
        }
        return {};
    }
    if (!parsed.has("proof-out")) return "--proof needs --proof-out PAGE.png";
    // Reads a.window, so parseArguments has to set that field before it calls this function.
    if (a.window)
        return "--proof writes the proof without a window (the window shows it for --print)";
    host::ProofCommand command;
    command.document = *parsed.value("proof");
    command.out = *parsed.value("proof-out");
    command.separations = parsed.value("separations");
    // The printing module checks the page and resolution, so a --proof command line loads it
    // already during parsing. When that fails, printing() has told the reason and the text
    // returned here adds what it means for the run.
    const hostprogram::PrintingModule* module = printing();
    if (module == nullptr) return "the proof cannot be made";
    if (std::string error =
            module->readProofCommand(parsed.value("page"), parsed.value("resolution"), command);
        !error.empty()) {
        return error;
    }
    // Stored only after every check has passed, so a set a.proof is a complete command with its
    // numbers in range.
    a.proof = std::move(command);
    return {};
}

// Nothing when the command line is wrong; the message is already written.
std::optional<Arguments> parseArguments(int argc, char** argv) {
    // The checks below share parsed.error, and each looks at parsed.ok() first. The first problem
    // found is therefore the one the user reads, and a later check cannot overwrite it.
    host::ParsedCommandLine parsed = host::parseCommandLine(argc, argv, programOptions());
    if (parsed.ok() && !parsed.operands.empty()) {
        parsed.error = "unexpected argument " + parsed.operands.front() +
                       " (every value belongs to an option)";
    }
    if (parsed.ok() && parsed.has("print") && !parsed.has("queue")) {
        parsed.error = "--print needs --queue NAME";
    }
    if (parsed.ok() && parsed.has("format") && !parsed.has("print")) {
        parsed.error = "--format belongs to --print FILE";
    }
    if (parsed.ok() && parsed.has("server") && !parsed.has("queue") && !parsed.has("held") &&
        !parsed.has("job")) {
        parsed.error = "--server belongs to --queue NAME, --held or --job ID";
    }
    // A job id already settles the queue, so naming a queue, a new file to print or a listing
    // beside it would contradict it. --server stays allowed, as the job may be on another server.
    if (parsed.ok() && parsed.has("job") &&
        (parsed.has("queue") || parsed.has("print") || parsed.has("held"))) {
        parsed.error =
            "--job ID is the job's own queue: it goes without --queue, --print and --held";
    }
    if (parsed.ok() && parsed.has("held") && parsed.has("print")) {
        parsed.error = "--held lists jobs; it goes without --print";
    }
    // Stays 0 unless --job gave a good id. The limit of nine digits keeps the number inside an
    // int, as 999999999 is below 2147483647.
    int jobId = 0;
    if (parsed.ok() && parsed.has("job")) {
        const std::string text = *parsed.value("job");
        std::size_t digits = text.find_first_not_of("0123456789");
        if (digits != std::string::npos || text.size() > 9 || std::stoi(text) <= 0) {
            parsed.error =
                "--job needs a job id (a number such as 12, as `lpstat -o` shows press-12)";
        } else {
            jobId = std::stoi(text);
        }
    }
    // Presets are stored under a queue's name. Requiring --queue here also means that the printing
    // module is loaded by the time main saves or deletes one.
    for (const char* name : {"preset", "save-preset", "delete-preset"}) {
        if (parsed.ok() && parsed.has(name) && !parsed.has("queue")) {
            parsed.error = std::string("--") + name + " needs --queue NAME";
        }
    }
    if (parsed.ok() && parsed.has("system") && !parsed.has("save-preset") &&
        !parsed.has("delete-preset")) {
        parsed.error = "--system belongs to --save-preset or --delete-preset";
    }
    if (!parsed.ok()) {
        host::standardError() << kProgram << ": " << parsed.error << "\n"
                              << "Try '" << kProgram << " --help' for more information.\n";
        return std::nullopt;
    }
    // From here the command line is consistent as far as the checks above go. The remaining checks
    // write their own message and leave without the hint about --help.
    Arguments a;
    a.bundle = parsed.value("bundle").value_or(a.bundle);
    a.printer = parsed.value("printer");
    a.options = parsed.value("options");
    a.script = parsed.value("script");
    a.save = parsed.value("save");
    a.ppd = parsed.value("ppd");
    a.lpOptions = parsed.has("lp-options");
    a.print = parsed.value("print");
    a.queue = parsed.value("queue");
    a.server = parsed.value("server");
    a.format = parsed.value("format");
    a.preset = parsed.value("preset");
    a.savePreset = parsed.value("save-preset");
    a.deletePreset = parsed.value("delete-preset");
    a.system = parsed.has("system");
    a.held = parsed.has("held");
    a.job = jobId;
    if (a.held && parsed.has("script")) {
        host::standardError() << kProgram
                              << ": a session plays on one job: --job ID --script FILE\n";
        return std::nullopt;
    }
    a.writePpd = parsed.value("write-ppd");
    a.help = parsed.has("help");
    a.version = parsed.has("version");
    a.window = parsed.has("window");
    a.pictures = parsed.value("pictures");
    if (a.pictures && !a.window) {
        host::standardError() << kProgram << ": --pictures needs --window\n";
        return std::nullopt;
    }
    // Comes last because it needs a.window and may load the printing module, which a command line
    // refused above should not cost.
    if (std::string error = readProofArguments(parsed, a); !error.empty()) {
        host::standardError() << kProgram << ": " << error << "\n";
        return std::nullopt;
    }
    return a;
}

// Whether a keyword (or a value) can be written in a KEY=VALUE line: a line break would end
// the line inside it, and an "=" in a keyword would move where the value starts. One look at
// each character.
bool fitsKeyValueLine(std::string_view text, bool keyword) {
    // A value may hold "=" because a reader splits at the first one. The sample press needs this:
    // its TwoColorPressSimulationSpotSpotName value begins "DIC 101=TOYO 0101". In a keyword the
    // same sign would cut the name short.
    return std::none_of(text.begin(), text.end(), [keyword](char c) {
        return c == '\n' || c == '\r' || (keyword && c == '=');
    });
}

// What a failed session leaves undone: the save, and the job it would have sent.
std::string nothingDone(const Arguments& args) {
    return args.print ? "nothing was sent or saved" : "nothing was saved";
}

}  // namespace

int main(int argc, char** argv) {
    // The run goes in stages: read the input, open one panel, let a window or a script change it,
    // write the answer, then save, store presets and send. Each stage returns on failure, so what
    // comes later is not done.
    std::optional<Arguments> parsed = parseArguments(argc, argv);
    if (!parsed) {
        return kBadInput;
    }
    const Arguments& args = *parsed;
    if (std::string why = host::standardOutputClosed(); !why.empty()) {
        host::standardError() << kProgram << ": standard output is closed (" << why << ")\n";
        return kFailed;
    }
    if (args.help || args.version) {
        std::ostringstream text;
        // With both switches given, the version wins and the help is not shown.
        if (args.version) {
            text << kProgram << " " << kit::colorPaneVersion() << "\n";
        } else {
            usage(text);
        }
        if (std::string why = host::writeStandardOutput(text.str()); !why.empty()) {
            host::standardError() << kProgram << ": standard output: " << why << "\n";
            return kFailed;
        }
        return 0;
    }

    // Either the id from --job or, further down, the one chosen from the list of held jobs. Code
    // below must use this variable and not args.job, which stays 0 when the job came from the
    // list.
    int jobId = args.job;
    if (args.held) {
        const hostprogram::PrintingModule* jobs = printing();
        if (jobs == nullptr) return kFailed;
        // An empty queue name asks for the jobs of every queue.
        host::HeldJobList held = jobs->listHeldJobs(args.server, args.queue.value_or(""));
        if (!held.ok()) {
            host::standardError() << kProgram << ": " << held.error << "\n";
            return kFailed;
        }
        // Without a window the list is the whole answer and the run ends here, also when there are
        // no jobs and the text is empty.
        if (!args.window) {
            std::string text;
            for (const host::HeldJobSummary& job : held.jobs) {
                text += jobs->heldJobLine(job) + "\n";
            }
            if (std::string why = host::writeStandardOutput(text); !why.empty()) {
                host::standardError() << kProgram << ": standard output: " << why << "\n";
                return kFailed;
            }
            return 0;
        }
        // The window shows the same list; the pane opens on the job chosen.
        std::string why;
        const hostprogram::WindowModule* chooser = hostprogram::loadWindowModule(why);
        if (chooser == nullptr) {
            host::standardError() << kProgram << ": --window: " << why << "\n";
            return kFailed;
        }
        // The last argument tells whether a script will be played. It is false here because
        // parseArguments refuses --held together with --script.
        if (!chooser->startApplication(argc, argv, false)) {
            host::standardError() << kProgram
                                  << ": --window needs a display (or QT_QPA_PLATFORM=offscreen)\n";
            return kBadInput;
        }
        std::optional<int> chosen = chooser->chooseHeldJob(held.jobs);
        // Closing the list without a choice is a normal end and returns 0; no panel has been
        // opened and no job touched.
        if (!chosen) {
            host::standardError() << kProgram
                                  << ": no job was opened; the held jobs stay as they were\n";
            return 0;
        }
        jobId = *chosen;
    }

    // The editor reads the libraries' names in the encoding this default names.
    if (std::string why = kit::defaultCStringEncodingProblem(); !why.empty()) {
        host::standardError() << kProgram << ": " << why << "\n";
        return kBadInput;
    }

    host::PrinterDescription printer;
    if (args.printer) {
        host::PrinterReadResult read = host::PrinterDescription::readFile(*args.printer);
        if (!read.ok()) {
            host::standardError() << kProgram << ": " << read.error << "\n";
            return kBadInput;
        }
        printer = std::move(read.printer);
    } else {
        printer = host::samplePress();
    }
    // Lives as long as the panel: it holds the control descriptions with the PPD's choices.
    std::shared_ptr<void> ppdFiles;
    // The PPD is laid over a description that is already filled, so this has to follow the reading
    // of the printer and come before the panel is opened.
    if (args.ppd) {
        if (!args.printer) {
            // The sample press has a name of its own, which would otherwise hide the model name
            // from the PPD.
            printer.name.clear();  // the PPD's model name, unless a description names it
        }
        const hostprogram::PrintingModule* ppdReader = printing();
        if (ppdReader == nullptr) return kFailed;
        if (std::string error = ppdReader->applyPpd(ppdFiles, printer, *args.ppd, args.bundle);
            !error.empty()) {
            host::standardError() << kProgram << ": " << error << "\n";
            return kBadInput;
        }
    }

    // Here absent and empty are the same: without --queue or --preset the names are empty strings.
    // The server stays optional.
    const host::QueueStart queueStart{args.server, args.queue.value_or(""),
                                      args.preset.value_or("")};
    std::map<std::string, std::string> startOptions;
    // These values are used twice: as the panel's starting options, and after it has opened to
    // warn about those it cannot match. They are therefore passed on without being moved.
    if (args.options) {
        host::OptionStore::ReadResult read = host::OptionStore::readFile(*args.options);
        if (!read.ok()) {
            host::standardError() << kProgram << ": " << read.error << "\n";
            return kBadInput;
        }
        startOptions = std::move(read.values);
    }

    // The whole script is read before anything is done: a line that cannot be read stops the
    // session before it starts.
    std::vector<host::ScriptLine> lines;
    if (args.script) {
        std::string text;
        if (std::string why = host::readScript(*args.script, text); !why.empty()) {
            host::standardError() << kProgram << ": " << *args.script
                                  << ": cannot read the script (" << why << ")\n";
            return kBadInput;
        }
        try {
            lines = host::parseScript(text);
        } catch (const host::ScriptError& e) {
            host::standardError() << kProgram << ": " << *args.script << " " << e.what() << "\n";
            return kFailed;
        }
    }

    // A window's fonts measure the pane's texts as it is laid out: the window program starts
    // before the panel opens.
    const hostprogram::WindowModule* window = nullptr;
    // `window` stays null in a run without --window, and the code below tests the pointer to
    // choose between the window and the console session.
    if (args.window) {
        std::string why;
        window = hostprogram::loadWindowModule(why);
        if (window == nullptr) {
            host::standardError() << kProgram << ": --window: " << why << "\n";
            return kFailed;
        }
    }
    // After --held with --window this is the second call, since the list of jobs has already
    // started the application. The flag tells the front end whether a script will drive the
    // window.
    if (window != nullptr && !window->startApplication(argc, argv, args.script.has_value())) {
        host::standardError() << kProgram
                              << ": --window needs a display (or QT_QPA_PLATFORM=offscreen)\n";
        return kBadInput;
    }
    // Holds the panel until main returns. It is declared after ppdFiles and so destroyed before
    // it, which the panel needs because it uses the control descriptions kept there.
    host::QueueOpenResult onQueue;
    host::HeldJob heldJob;
    // Everything past the panel's own options (a queue, a job, a preset, a PPD, the proof)
    // goes through the print system.
    const hostprogram::PrintingModule* printSystem = nullptr;
    // Every later use of printSystem must be covered by a condition here, or it would go through a
    // null pointer. --print, --save-preset and --delete-preset are missing from the list only
    // because parseArguments ties them to --queue. An option that uses the print system without a
    // queue has to be added.
    if (jobId != 0 || args.queue || args.lpOptions || args.writePpd || args.proof) {
        printSystem = printing();
        if (printSystem == nullptr) return kFailed;
    }
    // The job is asked first because --held --queue NAME --window can leave both a chosen job and
    // a queue set. In that case the job's own options are wanted and not the queue's defaults.
    if (jobId != 0) {
        host::HeldJobOpenResult onJob =
            printSystem->openOnHeldJob(args.bundle, printer, startOptions, args.server, jobId);
        heldJob = std::move(onJob.job);
        // This error is about the job itself. A panel that fails to open for a job that was found
        // is reported with the other cases below.
        if (!heldJob.ok()) {
            host::standardError() << kProgram << ": " << heldJob.error << "\n";
            return kFailed;
        }
        onQueue.opened = std::move(onJob.opened);
    } else if (args.queue) {
        // The last argument says that --ppd has already supplied the printer's options and
        // choices.
        onQueue = printSystem->openOnQueue(args.bundle, printer, startOptions, queueStart,
                                           args.ppd.has_value());
    } else {
        // The description is moved into the panel here, so from this point on it is read through
        // panel.printer() and no longer from `printer`.
        onQueue.opened = host::PrintPanel::open(args.bundle, std::move(printer), startOptions);
    }
    host::PrintPanel::OpenResult& opened = onQueue.opened;
    // All three ways of opening meet here. Only openOnQueue replaces the whole of onQueue; the
    // other two assign just its `opened` part. So queueFailed speaks for a run with --queue, where
    // *args.queue holds a value.
    if (!opened.panel) {
        // The queue's own answer (no such queue or preset, no server) is no fault of the input.
        const bool queueFailed = onQueue.queueFailed;
        host::standardError() << kProgram << ": " << (queueFailed ? *args.queue + ": " : "")
                              << opened.error << "\n";
        return queueFailed ? kFailed : kBadInput;
    }
    host::PrintPanel& panel = *opened.panel;
    // Saved options from another printer or an older pane may name what this one lacks: the
    // values are kept, and the user is told.
    for (const std::string& warning : host::optionWarnings(panel, startOptions)) {
        host::standardError() << kProgram << ": warning: " << args.options.value_or("") << ": "
                              << warning << "\n";
    }

    // Collects the answer for standard output, which is written in one piece further down. A
    // return before that point leaves standard output without a part of it.
    std::string output;
    if (window != nullptr) {
        frontend::WindowProgramOptions windowOptions;
        // The parsed lines are moved into the window's options here or into the console session
        // below; a run takes only one of these branches.
        if (args.script) windowOptions.script = std::move(lines);
        windowOptions.picturesFolder = args.pictures.value_or("");
        // Tells the window which queue its presets belong to; without a queue the field keeps its
        // initial state.
        if (args.queue) {
            windowOptions.presets = frontend::WindowProgramOptions::Presets{
                args.server, *args.queue, args.preset.value_or("")};
        }
        if (args.print)
            windowOptions.proof = frontend::ProofSource{*args.print, panel.printer().profileFolder};
        frontend::WindowOutcome outcome;
        try {
            // Returns when the window is done. The panel is passed by reference, so what the user
            // changed is read from panel.store() afterwards, just as after a console session.
            outcome =
                window->run(argc, argv, panel, std::move(windowOptions), host::standardError());
        } catch (const host::ScriptError& e) {
            host::standardError() << kProgram << ": " << *args.script << " " << e.what() << "\n";
            host::standardError() << kProgram << ": the session stopped; " << nothingDone(args)
                                  << "\n";
            return kFailed;
        }
        if (outcome == frontend::WindowOutcome::NoDisplay) {
            host::standardError() << kProgram
                                  << ": --window needs a display (or QT_QPA_PLATFORM=offscreen)\n";
            return kBadInput;
        }
        // Leaves before any output, save, preset or job, so nothing the command line asked for
        // takes place. Cancelling is not an error, hence 0.
        if (outcome == frontend::WindowOutcome::Cancelled) {
            host::standardError() << kProgram << ": cancelled; nothing was printed or saved"
                                  << (jobId != 0 ? "; the job stays held as it was" : "") << "\n";
            return 0;
        }
    } else if (args.script) {
        try {
            // The console session works on the same panel that the rest of main reads. Its reports
            // go to standard error, which keeps standard output free for the KEY=VALUE lines.
            host::PanelSession session(panel, std::move(lines), host::standardError());
            session.run();
        } catch (const host::ScriptError& e) {
            host::standardError() << kProgram << ": " << *args.script << " " << e.what() << "\n";
            host::standardError() << kProgram << ": the session stopped; " << nothingDone(args)
                                  << "\n";
            return kFailed;
        }
    } else if (!args.lpOptions && !args.print && !args.writePpd && !args.proof &&
               !args.savePreset && !args.deletePreset) {
        // The plain listing appears only when nothing else was asked for as an answer. --save is
        // not among the exceptions, so a run with --save alone prints the panes and then saves.
        output = host::describePanel(panel);
    }
    // The proof's notes are its answer on standard output, in place of the options.
    int proofStatus = 0;
    if (args.proof) {
        // A failed proof does not end the run at once. Its notes are in `output` and still have to
        // be written, so the status is kept and returned at the very end.
        proofStatus = printSystem->runProofCommand(*args.proof, panel.store().values(),
                                                   panel.printer().profileFolder, output,
                                                   host::standardError());
    }
    // A session's end, and the window's Print, hand the options on.
    if ((args.script || args.window) && !args.proof) {
        if (!args.lpOptions) {
            for (const auto& [key, value] : panel.store().values()) {
                // Checked line by line while the text is built. Since `output` has not been
                // written yet, one option that does not fit stops the run before any of the lines
                // are shown.
                if (!fitsKeyValueLine(value, false) || !fitsKeyValueLine(key, true)) {
                    host::standardError()
                        << kProgram << ": the option \"" << key
                        << "\" holds a line break (or its keyword an \"=\") and cannot be "
                           "written as a KEY=VALUE line; "
                        << nothingDone(args) << "\n";
                    return kFailed;
                }
                output.append(key).append("=").append(value).append("\n");
            }
        }
    }
    if (args.lpOptions) {
        // All options become one line, in place of the KEY=VALUE lines that are skipped above.
        // With --proof the line follows the proof's notes.
        host::LpOptionsResult lp = printSystem->lpOptionsString(panel.store().values());
        if (!lp.ok()) {
            host::standardError() << kProgram << ": " << lp.error
                                  << "; nothing was printed or saved\n";
            return kFailed;
        }
        for (const auto& [key, value] : panel.store().values()) {
            // A value that does not survive the trip through lp is only warned about, on standard
            // error; the line is still printed and the status stays as it is.
            if (std::string lost = printSystem->lpLosesValue(key, value); !lost.empty()) {
                host::standardError() << kProgram << ": warning: " << lost << "\n";
            }
        }
        output += lp.text + "\n";
    }
    // Cut output must not pass for an answer: the program fails, and saves nothing.
    if (std::string why = host::writeStandardOutput(output); !why.empty()) {
        host::standardError() << kProgram << ": standard output: " << why
                              << (args.save ? "; nothing was saved" : "") << "\n";
        return kFailed;
    }

    // From here the steps have lasting effects, and their order matters: the save comes first and
    // sending a job last. A save that fails therefore means that no preset is changed and no job
    // released or printed.
    if (args.save) {
        std::string error = panel.store().saveToFile(*args.save);
        if (!error.empty()) {
            host::standardError() << kProgram << ": " << error << "\n";
            return kFailed;
        }
    }
    const host::PresetScope scope =
        args.system ? host::PresetScope::System : host::PresetScope::User;
    // Saving comes before deleting. If both options name the same preset in the same scope, it is
    // written and then removed.
    if (args.savePreset) {
        std::vector<std::string> warnings;
        std::string error = printSystem->savePanelPreset(panel, args.server, *args.queue,
                                                         *args.savePreset, scope, warnings);
        if (!error.empty()) {
            host::standardError() << kProgram << ": " << *args.queue << "/" << *args.savePreset
                                  << ": " << error << "\n";
            return kFailed;
        }
        // The preset has been saved at this point; the warnings are shown but do not change the
        // exit status.
        for (const std::string& warning : warnings) {
            host::standardError() << kProgram << ": warning: " << warning << "\n";
        }
    }
    if (args.deletePreset) {
        std::string error =
            printSystem->deletePreset(args.server, *args.queue, *args.deletePreset, scope);
        if (!error.empty()) {
            host::standardError() << kProgram << ": " << *args.queue << "/" << *args.deletePreset
                                  << ": " << error << "\n";
            return kFailed;
        }
    }
    if (args.writePpd) {
        std::string text;
        std::string error = printSystem->panelPpdText(panel, text);
        // "-" sends the PPD to standard output, after anything `output` held, since that was
        // written earlier. An error from panelPpdText skips both ways of writing and is reported
        // below.
        if (error.empty() && *args.writePpd == "-") {
            error = host::writeStandardOutput(text);
            if (!error.empty()) error = "standard output: " + error;
        } else if (error.empty()) {
            error = printSystem->writePpdFile(*args.writePpd, text);
        }
        if (!error.empty()) {
            host::standardError() << kProgram << ": " << error << "\n";
            return kFailed;
        }
    }
    // Only a finished script or the window's Print releases the job. With --job alone the panes
    // are printed and the job stays held, so a user can look at its options without sending it.
    if (jobId != 0 && (args.script || args.window)) {
        std::string error = printSystem->releaseHeldJob(args.server, jobId, panel.store().values());
        const std::string name = heldJob.queue + "-" + std::to_string(jobId);
        if (!error.empty()) {
            host::standardError() << kProgram << ": " << error << "\n";
            return kFailed;
        }
        // The release cannot be taken back, so when only writing the name fails, the message says
        // that the job is on its way although the run returns 1.
        if (std::string why = host::writeStandardOutput(name + "\n"); !why.empty()) {
            host::standardError() << kProgram << ": standard output: " << why << " (the job "
                                  << name << " was released)\n";
            return kFailed;
        }
    }
    if (args.print) {
        host::PrintJob job;
        job.queue = *args.queue;
        job.server = args.server;
        job.file = *args.print;
        job.format = args.format.value_or("");
        // Taken from the panel's store and not from the files read at the start, so the job
        // carries what the session or the user changed.
        job.options = panel.store().values();
        // The callback refers to `job` itself for the queue's name. That holds because `job` lives
        // until submitPrintJob has returned; a copy of the callback must not be kept beyond this
        // block.
        job.warn = [&job](const std::string& loss) {
            host::standardError() << kProgram << ": " << job.queue << ": warning: " << loss << "\n";
        };
        host::PrintJobResult sent = printSystem->submitPrintJob(job);
        if (!sent.ok()) {
            host::standardError() << kProgram << ": " << job.queue << ": " << sent.error << "\n";
            return kFailed;
        }
        // The job as the print system's commands name it (lpstat, cancel).
        std::string id = job.queue + "-" + std::to_string(sent.jobId) + "\n";
        if (std::string why = host::writeStandardOutput(id); !why.empty()) {
            host::standardError() << kProgram << ": standard output: " << why << " (the job " << id
                                  << " was sent)\n";
            return kFailed;
        }
    }
    // 0 unless a proof failed. Every other failure has returned by now, so 1 from here means that
    // the remaining steps were carried out and only the proof was not made in full.
    return proofStatus;
}
