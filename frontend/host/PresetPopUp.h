#pragma once

#include <QComboBox>
#include <functional>
#include <map>
#include <optional>
#include <string>
#include <vector>

namespace host {
class PrintPanel;
}

namespace frontend {

// The Presets pop-up of a print dialog, for one queue of the print system: Default Settings
// (the queue's defaults), the queue's presets (its instances, `press/proof`), Save Current
// Settings as Preset… and Delete Preset. Choosing one lays its options over the panel as if a
// person had set each, so the pane's rules follow; the printer's starting values lie beneath.
class PresetPopUp : public QComboBox {
  public:
    explicit PresetPopUp(QWidget* parent = nullptr);

    // The panel and queue it works on; a null panel disables it. `current` says where the
    // panel's options came from: a preset, Default Settings (empty), or nothing: options used
    // before that no preset gives as they are, shown as Last Used Settings (which lays them on
    // the panel again when chosen).
    void setPanel(host::PrintPanel* panel, std::optional<std::string> server, std::string queue,
                  const std::optional<std::string>& current = std::string());

    // What the menu's items do; each answers empty, or the reason it did nothing.
    // preset empty: Default Settings.
    std::string choose(const std::string& preset);
    // Saves the panel's options as the preset NAME (the user's lpoptions) and shows it chosen.
    std::string saveAs(const std::string& name);
    // Deletes the chosen preset; the options stay, shown as Last Used Settings.
    std::string deleteCurrent();

    // The preset chosen; empty: Default Settings (or Last Used Settings, when lastUsed()).
    const std::string& current() const { return _current; }
    bool lastUsed() const { return _lastUsed; }
    // The preset that gave the panel its options as they are now (empty: Default Settings);
    // nothing once a value was changed since, or while Last Used Settings show.
    std::optional<std::string> unchangedFrom() const;
    const std::vector<std::string>& presets() const { return _presets; }

    // Told a reason to show; by default a warning box over the pop-up's window.
    std::function<void(const std::string&)> failed;

  private:
    void reload();
    void picked(int index);
    void report(const std::string& why);

    host::PrintPanel* _panel = nullptr;
    std::optional<std::string> _server;
    std::string _queue;
    std::string _current;
    bool _lastUsed = false;
    // The panel's options as the item shown gave them, and as they were when it was set.
    std::map<std::string, std::string> _given;
    std::map<std::string, std::string> _lastUsedOptions;
    std::vector<std::string> _presets;
};

}  // namespace frontend
