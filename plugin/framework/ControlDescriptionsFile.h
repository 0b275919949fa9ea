#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <utility>

#include "kit/foundation/NSBundle.h"
#include "kit/foundation/PropertyList.h"

namespace ComNORVESTAX4MORAV1ProductionPress_Plugin {

// A pane's control descriptions (the "UI" property list) as its readers hold them. The bundle's
// own UI.plist is the bundle's for its whole life, which is longer than that of any pane made
// from it: it is referred to, not copied (a copy of the whole list cost as much again as the
// pane's use of it). A file the host names is read into the holder. Empty when none could be
// read.
class ControlDescriptions {
  public:
    ControlDescriptions() = default;
    // The bundle's descriptions, referred to.
    static ControlDescriptions ofBundle(const kit::NSDictionary& descriptions) {
        ControlDescriptions d;
        d._shared = &descriptions;
        return d;
    }
    // Descriptions read from a file, held.
    static ControlDescriptions held(kit::NSDictionary descriptions) {
        ControlDescriptions d;
        d._held = std::move(descriptions);
        return d;
    }

    bool has_value() const { return dictionary() != nullptr; }
    explicit operator bool() const { return has_value(); }
    // nullptr when there are none.
    const kit::NSDictionary* dictionary() const { return _held ? &*_held : _shared; }
    const kit::NSDictionary& operator*() const { return *dictionary(); }
    const kit::NSDictionary* operator->() const { return dictionary(); }
    // The description of a main keyword; nullptr when there is none.
    const kit::PropertyList* find(std::string_view keyword) const {
        const kit::NSDictionary* d = dictionary();
        if (d == nullptr) return nullptr;
        const auto it = d->find(keyword);
        return it != d->end() ? &it->second : nullptr;
    }
    // The descriptions as a dictionary of the caller's own: those held are moved out, the
    // bundle's copied.
    std::optional<kit::NSDictionary> take() && {
        if (_held) return std::move(_held);
        if (_shared != nullptr) return *_shared;
        return std::nullopt;
    }

  private:
    std::optional<kit::NSDictionary> _held;
    const kit::NSDictionary* _shared = nullptr;
};

// Where a pane's control descriptions are, for the pane, its dialogs and the host alike: the
// file the host names (getUIFilePath), else the bundle's UI.plist, which the bundle reads once
// for its life. Nothing when none can be read; `error`, when given, then says why, naming the
// file or the bundle. Header-only: the host and the pane each compile it.
inline ControlDescriptions controlDescriptionsOf(const std::optional<std::string>& uiFilePath,
                                                 const kit::NSBundle* bundle,
                                                 std::string* error = nullptr) {
    std::string why;
    if (uiFilePath) {
        std::optional<kit::NSDictionary> read =
            kit::dictionaryWithContentsOfFile(*uiFilePath, &why);
        if (!read) {
            if (error != nullptr)
                *error = *uiFilePath + ": the control descriptions cannot be read (" + why + ")";
            return {};
        }
        return ControlDescriptions::held(std::move(*read));
    }
    const std::optional<std::string> path =
        bundle != nullptr ? bundle->pathForResource("UI", "plist") : std::nullopt;
    if (!path) {
        if (error != nullptr)
            *error = (bundle != nullptr ? bundle->bundlePath() : std::string("(no bundle)")) +
                     ": the bundle holds no control descriptions (UI.plist)";
        return {};
    }
    if (const kit::NSDictionary* read = bundle->dictionaryForResource("UI", "plist", &why))
        return ControlDescriptions::ofBundle(*read);
    if (error != nullptr)
        *error = *path + ": the control descriptions cannot be read (" + why + ")";
    return {};
}

// The same as a dictionary of the caller's own, for readers that keep the descriptions apart
// from the bundle.
inline std::optional<kit::NSDictionary> readControlDescriptions(
    const std::optional<std::string>& uiFilePath, const kit::NSBundle* bundle,
    std::string* error = nullptr) {
    return controlDescriptionsOf(uiFilePath, bundle, error).take();
}

}  // namespace ComNORVESTAX4MORAV1ProductionPress_Plugin
