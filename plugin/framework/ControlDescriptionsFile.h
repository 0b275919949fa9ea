#pragma once

#include <optional>
#include <string>

#include "kit/foundation/NSBundle.h"
#include "kit/foundation/PropertyList.h"

namespace ComNORVESTAX4MORAV1ProductionPress_Plugin {

// Where a pane's control descriptions (the "UI" property list) are, for the pane, its dialogs and
// the host alike: the file the host names (getUIFilePath), else the bundle's UI.plist, which the
// bundle reads once for its life. Nothing when none can be read; `error`, when given, then says
// why, naming the file or the bundle. Header-only: the host and the pane each compile it.
inline std::optional<kit::NSDictionary> readControlDescriptions(
    const std::optional<std::string>& uiFilePath, const kit::NSBundle* bundle,
    std::string* error = nullptr) {
    std::string why;
    if (uiFilePath) {
        std::optional<kit::NSDictionary> read =
            kit::dictionaryWithContentsOfFile(*uiFilePath, &why);
        if (!read && error != nullptr)
            *error = *uiFilePath + ": the control descriptions cannot be read (" + why + ")";
        return read;
    }
    const std::optional<std::string> path =
        bundle != nullptr ? bundle->pathForResource("UI", "plist") : std::nullopt;
    if (!path) {
        if (error != nullptr)
            *error = (bundle != nullptr ? bundle->bundlePath() : std::string("(no bundle)")) +
                     ": the bundle holds no control descriptions (UI.plist)";
        return std::nullopt;
    }
    if (const kit::NSDictionary* read = bundle->dictionaryForResource("UI", "plist", &why))
        return *read;
    if (error != nullptr)
        *error = *path + ": the control descriptions cannot be read (" + why + ")";
    return std::nullopt;
}

}  // namespace ComNORVESTAX4MORAV1ProductionPress_Plugin
