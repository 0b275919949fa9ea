/*
 * Reads, checks, saves and removes a queue's presets, which libcups keeps as destination instances
 * in lpoptions files, and lays their options into the pane. PresetForm stands between the two
 * sides: paneOptions turns a destination's options into the pane's, and stored turns the pane's
 * values into what an lpoptions line can hold. A system-wide save or removal rewrites the system's
 * file directly, while a user's goes through libcups's list of destinations. A save runs through
 * forPanel, stored and savePreset; a start runs through queuePpd, destinationOptions and
 * paneOptions, and then lays the result over the PPD's defaults.
 */
#include "printsystem/QueuePresets.h"

#include <fcntl.h>
#include <strings.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <memory>
#include <sstream>

#include <cups/cups.h>

#include "host/PPSPUIControl.h"
#include "host/PrintPanel.h"
#include "kit/foundation/NSNotificationCenter.h"
#include "kit/foundation/NSString.h"
#include "printsystem/JobOptionReader.h"
#include "printsystem/JobOptions.h"
#include "printsystem/PpdReader.h"
#include "printsystem/PpdWriter.h"
#include "printsystem/PrintServer.h"
#include "printsystem/QueuePpd.h"

namespace host {

namespace {

// A list of destinations as libcups hands it out, freed with it.
struct Destinations {
    // Must stay declared above count: members are initialised in order of declaration, and the
    // call that initialises count writes this pointer. The other way round, the nullptr here would
    // wipe out the list.
    cups_dest_t* dests = nullptr;
    int count = 0;
    // The destinations the user sees through the connection: the server's queues with the
    // instances of the system's and the user's lpoptions files.
    explicit Destinations(http_t* http) : count(cupsGetDests2(http, &dests)) {}
    // A copy would free the same list twice.
    Destinations(const Destinations&) = delete;
    Destinations& operator=(const Destinations&) = delete;
    ~Destinations() { cupsFreeDests(count, dests); }
    // An empty instance is passed as null, which asks for the queue itself. The result points into
    // the list, so it is valid only while the list lives and is not added to.
    cups_dest_t* find(const std::string& queue, const std::string& instance) const {
        return cupsGetDest(queue.c_str(), instance.empty() ? nullptr : instance.c_str(), count,
                           dests);
    }
    // The queue's instances (its presets), in the order the files give them.
    std::vector<std::string> instancesOf(const std::string& queue) const;
};

// The connection and how messages name its server.
struct Connection {
    // With a server name that is no address, where stays empty and failure holds the reason;
    // callers test http() before they use the connection.
    explicit Connection(const std::optional<std::string>& name) : server(name) {
        where = server.address().ok() ? server.address().where() : std::string();
        // Told in the words a job's sending uses for the same failure.
        failure = server.error();
    }
    http_t* http() const { return server.http(); }
    const std::string& error() const { return failure; }
    ServerConnection server;
    std::string where;
    std::string failure;
};

std::string noQueue(const Connection& c, const std::string& queue) {
    return "the print system at " + c.where + " has no queue \"" + queue + "\"";
}

std::string presetText(const std::string& queue, const std::string& name) {
    return "\"" + queue + "/" + name + "\"";
}

// A value as libcups writes it into an lpoptions file, and as its option parser reads it back:
// in double quotes, with '\' before '"', '\'' and '\', when it holds any of them or a space.
std::string fileForm(const std::string& value) {
    if (value.find_first_of(" \"'\\") == std::string::npos) {
        return value;
    }
    std::string out = "\"";
    for (char c : value) {
        // The value a'b, three characters long, becomes "a\'b", six with its quotes. stored()
        // counts this longer form.
        if (c == '"' || c == '\'' || c == '\\') {
            out += '\\';
        }
        out += c;
    }
    return out + "\"";
}

std::map<std::string, std::string> optionsOf(const cups_dest_t& dest) {
    std::map<std::string, std::string> out;
    for (int i = 0; i < dest.num_options; ++i) {
        out[dest.options[i].name] = dest.options[i].value;
    }
    return out;
}

// The first option whose value did not come back, or empty.
std::string firstChanged(const std::map<std::string, std::string>& wanted,
                         const std::map<std::string, std::string>& read) {
    // Only the wanted keys are compared. Other options that were read are ignored, since a user's
    // new preset also carries the queue's own.
    for (const auto& [key, value] : wanted) {
        auto it = read.find(key);
        if (it == read.end() || it->second != value) {
            return key;
        }
    }
    return {};
}

// Case is ignored, so saving Proof replaces the line of proof instead of adding a second one
// beside it.
bool sameName(const std::string& a, const std::string& b) {
    return ::strcasecmp(a.c_str(), b.c_str()) == 0;
}

// The lines of the system's file, without their line ends; nothing when it cannot be read
// (a missing file is an empty one).
std::optional<std::vector<std::string>> readLines(const std::string& path, std::string& error) {
    std::vector<std::string> lines;
    std::ifstream in(path, std::ios::binary);
    if (!in) {
        // A missing file may be created by the first preset. Any other failure ends the call,
        // because writing back a list that was never read would drop the presets already there.
        if (errno == ENOENT) {
            return lines;
        }
        error = path + ": " + std::strerror(errno);
        return std::nullopt;
    }
    std::string line;
    while (std::getline(in, line)) {
        lines.push_back(line);
    }
    return lines;
}

// Whether the line is the one of QUEUE/NAME ("Dest" or "Default", then the destination).
bool isPresetLine(const std::string& line, const std::string& queue, const std::string& name) {
    // The stream splits at white space: "Dest q/proof a=1" gives Dest and q/proof, and the options
    // are not looked at. A line with fewer words leaves destination empty, which matches no
    // preset.
    std::istringstream words(line);
    std::string keyword, destination;
    words >> keyword >> destination;
    return (sameName(keyword, "Dest") || sameName(keyword, "Default")) &&
           sameName(destination, queue + "/" + name);
}

// Writes the file whole or not at all: a temporary file beside it, renamed over it, with the
// old file's permissions (everyone reads the system's presets).
std::string replaceSystemFile(const std::string& path, const std::vector<std::string>& lines) {
    std::string text;
    for (const std::string& line : lines) {
        text += line + "\n";
    }
    // The temporary file lies in the same directory because rename replaces a file in one step
    // only within one file system. The directory must therefore be writable, not just the file.
    std::string temporary = path + ".XXXXXX";
    const int fd = ::mkstemp(temporary.data());
    auto rights = [&path](int error) {
        std::string why = std::strerror(error);
        return error == EACCES || error == EPERM || error == EROFS
                   ? "the system's presets (" + path + ") are written by an administrator (" + why +
                         ")"
                   : path + ": " + why;
    };
    if (fd < 0) {
        return rights(errno);
    }
    struct stat old {};
    // mkstemp makes a file that only its owner can read, so the mode is set explicitly: the old
    // file's permission bits, or 0644 when there is no old file.
    const mode_t mode = ::stat(path.c_str(), &old) == 0 ? (old.st_mode & 07777) : 0644;
    bool ok = ::fchmod(fd, mode) == 0;
    std::size_t done = 0;
    // write may take fewer bytes than offered; done moves on by that number and the rest is
    // offered again. An interrupted call is repeated, and a result of 0 counts as a failure, so
    // the loop cannot spin forever.
    while (ok && done < text.size()) {
        ssize_t n = ::write(fd, text.data() + done, text.size() - done);
        if (n < 0 && errno == EINTR) {
            continue;
        }
        ok = n > 0;
        done += ok ? static_cast<std::size_t>(n) : 0;
    }
    // The contents are flushed to disk before the rename, so that a crash does not leave the
    // file's name on unfinished contents.
    ok = ok && ::fsync(fd) == 0;
    // Kept now, because close and unlink may set errno anew.
    const int error = errno;
    // close stands to the left of &&, so the descriptor is closed even when an earlier step
    // failed.
    ok = ::close(fd) == 0 && ok;
    if (!ok || ::rename(temporary.c_str(), path.c_str()) != 0) {
        // If ok is still true here, it was rename that failed, and errno holds its reason.
        const int why = ok ? errno : error;
        ::unlink(temporary.c_str());
        return rights(why);
    }
    return {};
}

// Asks for the one queue by name; empty means that it exists. The unique_ptr frees the destination
// found.
std::string checkQueue(const Connection& c, const std::string& queue) {
    std::unique_ptr<cups_dest_t, void (*)(cups_dest_t*)> dest(
        cupsGetNamedDest(c.http(), queue.c_str(), nullptr),
        [](cups_dest_t* d) { cupsFreeDests(1, d); });
    return dest ? std::string() : noQueue(c, queue) + " (" + c.server.lastError() + ")";
}

// The queue's PPD file, read; nothing for a queue without one (a plain or driverless queue) or
// with one that cannot be read (the printer then keeps its own options).
std::optional<PpdPrinter> queuePpd(const std::optional<std::string>& server,
                                   const std::string& queue) {
    // The temporary file goes when this object does, at the end of the function, so its contents
    // are read into the result before that.
    QueuePpd ppd;
    if (!ppd.fetch(server, queue).empty()) {
        return std::nullopt;
    }
    PpdReadResult read = readPpdFile(ppd.path());
    return read.ok() ? std::optional<PpdPrinter>(std::move(read.ppd)) : std::nullopt;
}

// The defaults of the PPD for the printer's own options; a free text whose default is the
// no-text choice keeps the printer's text, as a PPD laid with --ppd does.
std::map<std::string, std::string> ppdDefaults(const PpdPrinter& ppd, const PresetForm& form) {
    std::map<std::string, std::string> out;
    for (const PpdOption& option : ppd.options) {
        // An option that the panel does not know, or that has no default choice, is passed over
        // too, so no empty value gets into the map.
        if (!form.knows(option.mainKeyword) || option.defaultChoice.empty() ||
            (option.freeText && option.defaultChoice == kNoTextChoice)) {
            continue;
        }
        out[option.mainKeyword] = option.defaultChoice;
    }
    return out;
}

std::vector<std::string> Destinations::instancesOf(const std::string& queue) const {
    std::vector<std::string> names;
    for (int i = 0; i < count; ++i) {
        // The queue's own entry has a null instance and is left out, so a queue without presets
        // gives an empty list.
        if (dests[i].instance != nullptr && sameName(dests[i].name, queue)) {
            names.emplace_back(dests[i].instance);
        }
    }
    return names;
}

}  // namespace

// An empty CUPS_SERVERROOT counts as unset. With /srv/cups in it, the file is /srv/cups/lpoptions.
std::string systemOptionsFile() {
    const char* root = std::getenv("CUPS_SERVERROOT");
    return std::string(root != nullptr && *root != '\0' ? root : "/etc/cups") + "/lpoptions";
}

// Gives the options of the queue or of one of its presets as libcups merged them. The queue is
// looked up before the preset, so that a wrong queue name and a wrong preset name get different
// messages. With an empty instance both lookups ask for the same entry.
DestinationOptionsResult destinationOptions(const std::optional<std::string>& server,
                                            const std::string& queue, const std::string& instance) {
    DestinationOptionsResult result;
    Connection c(server);
    if (c.http() == nullptr) {
        result.error = c.error();
        return result;
    }
    // The whole list, not the one destination: asked for an instance that no file holds,
    // libcups answers with the queue itself.
    Destinations all(c.http());
    if (all.find(queue, {}) == nullptr) {
        // The list shows only that the queue is not in it; this second question brings the reason.
        // If it does find the queue, why is empty and the plain message is used.
        std::string why = checkQueue(c, queue);
        result.error = why.empty() ? noQueue(c, queue) : why;
        return result;
    }
    const cups_dest_t* dest = all.find(queue, instance);
    if (dest == nullptr) {
        std::string names;
        for (const std::string& name : all.instancesOf(queue)) {
            names.append(names.empty() ? "" : ", ").append(name);
        }
        result.error = "the queue \"" + queue + "\" has no preset " + presetText(queue, instance) +
                       (names.empty() ? " (it has none)" : " (its presets: " + names + ")");
        return result;
    }
    // Copied into the result, because the list frees its options on return.
    result.options = optionsOf(*dest);
    return result;
}

// An empty list of names without an error means a queue that has no presets; an unknown queue is
// an error.
PresetNamesResult presetNames(const std::optional<std::string>& server, const std::string& queue) {
    PresetNamesResult result;
    Connection c(server);
    if (c.http() == nullptr) {
        result.error = c.error();
        return result;
    }
    Destinations all(c.http());
    if (all.find(queue, {}) == nullptr) {
        result.error = noQueue(c, queue);
        return result;
    }
    result.names = all.instancesOf(queue);
    return result;
}

// Empty when the name can stand as QUEUE/NAME in an lpoptions line. There a space ends the
// destination and '/' parts the queue from the preset, so either one would change what is read
// back.
std::string presetNameProblem(const std::string& name) {
    if (name.empty()) {
        return "a preset needs a name";
    }
    // unsigned char matters: where char is signed, the bytes of UTF-8 letters would be negative,
    // fall below ' ' and be refused.
    for (unsigned char c : name) {
        if (c <= ' ' || c == 0x7f || c == '/' || c == '#' || c == '"' || c == '\'' || c == '\\') {
            return "the preset name \"" + name +
                   "\" cannot be written (no space, '/', '#', quote, backslash or control "
                   "character)";
        }
    }
    // optionProblem judges a key together with its value, so the name is passed as the value of a
    // made-up key.
    if (!optionProblem("x", name).empty()) {
        return "the preset name \"" + name + "\" is not UTF-8 text";
    }
    return {};
}

// Gathers the printer's keys from three places: its options, the values in the store and the
// controls' main keywords. One of them is enough to make a key known. Only a control tells that an
// option is free text, so a text without a control is handled as a choice, and stored() refuses
// its empty value.
PresetForm PresetForm::forPanel(PrintPanel& panel) {
    std::set<std::string> known, texts;
    for (const auto& [key, value] : panel.printer().options) {
        known.insert(key);
    }
    for (const auto& [key, value] : panel.store().values()) {
        known.insert(key);
    }
    for (PPSPUIControl* control : panel.controls()) {
        if (!control->hasMainKeyword()) {
            continue;
        }
        known.insert(control->mainKeyword());
        if (control->description().kind == ControlDescription::Kind::Text) {
            texts.insert(control->mainKeyword());
        }
    }
    return PresetForm(std::move(known), std::move(texts));
}

// readJobOptions reads the destination's options first, with the PPD if there is one, and then
// only the keys the panel knows are kept. Whatever else libcups holds for the destination falls
// away here. A null ppd is allowed.
std::map<std::string, std::string> PresetForm::paneOptions(
    const std::map<std::string, std::string>& destination, const PpdPrinter* ppd) const {
    std::vector<ArrivedOption> arrived(destination.begin(), destination.end());
    std::map<std::string, std::string> out;
    for (auto& [key, value] : readJobOptions(arrived, ppd)) {
        if (_known.count(key) != 0) {
            // Without the queue's PPD the reader cannot know which options are texts; the
            // printer's controls do.
            out[key] = ppd == nullptr && isText(key) && value == kNoTextChoice ? "" : value;
        }
    }
    return out;
}

// Goes the opposite way to paneOptions and stops at the first value that cannot be kept. The
// options then hold only the keys before it, so callers must look at ok() first. Warnings do not
// stop it.
PresetForm::Stored PresetForm::stored(const std::map<std::string, std::string>& options) const {
    Stored result;
    result.error = optionsProblem(options);
    if (!result.ok()) {
        return result;
    }
    // Counting starts at 5 + 128 = 133 octets, since the names are not known here. savePreset
    // measures the finished line again for the system's file.
    std::size_t line =
        std::strlen("Dest ") + std::size_t{128};  // room for a queue's and a preset's name
    for (const auto& [key, value] : options) {
        std::string kept = value;
        // An empty text is written as the no-text choice. A text that itself equals that choice is
        // refused, since the two could not be told apart afterwards.
        if (value.empty()) {
            if (!isText(key)) {
                result.error = "the option " + key +
                               " has an empty value, which an lpoptions file reads back as "
                               "\"true\"";
                return result;
            }
            kept = kNoTextChoice;
        } else if (isText(key) && value == kNoTextChoice) {
            result.error = "the text of " + key + " is \"" + std::string(kNoTextChoice) +
                           "\", which a preset reads back as no text";
            return result;
        }
        // A plain space passes, because fileForm puts the value in quotes; UTF-8 bytes pass
        // because they are compared unsigned.
        for (unsigned char c : value) {
            if (c < ' ' || c == 0x7f) {
                result.error = "the value of " + key +
                               " holds a line break, tab or other control character, which an "
                               "lpoptions file cannot hold";
                return result;
            }
        }
        if (value.find('#') != std::string::npos) {
            result.error = "the value of " + key +
                           " holds '#', which starts a note in an lpoptions file (the rest of "
                           "the preset would be lost)";
            return result;
        }
        // One octet is for the space before the key and one for '='. The key Duplex with the value
        // None adds 1 + 6 + 1 + 4 = 12.
        line += 1 + key.size() + 1 + fileForm(kept).size();
        if (line > kMaxPresetLineOctets) {
            result.error = "the preset's options do not fit on one lpoptions line (about " +
                           kit::formatInt(static_cast<long long>(kMaxPresetLineOctets)) +
                           " octets); the line runs over at " + key;
            return result;
        }
        // Only warnings, because the preset itself keeps the value and just the way through lp is
        // affected. The length is looked at only when the first test found nothing, so an option
        // gets one warning at most.
        if (std::string lost = lpLosesValue(key, kept); !lost.empty()) {
            result.warnings.push_back(lost);
        } else if (kept.size() > 255) {
            result.warnings.push_back(
                "lp sends the value of " + key + " (" +
                kit::formatInt(static_cast<long long>(kept.size())) +
                " octets) as an IPP name, which holds 255 octets; --preset with --print sends "
                "it as text");
        }
        result.options[key] = kept;
    }
    return result;
}

// Saves options that PresetForm::stored has made ready; empty means saved. The system scope builds
// the line, checks with libcups's own parser that it reads back the same, and only then rewrites
// the file. The user scope lets libcups write the user's file and then reads the destinations
// again to compare. An existing preset's line is replaced whole in the system scope; in the user
// scope the new values are laid over the options it already has.
std::string savePreset(const std::optional<std::string>& server, const std::string& queue,
                       const std::string& name, const std::map<std::string, std::string>& stored,
                       PresetScope scope) {
    if (std::string why = presetNameProblem(name); !why.empty()) {
        return why;
    }
    Connection c(server);
    if (c.http() == nullptr) {
        return c.error();
    }
    if (scope == PresetScope::System) {
        // The file would take any queue name, so the server is asked before a line is written for
        // it.
        if (std::string why = checkQueue(c, queue); !why.empty()) {
            return why;
        }
        std::string line = "Dest " + queue + "/" + name;
        for (const auto& [key, value] : stored) {
            line += " " + key + "=" + fileForm(value);
        }
        if (line.size() > kMaxPresetLineOctets) {
            return "the preset's options do not fit on one lpoptions line";
        }
        // What libcups's reader will give back, checked before the file changes.
        cups_option_t* options = nullptr;
        // In "Dest q/p a=1" the search from position 5 finds the space at 8, and parsing starts at
        // 9. Without options there is no such space: npos + 1 is 0 and the whole line is parsed,
        // but then there is no key to compare.
        int count = cupsParseOptions(line.c_str() + line.find(' ', 5) + 1, 0, &options);
        std::map<std::string, std::string> back;
        for (int i = 0; i < count; ++i) {
            back[options[i].name] = options[i].value;
        }
        cupsFreeOptions(count, options);
        if (std::string key = firstChanged(stored, back); !key.empty()) {
            return "the value of " + key + " cannot be written exactly; nothing was saved";
        }
        const std::string path = systemOptionsFile();
        std::string error;
        std::optional<std::vector<std::string>> lines = readLines(path, error);
        if (!lines) {
            return error;
        }
        bool replaced = false;
        // Goes on after the first match, so that no older line of the same preset stays behind
        // with other values.
        for (std::string& existing : *lines) {
            if (isPresetLine(existing, queue, name)) {
                const bool isDefault = existing.compare(0, 7, "Default") == 0;
                // substr(4) drops "Dest" from the new line and leaves " q/p a=1", so a preset that
                // was the default destination remains so.
                existing = (isDefault ? "Default" : "Dest") + line.substr(4);
                replaced = true;
            }
        }
        if (!replaced) {
            lines->push_back(line);
        }
        return replaceSystemFile(path, *lines);
    }

    // Fetched twice because dests is changed in place below; before keeps the list as it was, for
    // putting it back.
    Destinations before(c.http());
    Destinations dests(c.http());
    if (dests.find(queue, {}) == nullptr) {
        return noQueue(c, queue);
    }
    // A new instance starts from the queue's own options (libcups copies them), as one made
    // with lpoptions does; the pane's options are laid over them.
    dests.count = cupsAddDest(queue.c_str(), name.c_str(), dests.count, &dests.dests);
    // Looked up only after cupsAddDest, since adding may move the array and leave earlier pointers
    // invalid.
    cups_dest_t* dest = dests.find(queue, name);
    if (dest == nullptr) {
        return "the preset " + presetText(queue, name) + " cannot be made";
    }
    // cupsAddOption replaces a value already there under the key, so the pane's value wins over
    // the one copied from the queue.
    for (const auto& [key, value] : stored) {
        dest->num_options =
            cupsAddOption(key.c_str(), value.c_str(), dest->num_options, &dest->options);
    }
    if (cupsSetDests2(c.http(), dests.count, dests.dests) != 0) {
        return "the user's lpoptions file cannot be written: " + c.server.lastError();
    }
    // Only a fresh read shows what the file gives back; the list in memory would agree with stored
    // in any case.
    Destinations again(c.http());
    const cups_dest_t* written = again.find(queue, name);
    std::string changed =
        written == nullptr ? std::string("the preset") : firstChanged(stored, optionsOf(*written));
    // Also reached when the preset is missing altogether; changed then names the preset and not an
    // option.
    if (!changed.empty()) {
        cupsSetDests2(c.http(), before.count, before.dests);
        return "the value of " + changed +
               " did not come back from the lpoptions file exactly; nothing was saved";
    }
    return {};
}

// Removes a preset from the file of the given scope. The system scope works on the file's lines
// and does not ask whether the queue exists, so a preset of a queue that is gone can be removed
// too. A connection must still be made first.
std::string deletePreset(const std::optional<std::string>& server, const std::string& queue,
                         const std::string& name, PresetScope scope) {
    Connection c(server);
    if (c.http() == nullptr) {
        return c.error();
    }
    if (scope == PresetScope::System) {
        const std::string path = systemOptionsFile();
        std::string error;
        std::optional<std::vector<std::string>> lines = readLines(path, error);
        if (!lines) {
            return error;
        }
        std::vector<std::string> kept;
        for (const std::string& line : *lines) {
            if (!isPresetLine(line, queue, name)) {
                kept.push_back(line);
            }
        }
        // Equal sizes mean that no line matched, so the file is not rewritten.
        if (kept.size() == lines->size()) {
            return "the system's presets (" + path + ") have no preset " + presetText(queue, name);
        }
        return replaceSystemFile(path, kept);
    }
    Destinations dests(c.http());
    if (dests.find(queue, {}) == nullptr) {
        return noQueue(c, queue);
    }
    if (dests.find(queue, name) == nullptr) {
        return "the queue \"" + queue + "\" has no preset " + presetText(queue, name);
    }
    // A preset of the system's file is the administrator's, and the user's file is left as it
    // is; one the user saved under the same name stands in front of it and is the one removed
    // (the system's then shows again).
    auto inFile = [&](const std::string& path) {
        std::string unread;
        std::optional<std::vector<std::string>> lines = readLines(path, unread);
        // A file that cannot be read counts as one that does not hold the preset.
        return lines && std::any_of(lines->begin(), lines->end(), [&](const std::string& line) {
                   return isPresetLine(line, queue, name);
               });
    };
    const char* home = std::getenv("HOME");
    const bool users = home != nullptr && inFile(std::string(home) + "/.cups/lpoptions");
    const bool systems = inFile(systemOptionsFile());
    // Found only in the system's file, the preset is refused here. Found in the user's file, or in
    // neither, the removal goes on through libcups, and the check after writing tells whether it
    // worked.
    if (systems && !users) {
        return "the preset " + presetText(queue, name) + " is one of the system's (" +
               systemOptionsFile() + "); an administrator removes it with --system";
    }
    // The new count must be kept, because cupsSetDests2 and the list's destructor both go by it.
    dests.count = cupsRemoveDest(queue.c_str(), name.c_str(), dests.count, &dests.dests);
    if (cupsSetDests2(c.http(), dests.count, dests.dests) != 0) {
        return "the user's lpoptions file cannot be written: " + c.server.lastError();
    }
    Destinations again(c.http());
    // When the system has a preset of the same name, finding one again is expected, so only the
    // other case is a failure.
    if (!systems && again.find(queue, name) != nullptr) {
        return "the preset " + presetText(queue, name) +
               " is still there after the user's lpoptions file was written";
    }
    return {};
}

// Narrows what destinationOptions returns to the pane's own options. An error is passed on
// unchanged.
DestinationOptionsResult panelDestinationOptions(PrintPanel& panel,
                                                 const std::optional<std::string>& server,
                                                 const std::string& queue,
                                                 const std::string& instance,
                                                 const PpdPrinter* ppd) {
    DestinationOptionsResult result = destinationOptions(server, queue, instance);
    if (result.ok()) {
        result.options = PresetForm::forPanel(panel).paneOptions(result.options, ppd);
    }
    return result;
}

// The pane's values are checked before a connection is opened, so a value that cannot be kept
// costs no wait for the server. The warnings are added behind those already in the caller's list,
// and only after a successful save.
std::string savePanelPreset(PrintPanel& panel, const std::optional<std::string>& server,
                            const std::string& queue, const std::string& name, PresetScope scope,
                            std::vector<std::string>& warnings) {
    PresetForm::Stored stored = PresetForm::forPanel(panel).stored(panel.store().values());
    if (!stored.ok()) {
        return stored.error + "; nothing was saved";
    }
    std::string error = savePreset(server, queue, name, stored.options, scope);
    if (error.empty()) {
        warnings.insert(warnings.end(), stored.warnings.begin(), stored.warnings.end());
    }
    return error;
}

void layOptions(PrintPanel& panel, const std::map<std::string, std::string>& options) {
    std::vector<std::string> changed;
    for (const auto& [key, value] : options) {
        // The changed keys are gathered before setValues, while the old values are still there to
        // compare with.
        if (panel.store().value(key) != value) {
            changed.push_back(key);
        }
    }
    PPSPUIControl::StoreScope scope(&panel.store());
    panel.store().setValues(options);
    // Posted only after the store has been given all the values, so that an observer that reads
    // other options does not see a mix of old and new.
    for (const std::string& key : changed) {
        kit::NSNotificationCenter::defaultCenter().postNotificationName(key, nullptr);
    }
}

// Gives the options a panel starts with for a queue, in two layers: the PPD's defaults if they are
// wanted, and over them the options of the queue or preset. With defaults A=1 and B=1 and a preset
// A=2, the result is A=2 and B=1.
DestinationOptionsResult queueStartOptions(PrintPanel& panel,
                                           const std::optional<std::string>& server,
                                           const std::string& queue, const std::string& preset,
                                           bool withPpdDefaults) {
    // No PPD is not an error here; the options are then read without one. A server that cannot be
    // reached is reported by the next call, which opens a connection of its own.
    const std::optional<PpdPrinter> ppd = queuePpd(server, queue);
    DestinationOptionsResult defaults =
        panelDestinationOptions(panel, server, queue, preset, ppd ? &*ppd : nullptr);
    if (!defaults.ok()) {
        return defaults;
    }
    DestinationOptionsResult result;
    if (ppd && withPpdDefaults) {
        result.options = ppdDefaults(*ppd, PresetForm::forPanel(panel));
    }
    for (const auto& [key, value] : defaults.options) {
        result.options[key] = value;
    }
    return result;
}

}  // namespace host
