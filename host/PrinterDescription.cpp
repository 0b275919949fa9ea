/*
 * Reads a printer description from a property list, checks it strictly, and turns one back into a
 * dictionary. readFile loads the file and hands the list to fromPropertyList, which sends each key
 * to a small reader; those readers return an error text, empty on success, and the first error
 * ends the reading. Only readFile resolves relative paths, since only it knows the file's folder.
 * Absent lists stay apart from empty ones in both directions.
 */
#include "host/PrinterDescription.h"

#include <sys/stat.h>
#include <cerrno>
#include <charconv>
#include <cstring>

#include "host/OptionStore.h"

namespace host {

namespace {

// The keys are shared by fromPropertyList and toDictionary, so a key changed here changes for
// reading and writing alike.
const char* const kName = "Name";
const char* const kOptions = "Options";
const char* const kDestinationAddress = "DestinationAddress";
const char* const kIsPOD = "IsPOD";
const char* const kUIFilePath = "UIFilePath";
const char* const kProfileFolder = "ProfileFolder";
const char* const kDeviceLinkFiles = "DeviceLinkFiles";
const char* const kRGBInputProfiles = "RGBInputProfiles";
const char* const kToneCurveFiles = "ToneCurveFiles";
const char* const kDensityAdjustFiles = "DensityAdjustFiles";
const char* const kCMYKInputProfiles = "CMYKInputProfiles";
const char* const kOutputProfiles = "OutputProfiles";
const char* const kSpotColors = "SpotColors";
const char* const kMeasurement = "Measurement";
const char* const kICC = "ICC";

// A row position as the pane reads it: a string as it is, a number in its shortest text that
// reads back to the same number (never depending on the process locale).
std::optional<std::string> cellText(const kit::PropertyList& cell) {
    if (const std::string* s = cell.string()) {
        return *s;
    }
    // Ample for a 64-bit integer, which takes at most 20 characters with its sign; that is why the
    // integer branch does not look at ec.
    char buffer[64];
    if (const std::int64_t* i = cell.integer()) {
        auto [end, ec] = std::to_chars(buffer, buffer + sizeof buffer, *i);
        return std::string(buffer, end);
    }
    if (const double* d = cell.real()) {
        // Without a format or precision to_chars writes the shortest form that reads back the
        // same: 0.1 gives "0.1" and 2.0 gives "2".
        auto [end, ec] = std::to_chars(buffer, buffer + sizeof buffer, *d);
        if (ec != std::errc()) {
            return std::nullopt;
        }
        return std::string(buffer, end);
    }
    // Any other kind of value, such as a nested array, has no cell text; readRows turns this into
    // an error that names the position.
    return std::nullopt;
}

// Collects into a local list and moves it to out only at the end, so a bad cell leaves out as it
// was. In error texts rows count from 1 and positions from 0: a bad first cell of the second row
// is reported as "row 2 position 0".
std::string readRows(const kit::PropertyList& value, const std::string& where, ListRows& out) {
    const kit::NSArray* rows = value.array();
    if (rows == nullptr) {
        return where + ": must be an array of rows";
    }
    ListRows result;
    result.reserve(rows->size());
    for (std::size_t r = 0; r < rows->size(); ++r) {
        const kit::NSArray* cells = (*rows)[r].array();
        std::string rowWhere = where + " row " + std::to_string(r + 1);
        if (cells == nullptr) {
            return rowWhere + ": must be an array of strings or numbers";
        }
        ListRow row;
        row.reserve(cells->size());
        for (std::size_t c = 0; c < cells->size(); ++c) {
            std::optional<std::string> text = cellText((*cells)[c]);
            if (!text) {
                return rowWhere + " position " + std::to_string(c) +
                       ": must be a string or a number";
            }
            row.push_back(std::move(*text));
        }
        result.push_back(std::move(row));
    }
    out = std::move(result);
    return {};
}

// Maps the page names to the numbers 0 and 1 and reads each page with readRows. As there, out is
// changed only when every page was read.
std::string readPages(const kit::PropertyList& value, const std::string& where,
                      std::map<int, ListRows>& out) {
    const kit::NSDictionary* pages = value.dictionary();
    if (pages == nullptr) {
        return where + ": must be a dictionary with the pages Measurement and ICC";
    }
    std::map<int, ListRows> result;
    for (const auto& [page, rows] : *pages) {
        int kind;
        if (page == kMeasurement) {
            kind = 0;
        } else if (page == kICC) {
            kind = 1;
        } else {
            // An error, made once as the loop is left.
            // NOLINTNEXTLINE(performance-inefficient-string-concatenation)
            return where + ": unknown page \"" + page + "\" (Measurement or ICC)";
        }
        std::string at = where + "/";
        at += page;
        // result[kind] creates the page even when its array is empty, so a page given without rows
        // stays different from a page not given.
        std::string error = readRows(rows, at, result[kind]);
        if (!error.empty()) {
            return error;
        }
    }
    out = std::move(result);
    return {};
}

std::string readString(const kit::PropertyList& value, const std::string& where,
                       std::optional<std::string>& out) {
    const std::string* s = value.string();
    if (s == nullptr) {
        return where + ": must be a string";
    }
    out = *s;
    return {};
}

// Writes every cell as a string. A cell that was a number in the file was made text by cellText
// and stays text here.
kit::PropertyList rowsToPlist(const ListRows& rows) {
    kit::NSArray array;
    for (const ListRow& row : rows) {
        kit::NSArray cells(row.begin(), row.end());
        array.emplace_back(std::move(cells));
    }
    return kit::PropertyList(std::move(array));
}

kit::PropertyList pagesToPlist(const std::map<int, ListRows>& pages) {
    kit::NSDictionary dictionary;
    for (const auto& [kind, rows] : pages) {
        // Every number but 0 is written as ICC. readPages makes only 0 and 1; a map filled by
        // other code must keep to these two, or pages would overwrite each other.
        dictionary[kind == 0 ? kMeasurement : kICC] = rowsToPlist(rows);
    }
    return kit::PropertyList(std::move(dictionary));
}

// The part before the last slash: "a/b.plist" gives "a", "b.plist" gives "." and "/b.plist" gives
// "/", so the result is never empty for a path without a folder or in the root.
std::string folderOf(const std::string& path) {
    std::size_t slash = path.rfind('/');
    if (slash == std::string::npos) {
        return ".";
    }
    return slash == 0 ? "/" : path.substr(0, slash);
}

}  // namespace

PrinterReadResult PrinterDescription::fromPropertyList(const kit::PropertyList& plist,
                                                       const std::string& where) {
    PrinterReadResult result;
    const kit::NSDictionary* root = plist.dictionary();
    if (root == nullptr) {
        result.error = where + ": a printer description must be a dictionary";
        return result;
    }
    PrinterDescription& p = result.printer;
    for (const auto& [key, value] : *root) {
        std::string at = where + ": ";
        at += key;
        std::string error;
        if (key == kName) {
            // The name is a plain string in the struct, so it is read through an optional. A
            // description without the key leaves the name empty and is no error.
            std::optional<std::string> name;
            error = readString(value, at, name);
            p.name = name.value_or("");
        } else if (key == kOptions) {
            const kit::NSDictionary* options = value.dictionary();
            error = options == nullptr ? at + ": must be a dictionary of option values"
                                       : stringsFromDictionary(*options, at, p.options);
        } else if (key == kDestinationAddress) {
            error = readString(value, at, p.destinationAddress);
        } else if (key == kIsPOD) {
            error = readString(value, at, p.isPOD);
        } else if (key == kUIFilePath) {
            error = readString(value, at, p.uiFilePath);
        } else if (key == kProfileFolder) {
            error = readString(value, at, p.profileFolder);
        } else if (key == kDeviceLinkFiles) {
            // emplace makes the list present before its rows are read. An empty array therefore
            // gives a present, empty list, while a missing key leaves the optional unset; the
            // lists below work the same way.
            error = readRows(value, at, p.deviceLinkFiles.emplace());
        } else if (key == kRGBInputProfiles) {
            error = readRows(value, at, p.rgbInputProfiles.emplace());
        } else if (key == kToneCurveFiles) {
            error = readRows(value, at, p.toneCurveFiles.emplace());
        } else if (key == kDensityAdjustFiles) {
            error = readRows(value, at, p.densityAdjustFiles.emplace());
        } else if (key == kCMYKInputProfiles) {
            error = readPages(value, at, p.cmykInputProfiles);
        } else if (key == kOutputProfiles) {
            error = readPages(value, at, p.outputProfiles);
        } else if (key == kSpotColors) {
            error = readRows(value, at, p.spotColors.emplace());
        } else {
            // A misspelt key would otherwise silently leave a list absent.
            error = at + ": unknown key";
        }
        if (!error.empty()) {
            // Drops what the earlier keys filled in, so a failed result never carries half a
            // printer.
            result.printer = PrinterDescription();
            result.error = error;
            return result;
        }
    }
    return result;
}

PrinterReadResult PrinterDescription::readFile(const std::string& path) {
    PrinterReadResult result;
    struct stat info {};
    // Asked first so that a missing or unreachable file is reported with the system's reason from
    // errno.
    if (::stat(path.c_str(), &info) != 0) {
        result.error =
            path + ": cannot read the printer description (" + std::strerror(errno) + ")";
        return result;
    }
    std::string why;
    std::optional<kit::PropertyList> plist = kit::propertyListWithContentsOfFile(path, &why);
    if (!plist) {
        result.error = why == kit::kNotAPropertyList
                           ? path + ": the printer description is not a property list"
                           : path + ": cannot read the printer description (" + why + ")";
        return result;
    }
    result = fromPropertyList(*plist, path);
    // An empty or absolute path stays as it is. In "conf/p.plist" a UIFilePath "ui/x" becomes
    // "conf/ui/x"; the profile folder below follows the same rule.
    if (result.ok() && result.printer.uiFilePath && !result.printer.uiFilePath->empty() &&
        result.printer.uiFilePath->front() != '/') {
        result.printer.uiFilePath = folderOf(path) + "/" + *result.printer.uiFilePath;
    }
    std::optional<std::string>& profiles = result.printer.profileFolder;
    if (result.ok() && profiles && !profiles->empty() && profiles->front() != '/') {
        profiles = folderOf(path) + "/" + *profiles;
    }
    return result;
}

// Leaves out the key of every absent optional, so that reading the dictionary back leaves it
// absent too; Name and Options are always written. Paths are written as the struct holds them,
// after readFile in their joined form.
kit::NSDictionary PrinterDescription::toDictionary() const {
    kit::NSDictionary d;
    d[kName] = kit::PropertyList(name);
    kit::NSDictionary optionValues;
    for (const auto& [key, value] : options) {
        optionValues[key] = kit::PropertyList(value);
    }
    d[kOptions] = kit::PropertyList(std::move(optionValues));
    if (destinationAddress) {
        d[kDestinationAddress] = kit::PropertyList(*destinationAddress);
    }
    if (isPOD) {
        d[kIsPOD] = kit::PropertyList(*isPOD);
    }
    if (uiFilePath) {
        d[kUIFilePath] = kit::PropertyList(*uiFilePath);
    }
    if (profileFolder) {
        d[kProfileFolder] = kit::PropertyList(*profileFolder);
    }
    // Pointers to the optionals let the five lists share one rule: *rows asks whether the list is
    // present and **rows is the list itself. A present, empty list is written as an empty array.
    const std::pair<const char*, const std::optional<ListRows>*> lists[] = {
        {kDeviceLinkFiles, &deviceLinkFiles}, {kRGBInputProfiles, &rgbInputProfiles},
        {kToneCurveFiles, &toneCurveFiles},   {kDensityAdjustFiles, &densityAdjustFiles},
        {kSpotColors, &spotColors},
    };
    for (const auto& [key, rows] : lists) {
        if (*rows) {
            d[key] = rowsToPlist(**rows);
        }
    }
    // The pages are a plain map without an optional around it, so an empty map counts as absent
    // and writes no key.
    if (!cmykInputProfiles.empty()) {
        d[kCMYKInputProfiles] = pagesToPlist(cmykInputProfiles);
    }
    if (!outputProfiles.empty()) {
        d[kOutputProfiles] = pagesToPlist(outputProfiles);
    }
    return d;
}

}  // namespace host
