// colorpane-tool: answers, for people who support the press, what the colour options pane
// makes of the spot colour libraries on a printer and of a plate's substitution option string,
// without a print dialog.
//
//   colorpane-tool library [--json] [--encoding NAME] FOLDER NAME...
//   colorpane-tool option-string [--plate KEY] [--europe] [--library FOLDER NAME...]
//                 [--encoding NAME] STRING
//   colorpane-tool job-options [--server HOST:PORT] [--ppd FILE] (JOBID | --options STRING)
//
// Everything goes to standard output; usage errors go to standard error with exit status 2. A
// library folder that does not exist, a `library` pass in which no file loads, and a failed
// write on standard output give exit status 1; every file of a pass that loads nothing is
// named on standard error with the reason.

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <climits>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <iostream>
#include <memory>
#include <optional>
#include <sstream>
#include <string>
#include <vector>

#include <utf8.h>

#include "hostprogram/CommandLine.h"
#include "hostprogram/StandardOutput.h"
#include "kit/foundation/InstallLocation.h"
#include "kit/foundation/NSBundle.h"
#include "kit/foundation/NSString.h"
#include "kit/foundation/NSStringEncoding.h"
#include "kit/foundation/NSUserDefaults.h"
#include "plugin/substitution/SpotColorLibrary.h"
#include "plugin/substitution/SubstitutionOptionString.h"
#include "printsystem/JobOptionReader.h"
#include "printsystem/QueuePpd.h"

namespace {

using namespace ComNORVESTAX4MORAV1ProductionPress_Plugin;

constexpr const char* kUsage =
    "usage:\n"
    "  colorpane-tool library [--json] [--encoding NAME] FOLDER NAME...\n"
    "      Loads the spot colour libraries NAME... of FOLDER as the substitution editor does\n"
    "      (DIC.dat, TOYO.dat, Pantone.dat first; names holding \"/\" and \".\", \"..\" are\n"
    "      skipped) and prints each file, each colour as it is read with its record string\n"
    "      and its combo box item, then the file's result. --json gives one JSON document;\n"
    "      bytes of a name that are not UTF-8 read there as U+FFFD.\n"
    "  colorpane-tool option-string [--plate KEY] [--europe] [--library FOLDER NAME...]\n"
    "                [--encoding NAME] STRING\n"
    "      Prints what the editor of plate KEY (KW2CPressSimCSpot, ...MSpot, ...YSpot, ...KSpot,\n"
    "      or the spot plate KW2CPressSimSSpot, the default) makes of STRING: the entries with\n"
    "      their cell texts and colours for the spot plate, the destination and its colour for\n"
    "      a process plate. --europe reads and writes in European number format; without it\n"
    "      the preferred language decides. --library loads the spot colour libraries NAME...\n"
    "      of FOLDER first: every word that is not an option is a NAME, but the last, which\n"
    "      is STRING.\n"
    "      --encoding NAME (both) reads the colour names of the libraries in the encoding NAME\n"
    "      (SHIFT_JIS, WINDOWS-1252, any name iconv knows); without it the environment\n"
    "      variable NSDefaultCStringEncoding names it, else they are ISO 8859-1.\n"
    "  colorpane-tool job-options [--server HOST:PORT] [--ppd FILE] (JOBID | --options STRING)\n"
    "      Prints a job's print options as the pane's KEY=VALUE lines, whichever client made\n"
    "      the job (the pane, lp -o with the PPD's keywords, a forwarding queue): the job JOBID\n"
    "      read from the print server (default: the system's) with its queue's PPD, or a\n"
    "      CUPS options string (a backend's argv[5]) read with the PPD of --ppd, else the one\n"
    "      the PPD environment variable names, else none.\n"
    "  colorpane-tool --help\n"
    "  colorpane-tool --version\n"
    "\n"
    "Exit status: 0 done; 1 a folder that is not there, a library pass in which no file\n"
    "loads, a job or PPD that cannot be read, a value that has no KEY=VALUE line, or standard\n"
    "output that cannot be written; 2 a wrong command line or an encoding the system does\n"
    "not convert. Files that load nothing are named on standard error with the reason.\n"
    "\n"
    "A value is given as --option VALUE or --option=VALUE; -- ends the options (a STRING\n"
    "that starts with \"-\" stands after it).\n";

int usageError(const std::string& message) {
    std::cerr << "colorpane-tool: " << message << "\n" << kUsage;
    return 2;
}

// Everything a command answers goes out in one piece; a failed write fails the command (exit
// status 1), since cut output must not pass for an answer.
int emit(const std::string& text, int status = 0) {
    if (std::string why = host::writeStandardOutput(text); !why.empty()) {
        std::cerr << "colorpane-tool: standard output: " << why << "\n";
        return 1;
    }
    return status;
}

// A text as a JSON string literal, appended; also used in the plain output so that spaces and
// control characters stay visible. Runs of characters that need no escape go in as one piece.
// With `utf8Only` (JSON, which must be UTF-8) a byte sequence that is not UTF-8 (a file name
// given in another encoding) is written as U+FFFD, the replacement character a reader shows;
// the plain output keeps the bytes as they are.
void appendJsonText(std::string& out, std::string_view s, bool utf8Only = false) {
    if (utf8Only && !utf8::is_valid(s.begin(), s.end())) {
        std::string replaced;
        replaced.reserve(s.size() + 8);
        utf8::replace_invalid(s.begin(), s.end(), std::back_inserter(replaced));
        appendJsonText(out, replaced);
        return;
    }
    out += '"';
    std::size_t plain = 0;
    for (std::size_t i = 0; i < s.size(); ++i) {
        const auto c = static_cast<unsigned char>(s[i]);
        const char* escape = nullptr;
        char buf[8];
        switch (c) {
            case '"': escape = "\\\""; break;
            case '\\': escape = "\\\\"; break;
            case '\n': escape = "\\n"; break;
            case '\r': escape = "\\r"; break;
            case '\t': escape = "\\t"; break;
            default:
                if (c < 0x20 || c == 0x7F) {
                    std::snprintf(buf, sizeof buf, "\\u%04x", c);
                    escape = buf;
                }
        }
        if (escape != nullptr) {
            out.append(s.substr(plain, i - plain));
            out += escape;
            plain = i + 1;
        }
    }
    out.append(s.substr(plain));
    out += '"';
}

std::string jsonText(std::string_view s) {
    std::string out;
    out.reserve(s.size() + 2);
    appendJsonText(out, s);
    return out;
}

// The encoding of the libraries' names for the whole run: --encoding, else the user default
// NSDefaultCStringEncoding (an explicit setting or the environment variable of that name),
// else ISO 8859-1. A name the system's converter does not know is refused (exit status 2)
// rather than read as ISO 8859-1 without a word. Empty when all is well.
std::string chooseNameEncoding(const host::ParsedCommandLine& parsed) {
    if (std::optional<std::string> name = parsed.value("encoding")) {
        if (!kit::isKnownCStringEncoding(*name)) {
            return "--encoding " + jsonText(*name) + ": an encoding this system does not convert";
        }
        kit::NSUserDefaults::standardUserDefaults().setObject(
            kit::PropertyList(*name), std::string(kit::kDefaultCStringEncodingKey));
        return {};
    }
    return kit::defaultCStringEncodingProblem();
}

// A library folder that is not there makes every file of the pass "skipped", which tells a
// support person nothing about why: it is an error of its own (exit status 1).
bool checkFolder(const std::string& folder) {
    std::error_code ec;
    if (std::filesystem::is_directory(folder, ec)) {
        return true;
    }
    std::cerr << "colorpane-tool: " << jsonText(folder) << " is not a folder\n";
    return false;
}

std::string fractions(double c, double m, double y, double k) {
    return kit::formatDouble(c, 6) + " " + kit::formatDouble(m, 6) + " " + kit::formatDouble(y, 6) +
           " " + kit::formatDouble(k, 6);
}

std::string joinedFileList(const std::vector<std::string>& names) {
    return kit::componentsJoinedByString(names, "\r\n");
}

// Writes what one loading pass gives as it comes, file by file and colour by colour, in pieces
// of about 64 KiB. Plain: a "file NAME path PATH" line, a "  colour NAME record R item I" line
// for each colour, and "  result N" (or "  result skipped") after the file's colours. JSON: one
// document, {"files":[{"name","path","colours":[{"name","record","item"}...],"result"}...],
// "refused":[...]}, whose texts are UTF-8 whatever the bytes of a name (see appendJsonText).
// After a failed write nothing more is written; failure() says why.
class PassWriter : public LibraryItemSink {
  public:
    explicit PassWriter(bool json) : _json(json) { _out.reserve(kPiece + 1024); }

    void willLoadFile(const std::string& name, const std::string& path) override {
        _colourCounts.push_back(0);
        if (_json) {
            _out += _colourCounts.size() == 1 ? "{\"files\":[{\"name\":" : ",{\"name\":";
            text(name);
            _out += ",\"path\":";
            text(path);
            _out += ",\"colours\":[";
        } else {
            _out += "file ";
            text(name);
            _out += " path ";
            text(path);
            _out += '\n';
        }
    }
    void addSourceItem(const LibraryItem&) override {}
    void addDestinationItem(const LibraryItem& item) override {
        if (_colourCounts.empty()) {
            return;
        }
        const bool first = _colourCounts.back()++ == 0;
        _out += _json ? (first ? "{\"name\":" : ",{\"name\":") : "  colour ";
        text(item.name);
        _out += _json ? ",\"record\":" : " record ";
        text(item.record);
        _out += _json ? ",\"item\":" : " item ";
        text(item.plainText());
        _out += _json ? "}" : "\n";
        flushIfFull();
    }
    void didLoadFile(const std::optional<std::int32_t>& result) override {
        _out += _json ? "],\"result\":" : "  result ";
        if (result) {
            kit::appendInt(_out, *result);
        } else {
            _out += _json ? "null" : "skipped";
        }
        _out += _json ? "}" : "\n";
        flushIfFull();
    }

    // Ends the answer with the names the pass refused, and writes what is left.
    void finish(const std::vector<std::string>& refused) {
        if (_json) {
            _out += _colourCounts.empty() ? "{\"files\":[" : "";
            _out += "],\"refused\":[";
            for (std::size_t i = 0; i < refused.size(); ++i) {
                if (i) _out += ',';
                text(refused[i]);
            }
            _out += "]}\n";
        } else {
            for (const std::string& name : refused) {
                _out += "refused ";
                text(name);
                _out += " (not a file name inside the folder)\n";
            }
        }
        flush();
    }

    const std::string& failure() const { return _failure; }
    // The colours each file of the pass gave, in load order.
    const std::vector<std::size_t>& colourCounts() const { return _colourCounts; }

  private:
    static constexpr std::size_t kPiece = std::size_t{64} * 1024;

    void text(std::string_view s) { appendJsonText(_out, s, _json); }
    void flushIfFull() {
        if (_out.size() >= kPiece) flush();
    }
    void flush() {
        if (_failure.empty() && !_out.empty()) {
            _failure = host::writeStandardOutput(_out);
        }
        _out.clear();
    }

    const bool _json;
    std::string _out;
    std::string _failure;
    std::vector<std::size_t> _colourCounts;
};

// The localised "LABEL_SPOTCOLOR" of the installation's plug-in bundle; without a bundle the
// key itself, as a missing key reads.
std::string spotLabel() {
    std::error_code ec;
    const std::string bundlePath = kit::installLocation().pluginBundle;
    if (std::filesystem::is_directory(bundlePath, ec)) {
        if (auto bundle = kit::NSBundle::bundleWithPath(bundlePath)) {
            return bundle->localizedStringForKey("LABEL_SPOTCOLOR", "", "Localizable");
        }
    }
    return "LABEL_SPOTCOLOR";
}

// Why a file of the pass gave nothing, in the system's words where it has them.
std::string whyUnloaded(const LibraryFileResult& r, std::size_t colours) {
    if (r.result && *r.result < 0) {
        return "a record could not be decoded (" + std::to_string(colours) + " colour" +
               (colours == 1 ? "" : "s") + " before it loaded)";
    }
    struct stat info {};
    if (::stat(r.path.c_str(), &info) != 0) {
        return std::string(r.result ? "cannot be read (" : "skipped (") + std::strerror(errno) +
               ")";
    }
    if (S_ISDIR(info.st_mode)) {
        return "skipped (it is a folder)";
    }
    if (!S_ISREG(info.st_mode)) {
        return "skipped (not a regular file)";
    }
    if (static_cast<std::uint64_t>(info.st_size) >= kMaxLibraryFileSize) {
        return "skipped (2 GiB or more)";
    }
    const int fd = ::open(r.path.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
    if (fd < 0) {
        return std::string("cannot be read (") + std::strerror(errno) + ")";
    }
    ::close(fd);
    return r.result ? "cannot be read" : "skipped";
}

// Tells on standard error of every file of the pass that loaded nothing or failed on the way,
// with the reason; answers whether any file loaded at all.
bool reportUnloaded(const std::vector<LibraryFileResult>& results,
                    const std::vector<std::size_t>& colourCounts) {
    bool anyLoaded = false;
    for (std::size_t i = 0; i < results.size(); ++i) {
        const LibraryFileResult& r = results[i];
        const std::size_t colours = i < colourCounts.size() ? colourCounts[i] : 0;
        anyLoaded = anyLoaded || (r.result && *r.result > 0) || colours > 0;
        if (!r.result || *r.result <= 0) {
            std::cerr << "colorpane-tool: " << r.path << ": " << whyUnloaded(r, colours) << "\n";
        }
    }
    if (!anyLoaded) {
        std::cerr << "colorpane-tool: no library of the pass could be loaded\n";
    }
    return anyLoaded;
}

// The exit status of a command whose command line is wrong or asks for help, after saying so;
// nothing when the command is to run.
std::optional<int> wrongOrHelp(const host::ParsedCommandLine& parsed) {
    if (!parsed.ok()) {
        return usageError(parsed.error);
    }
    if (parsed.has("help")) {
        return emit(kUsage);
    }
    return std::nullopt;
}

int runLibrary(int argc, char** argv) {
    static const std::vector<host::ProgramOption> options = {
        {"json", nullptr, "JSON output"},
        {"encoding", "NAME", "the encoding of the libraries' names"},
        {"help", nullptr, "this help", 'h'},
    };
    const host::ParsedCommandLine parsed = host::parseCommandLine(argc, argv, options);
    if (std::optional<int> status = wrongOrHelp(parsed)) {
        return *status;
    }
    if (std::string why = chooseNameEncoding(parsed); !why.empty()) {
        return usageError(why);
    }
    const bool json = parsed.has("json");
    const std::vector<std::string>& positional = parsed.operands;
    if (positional.size() < 2) {
        return usageError("library needs a FOLDER and at least one NAME");
    }
    const std::string folder = positional[0];
    const std::vector<std::string> names(positional.begin() + 1, positional.end());
    if (!checkFolder(folder)) {
        return 1;
    }

    // Each colour is written as it is read and the shared table is left alone: the pass holds
    // one colour at a time, however large the libraries.
    PassWriter writer(json);
    LibraryLoadTarget target{kSpotPlateKey, &writer};
    target.fillTable = false;
    const auto results = loadSpotColorLibraries(folder, joinedFileList(names), target);

    // Names the pass refuses to look at, so that a support person sees why they were ignored.
    std::vector<std::string> refused;
    for (const std::string& name : names) {
        if (!isSafeLibraryName(name)) {
            refused.push_back(name);
        }
    }
    writer.finish(refused);
    if (!writer.failure().empty()) {
        std::cerr << "colorpane-tool: standard output: " << writer.failure() << "\n";
        return 1;
    }
    return reportUnloaded(results, writer.colourCounts()) ? 0 : 1;
}

std::string colourOfCell(const std::string& cell, const std::string& label, bool europe) {
    double c = 0, m = 0, y = 0, k = 0;
    getValueFromReplaceString(cell, label, europe, c, m, y, k);
    return fractions(c, m, y, k);
}

// The plates the substitution editor edits: the four process plates and the spot plate.
bool isPlateKey(const std::string& key) {
    for (std::string_view plate : {"KW2CPressSimCSpot", "KW2CPressSimMSpot", "KW2CPressSimYSpot",
                                   "KW2CPressSimKSpot", "KW2CPressSimSSpot"}) {
        if (key == plate) {
            return true;
        }
    }
    return false;
}

int runOptionString(int argc, char** argv) {
    static const std::vector<host::ProgramOption> options = {
        {"plate", "KEY", "the plate"},
        {"europe", nullptr, "European number format"},
        {"library", "FOLDER", "spot colour libraries to load first"},
        {"encoding", "NAME", "the encoding of the libraries' names"},
        {"help", nullptr, "this help", 'h'},
    };
    const host::ParsedCommandLine parsed = host::parseCommandLine(argc, argv, options);
    if (std::optional<int> status = wrongOrHelp(parsed)) {
        return *status;
    }
    if (std::string why = chooseNameEncoding(parsed); !why.empty()) {
        return usageError(why);
    }
    // STRING is always the last operand; with --library the operands before it are the names.
    const std::optional<std::string> folder = parsed.value("library");
    if (parsed.operands.empty()) {
        return usageError("option-string needs a STRING");
    }
    if (!folder && parsed.operands.size() > 1) {
        return usageError("option-string takes one STRING; unexpected " +
                          jsonText(parsed.operands.front()));
    }
    const std::string value = parsed.operands.back();
    const std::vector<std::string> names(parsed.operands.begin(), parsed.operands.end() - 1);
    const std::string plate = parsed.value("plate").value_or(std::string(kSpotPlateKey));
    if (!isPlateKey(plate)) {
        return usageError("--plate " + jsonText(plate) +
                          " is not a plate (KW2CPressSimCSpot, KW2CPressSimMSpot, "
                          "KW2CPressSimYSpot, KW2CPressSimKSpot, KW2CPressSimSSpot)");
    }
    bool europe = parsed.has("europe");
    if (!europe) {
        europe = isEurope();
    }

    if (folder && !checkFolder(*folder)) {
        return 1;
    }
    SpotColorTable::shared().createIfNeeded();
    std::ostringstream out;
    if (folder) {
        // The colours go into the shared table, where the string's names are looked up.
        struct Counter : LibraryItemSink {
            std::vector<std::size_t> counts;
            void willLoadFile(const std::string&, const std::string&) override {
                counts.push_back(0);
            }
            void addSourceItem(const LibraryItem&) override {}
            void addDestinationItem(const LibraryItem&) override {
                if (!counts.empty()) ++counts.back();
            }
        } counter;
        const auto results = loadSpotColorLibraries(*folder, joinedFileList(names),
                                                    LibraryLoadTarget{plate, &counter});
        for (std::size_t i = 0; i < results.size(); ++i) {
            out << "library " << jsonText(results[i].name) << " result "
                << (results[i].result ? kit::formatInt(*results[i].result) : "skipped")
                << " colours " << counter.counts[i] << "\n";
        }
        // The libraries only lend their colours here: a file that gives none is told of, and
        // the string is read all the same.
        reportUnloaded(results, counter.counts);
    }
    out << "plate " << jsonText(plate) << (plate == kSpotPlateKey ? " spot" : " process")
        << " europe " << (europe ? "yes" : "no") << "\n";

    const std::string label = spotLabel();
    if (plate == kSpotPlateKey) {
        const auto entries = splitSubstitutionString(value, europe);
        for (std::size_t i = 0; i < entries.size(); ++i) {
            const SubstitutionEntry e = parseSubstitutionEntry(entries[i], europe);
            const char* kind = "none";
            switch (e.kind) {
                case SubstitutionEntry::Kind::Itself: kind = "itself"; break;
                case SubstitutionEntry::Kind::Spot: kind = "spot"; break;
                case SubstitutionEntry::Kind::CMYK: kind = "cmyk"; break;
                case SubstitutionEntry::Kind::Invalid: break;
            }
            const std::string srcCell = sourceCellText(entries[i], label);
            const auto destCell = destinationCellText(entries[i], label, europe);
            out << "entry " << (i + 1) << " " << jsonText(entries[i]) << "\n";
            out << "  source " << jsonText(e.source) << "\n";
            out << "  destination " << kind;
            if (e.kind == SubstitutionEntry::Kind::Itself ||
                e.kind == SubstitutionEntry::Kind::Spot) {
                out << " " << jsonText(e.destinationName);
            }
            out << "\n";
            out << "  source cell " << jsonText(srcCell) << " colour "
                << colourOfCell(srcCell, label, europe) << "\n";
            if (destCell) {
                out << "  destination cell " << jsonText(*destCell) << " colour "
                    << colourOfCell(*destCell, label, europe) << "\n";
            } else {
                out << "  destination cell none\n";
            }
        }
        out << "entries " << entries.size() << "\n";
    } else {
        const ProcessPlateDestination d = parseProcessPlateString(value, europe);
        switch (d.kind) {
            case ProcessPlateDestination::Kind::None:
                out << "destination none colour " << fractions(0, 0, 0, 0) << "\n";
                break;
            case ProcessPlateDestination::Kind::CMYK:
                out << "destination cmyk " << numberText(d.cyan, europe) << " "
                    << numberText(d.magenta, europe) << " " << numberText(d.yellow, europe) << " "
                    << numberText(d.black, europe) << " colour "
                    << fractions(d.cyan * 0.01, d.magenta * 0.01, d.yellow * 0.01, d.black * 0.01)
                    << "\n";
                break;
            case ProcessPlateDestination::Kind::Spot: {
                out << "destination spot " << jsonText(d.name) << " colour ";
                const auto v = SpotColorTable::shared().valueForName(d.name);
                const auto cmyk = v ? cmykOfSpotRecordString(*v) : std::nullopt;
                if (cmyk) {
                    out << fractions(cmyk->cyan * 0.01, cmyk->magenta * 0.01, cmyk->yellow * 0.01,
                                     cmyk->black * 0.01)
                        << "\n";
                } else {
                    out << "unknown\n";
                }
                break;
            }
        }
    }
    return emit(out.str());
}

int runJobOptions(int argc, char** argv) {
    static const std::vector<host::ProgramOption> options = {
        {"server", "HOST:PORT", "the print server"},
        {"ppd", "FILE", "the queue's PPD file"},
        {"options", "STRING", "a CUPS options string"},
        {"help", nullptr, "this help", 'h'},
    };
    const host::ParsedCommandLine parsed = host::parseCommandLine(argc, argv, options);
    if (std::optional<int> status = wrongOrHelp(parsed)) {
        return *status;
    }
    const std::optional<std::string> text = parsed.value("options");
    if (text ? !parsed.operands.empty() : parsed.operands.size() != 1) {
        return usageError("job-options reads one JOBID or one --options STRING");
    }
    if (text && parsed.has("server")) {
        return usageError("job-options: --server reads a job, not an options string");
    }
    std::optional<std::string> ppdPath = parsed.value("ppd");
    if (!ppdPath && text) {
        if (const char* fromBackend = std::getenv("PPD"); fromBackend != nullptr && *fromBackend) {
            ppdPath = fromBackend;
        }
    }
    std::map<std::string, std::string> found;
    host::QueuePpd queuePpd;
    std::optional<host::PpdReadResult> ppd;
    auto readPpd = [&](const std::string& path) {
        ppd = host::readPpdFile(path);
        if (!ppd->ok()) {
            std::cerr << "colorpane-tool: " << ppd->error << "\n";
        }
        return ppd->ok();
    };
    if (text) {
        if (ppdPath && !readPpd(*ppdPath)) {
            return 1;
        }
        found = host::readJobOptionsString(*text, ppd ? &ppd->ppd : nullptr);
    } else {
        const std::string& idText = parsed.operands.front();
        char* end = nullptr;
        const long id = std::strtol(idText.c_str(), &end, 10);
        if (idText.empty() || *end != '\0' || id < 1 || id > INT_MAX) {
            return usageError("job-options: " + jsonText(idText) + " is not a job id");
        }
        const host::ArrivedJob job = host::fetchJobAttributes(parsed.value("server"), int(id));
        if (!job.ok()) {
            std::cerr << "colorpane-tool: " << job.error << "\n";
            return 1;
        }
        if (!ppdPath) {
            if (std::string why = queuePpd.fetch(parsed.value("server"), job.queue); !why.empty()) {
                std::cerr << "colorpane-tool: job " << id << ": " << why << "\n";
                return 1;
            }
            ppdPath = queuePpd.path();
        }
        if (!readPpd(*ppdPath)) {
            return 1;
        }
        found = host::readJobOptions(job.attributes, &ppd->ppd);
    }
    std::string out;
    for (const auto& [key, value] : found) {
        // A line break would end the line inside the value: such a value has no KEY=VALUE form.
        if (value.find_first_of("\n\r") != std::string::npos) {
            std::cerr << "colorpane-tool: the option \"" << key
                      << "\" holds a line break and cannot be written as a KEY=VALUE line\n";
            return 1;
        }
        out.append(key).append("=").append(value).append("\n");
    }
    return emit(out);
}

}  // namespace

int main(int argc, char** argv) {
    if (std::string why = host::standardOutputClosed(); !why.empty()) {
        std::cerr << "colorpane-tool: standard output is closed (" << why << ")\n";
        return 1;
    }
    if (argc < 2) {
        return usageError("no command");
    }
    const std::string command = argv[1];
    if (command == "--help" || command == "-h" || command == "help") {
        return emit(kUsage);
    }
    if (command == "--version") {
        return emit(std::string("colorpane-tool ") + kit::colorPaneVersion() + "\n");
    }
    // The command stands where a program's name would: its options follow it.
    if (command == "library") {
        return runLibrary(argc - 1, argv + 1);
    }
    if (command == "option-string") {
        return runOptionString(argc - 1, argv + 1);
    }
    if (command == "job-options") {
        return runJobOptions(argc - 1, argv + 1);
    }
    return usageError("unknown command " + command);
}
