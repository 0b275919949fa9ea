#pragma once

#include <map>
#include <optional>
#include <string>

#include "kit/foundation/PropertyList.h"
#include "plugin/framework/PanePlugInCallbackProtocol.h"

namespace host {

using ComNORVESTAX4MORAV1ProductionPress_Plugin::ListRow;
using ComNORVESTAX4MORAV1ProductionPress_Plugin::ListRows;

// What the host knows of one printer: the starting values of its print options, the lists of
// profiles, adjustment files and spot colours that live on it, and its answers to the pane's
// questions. Every answer that may be absent is std::optional: absent means "no list" or "no
// answer", which the pane treats differently from an empty list. The file format is described
// in host/README.md.
struct PrinterReadResult;

struct PrinterDescription {
    std::string name;
    std::map<std::string, std::string> options;
    std::optional<std::string> destinationAddress;
    std::optional<std::string> isPOD;
    std::optional<std::string> uiFilePath;
    // The folder of the press's ICC profiles, searched first for a profile the pane names.
    std::optional<std::string> profileFolder;

    std::optional<ListRows> deviceLinkFiles;
    std::optional<ListRows> rgbInputProfiles;
    std::optional<ListRows> toneCurveFiles;
    std::optional<ListRows> densityAdjustFiles;
    // By page: 0 measurement, 1 ICC.
    std::map<int, ListRows> cmykInputProfiles;
    std::map<int, ListRows> outputProfiles;
    std::optional<ListRows> spotColors;

    // A relative UIFilePath or ProfileFolder is taken relative to the description file's folder.
    static PrinterReadResult readFile(const std::string& path);
    // `where` names the source in error texts.
    static PrinterReadResult fromPropertyList(const kit::PropertyList& plist,
                                              const std::string& where);
    kit::NSDictionary toDictionary() const;
};

struct PrinterReadResult {
    PrinterDescription printer;
    std::string error;  // empty when the description was read
    bool ok() const { return error.empty(); }
};

}  // namespace host
