#include "printsystem/PpdReader.h"

#include <fcntl.h>
#include <stdlib.h>
#include <strings.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <memory>
#include <optional>

// The PPD calls are marked deprecated in favour of the scheduler's own queries, but a PPD file
// on disk can only be read through them.
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wdeprecated-declarations"
#include <cups/ppd.h>
#include <utf8.h>

#include "host/PrintPanel.h"
#include "kit/foundation/NSBundle.h"
#include "kit/foundation/NSString.h"
#include "printsystem/PpdWriter.h"
#include "printsystem/SignalCleanup.h"

namespace host {

namespace {

struct PpdCloser {
    void operator()(ppd_file_t* ppd) const { ppdClose(ppd); }
};

void readOption(ppd_file_t* ppd, ppd_option_t* o, PpdPrinter& out) {
    PpdOption option;
    option.keyword = o->keyword;
    option.mainKeyword = o->keyword;
    if (ppd_attr_t* mapped = ppdFindAttr(ppd, kMainKeywordAttribute, o->keyword)) {
        if (mapped->value != nullptr && *mapped->value != '\0') {
            option.mainKeyword = mapped->value;
        }
    }
    option.text = o->text;
    ppd_coption_t* custom = ppdFindCustomOption(ppd, o->keyword);
    // In an option with custom values, "Custom" is the print system's stand-in for such a
    // value, not a choice; in any other option the reader renames a choice called "Custom"
    // to "_Custom", and it is the option's value "Custom".
    auto choiceName = [custom](const char* name) {
        return custom == nullptr && std::strcmp(name, "_Custom") == 0 ? std::string("Custom")
                                                                      : std::string(name);
    };
    for (int i = 0; i < o->num_choices; ++i) {
        if (custom != nullptr && std::strcmp(o->choices[i].choice, "Custom") == 0) {
            continue;
        }
        option.choices.push_back({choiceName(o->choices[i].choice), o->choices[i].text});
    }
    option.defaultChoice = choiceName(o->defchoice);
    if (custom != nullptr) {
        option.custom = true;
        for (ppd_cparam_t* p = ppdFirstCustomParam(custom); p != nullptr;
             p = ppdNextCustomParam(custom)) {
            option.freeText = option.freeText || p->type == PPD_CUSTOM_STRING;
        }
    }
    out.options.push_back(std::move(option));
}

}  // namespace

const PpdOption* PpdPrinter::option(const std::string& mainKeyword) const {
    for (const PpdOption& o : options) {
        if (o.mainKeyword == mainKeyword) {
            return &o;
        }
    }
    return nullptr;
}

namespace {

struct Damage {
    ppd_status_t status = PPD_OK;
    int line = 0;
};

bool startsWith(const std::string& s, const char* prefix) {
    return s.compare(0, std::strlen(prefix), prefix) == 0;
}

// The faults of a file cut short, as a strict reading names them: an option or a group opened
// within another or never closed, a main keyword line without its value. Quoted values may
// run over several lines; comments and `*End` have no value.
Damage structuralDamage(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    std::string line;
    int number = 0;
    bool inQuote = false;
    bool inOption = false;
    int groups = 0;
    while (std::getline(in, line)) {
        ++number;
        if (!line.empty() && line.back() == '\r') {
            line.pop_back();
        }
        if (inQuote) {
            inQuote = std::count(line.begin(), line.end(), '"') % 2 == 0;
            continue;
        }
        if (line.size() < 2 || line[0] != '*' || line[1] == '%' || startsWith(line, "*End")) {
            continue;
        }
        const std::size_t colon = line.find(':');
        if (colon == std::string::npos) {
            return {PPD_MISSING_VALUE, number};
        }
        inQuote = std::count(line.begin() + static_cast<long>(colon), line.end(), '"') % 2 == 1;
        if (startsWith(line, "*OpenUI") || startsWith(line, "*JCLOpenUI")) {
            if (inOption) {
                return {PPD_NESTED_OPEN_UI, number};
            }
            inOption = true;
        } else if (startsWith(line, "*CloseUI") || startsWith(line, "*JCLCloseUI")) {
            inOption = false;
        } else if (startsWith(line, "*OpenGroup")) {
            if (groups > 0) {
                return {PPD_NESTED_OPEN_GROUP, number};
            }
            ++groups;
        } else if (startsWith(line, "*CloseGroup")) {
            groups = std::max(0, groups - 1);
        }
    }
    if (inQuote) {
        return {PPD_MISSING_VALUE, number};
    }
    if (inOption) {
        return {PPD_MISSING_CLOSE_UI, number};
    }
    if (groups > 0) {
        return {PPD_MISSING_CLOSE_GROUP, number};
    }
    return {};
}

// The number of the first line of the file that holds the text, or 0.
int lineHolding(const std::string& path, const std::string& text) {
    std::ifstream in(path, std::ios::binary);
    std::string line;
    for (int number = 1; std::getline(in, line); ++number) {
        if (line.find(text) != std::string::npos) {
            return number;
        }
    }
    return 0;
}

}  // namespace

const PpdOption* PpdPrinter::optionForKeyword(const std::string& keyword) const {
    for (const PpdOption& o : options) {
        if (::strcasecmp(o.keyword.c_str(), keyword.c_str()) == 0) {
            return &o;
        }
    }
    return nullptr;
}

std::string ppdOptionKeyword(const void* readersOption) {
    return readersOption == nullptr
               ? std::string()
               : std::string(static_cast<const ppd_option_t*>(readersOption)->keyword);
}

PpdReadResult readPpdFile(const std::string& path) {
    PpdReadResult result;
    // Only a regular file is a PPD: a FIFO or a device named as one would hang the reader or
    // feed it without end. The probe opens without blocking and looks before anything is read.
    const int probe = ::open(path.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
    if (probe < 0) {
        result.error = path + ": " + std::strerror(errno);
        return result;
    }
    struct stat info {};
    const bool statted = ::fstat(probe, &info) == 0;
    const int why = errno;
    ::close(probe);
    if (!statted || !S_ISREG(info.st_mode)) {
        result.error = path + ": " +
                       (!statted                ? std::strerror(why)
                        : S_ISDIR(info.st_mode) ? "is a folder"
                                                : "is not a regular file");
        return result;
    }
    std::unique_ptr<ppd_file_t, PpdCloser> ppd(ppdOpenFile(path.c_str()));
    if (!ppd) {
        int line = 0;
        ppd_status_t status = ppdLastError(&line);
        // An empty file has no line to name.
        result.error = path + (line > 0 ? " line " + kit::formatInt(line) : std::string()) +
                       ": not a PPD file (" + ppdErrorString(status) + ")";
        return result;
    }
    // The lenient reader takes a file cut short for a whole one (an option or group never
    // closed, a last line without its value), and the printer would lose the options that
    // were cut off without a word. The file's structure is looked at once more, in one pass
    // over its lines (a second, strict reading would take as long again as the reading
    // itself); only those faults count here, not the spaces and control characters that
    // leniency is for.
    if (Damage damage = structuralDamage(path); damage.status != PPD_OK) {
        result.error = path + " line " + kit::formatInt(damage.line) +
                       ": the PPD file is damaged or cut short (" + ppdErrorString(damage.status) +
                       ")";
        return result;
    }
    result.ppd.modelName = ppd->modelname != nullptr ? ppd->modelname : "";
    for (int g = 0; g < ppd->num_groups; ++g) {
        ppd_group_t& group = ppd->groups[g];
        for (int i = 0; i < group.num_options; ++i) {
            readOption(ppd.get(), &group.options[i], result.ppd);
        }
        for (int s = 0; s < group.num_subgroups; ++s) {
            ppd_group_t& sub = group.subgroups[s];
            for (int i = 0; i < sub.num_options; ++i) {
                readOption(ppd.get(), &sub.options[i], result.ppd);
            }
        }
    }
    if (result.ppd.options.empty()) {
        result.error = path + ": the PPD file describes no options";
        return result;
    }
    // Keywords and choices are taken as they stand in the file: one that is not UTF-8 could
    // neither be shown nor sent, and is named with its line.
    for (const PpdOption& o : result.ppd.options) {
        std::vector<std::string> names = {o.keyword, o.defaultChoice};
        for (const PpdChoice& c : o.choices) {
            names.push_back(c.name);
        }
        for (const std::string& name : names) {
            if (!utf8::is_valid(name.begin(), name.end())) {
                const int line = lineHolding(path, name);
                result.error = path + (line > 0 ? " line " + kit::formatInt(line) : std::string()) +
                               ": the keyword \"" + utf8::replace_invalid(name) + "\" of " +
                               utf8::replace_invalid(o.keyword) + " is not UTF-8 text";
                return result;
            }
        }
    }
    return result;
}

void applyPpd(PrinterDescription& printer, const PpdPrinter& ppd,
              const std::set<std::string>* shown) {
    if (printer.name.empty()) {
        printer.name = ppd.modelName;
    }
    for (const PpdOption& o : ppd.options) {
        if (shown != nullptr && shown->count(o.mainKeyword) == 0 &&
            printer.options.count(o.mainKeyword) == 0) {
            continue;
        }
        if (o.freeText && (o.defaultChoice == kNoTextChoice || o.defaultChoice.empty())) {
            printer.options.emplace(o.mainKeyword, "");
        } else if (!o.defaultChoice.empty()) {
            printer.options[o.mainKeyword] = o.defaultChoice;
        }
    }
}

namespace {

void noteKeywords(const kit::PropertyList& description, std::set<std::string>& out) {
    if (const kit::PropertyList* keyword = description.objectForKey("MainKeyword")) {
        if (const std::string* text = keyword->string()) {
            out.insert(*text);
        }
    }
    if (const kit::PropertyList* children = description.objectForKey("Children")) {
        if (const kit::NSArray* list = children->array()) {
            for (const kit::PropertyList& child : *list) {
                noteKeywords(child, out);
            }
        }
    }
}

}  // namespace

std::set<std::string> shownKeywords(const kit::NSDictionary& descriptions) {
    std::set<std::string> out(PrintPanel::ruleOptionKeys().begin(),
                              PrintPanel::ruleOptionKeys().end());
    for (const auto& [keyword, description] : descriptions) {
        out.insert(keyword);
        noteKeywords(description, out);
    }
    return out;
}

namespace {

void withPpd(kit::PropertyList& description, const PpdPrinter& ppd) {
    kit::NSDictionary* d = description.dictionary();
    if (d == nullptr) {
        return;
    }
    if (auto children = d->find("Children"); children != d->end()) {
        if (kit::NSArray* list = children->second.array()) {
            for (kit::PropertyList& child : *list) {
                withPpd(child, ppd);
            }
        }
    }
    auto keyword = d->find("MainKeyword");
    auto items = d->find("Items");
    if (keyword == d->end() || keyword->second.string() == nullptr || items == d->end() ||
        items->second.array() == nullptr) {
        return;
    }
    const PpdOption* option = ppd.option(*keyword->second.string());
    if (option == nullptr || option->freeText) {
        return;
    }
    kit::NSArray entries;
    for (const PpdChoice& choice : option->choices) {
        kit::PropertyList label(choice.text.empty() ? choice.name : choice.text);
        for (const kit::PropertyList& old : *items->second.array()) {
            const kit::PropertyList* key = old.objectForKey("Key");
            const kit::PropertyList* oldLabel = old.objectForKey("Label");
            if (key != nullptr && key->string() != nullptr && *key->string() == choice.name &&
                oldLabel != nullptr) {
                label = *oldLabel;
            }
        }
        entries.push_back(
            kit::PropertyList(kit::NSDictionary{{"Label", label}, {"Key", choice.name}}));
    }
    items->second = kit::PropertyList(std::move(entries));
    if (!option->defaultChoice.empty()) {
        (*d)["Default"] = kit::PropertyList(option->defaultChoice);
    }
}

}  // namespace

kit::NSDictionary descriptionsWithPpd(const kit::NSDictionary& descriptions,
                                      const PpdPrinter& ppd) {
    kit::NSDictionary out = descriptions;
    for (auto& [keyword, description] : out) {
        withPpd(description, ppd);
    }
    return out;
}

DescriptionsFromPpd::~DescriptionsFromPpd() {
    if (!_folder.empty()) {
        keepOnSignal(_folder);
        std::error_code ignored;
        std::filesystem::remove_all(_folder, ignored);
    }
}

std::string DescriptionsFromPpd::apply(PrinterDescription& printer, const std::string& ppdPath,
                                       const std::string& bundlePath) {
    PpdReadResult read = readPpdFile(ppdPath);
    if (!read.ok()) {
        return read.error;
    }
    return apply(printer, read.ppd, bundlePath);
}

std::string DescriptionsFromPpd::apply(PrinterDescription& printer, const PpdPrinter& ppd,
                                       const std::string& bundlePath) {
    ControlDescriptionsRead read = readControlDescriptions(printer.uiFilePath, bundlePath);
    if (!read.ok()) {
        return read.error;
    }
    const kit::NSDictionary* descriptions = &*read.descriptions;
    std::string pattern =
        (std::filesystem::temp_directory_path() / "colorpane-host-XXXXXX").string();
    if (::mkdtemp(pattern.data()) == nullptr) {
        return "no temporary folder for the PPD's control descriptions: " +
               std::string(std::strerror(errno));
    }
    _folder = pattern;
    // An interrupted or terminated program takes the folder with it, too.
    removeOnSignal(_folder, {"UI.plist"});
    std::string merged = _folder + "/UI.plist";
    if (!kit::writePropertyListToFile(kit::PropertyList(descriptionsWithPpd(*descriptions, ppd)),
                                      merged, false)) {
        return merged + ": the control descriptions with the PPD's choices cannot be written";
    }
    const std::set<std::string> shown = shownKeywords(*descriptions);
    applyPpd(printer, ppd, &shown);
    printer.uiFilePath = merged;
    return {};
}

}  // namespace host

#pragma GCC diagnostic pop
