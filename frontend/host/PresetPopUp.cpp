/*
 * Fills a combo box with the presets of one queue and carries out what is picked in it. setPanel
 * binds it to a panel and queue; a pick then goes through picked to the action, and reload
 * rebuilds the whole menu from the state the action left. That state is _current and _lastUsed,
 * which say where the options came from, and _given, a copy of the panel's values taken at that
 * moment. Every change of origin takes a new copy, since unchangedFrom compares the panel with it.
 */
#include "frontend/host/PresetPopUp.h"

#include <QInputDialog>
#include <QMessageBox>
#include <QStandardItemModel>
#include <algorithm>

#include "host/HostText.h"
#include "host/PrintPanel.h"
#include "printsystem/QueuePresets.h"

namespace frontend {

namespace {

QString text(const char* key) { return QString::fromStdString(host::hostText(key)); }

// What an item does: its data.
enum Role { kDefault = 1, kPreset, kSave, kDelete, kLastUsed };

}  // namespace

PresetPopUp::PresetPopUp(QWidget* parent) : QComboBox(parent) {
    setObjectName(QStringLiteral("presets"));
    setAccessibleName(text("Presets"));
    setSizeAdjustPolicy(QComboBox::AdjustToContents);
    // activated comes only from a person's pick, so the index changes reload makes do not lead
    // back into picked.
    connect(this, &QComboBox::activated, this, [this](int index) { picked(index); });
    setEnabled(false);
}

void PresetPopUp::setPanel(host::PrintPanel* panel, std::optional<std::string> server,
                           std::string queue, const std::optional<std::string>& current) {
    _panel = panel;
    _server = std::move(server);
    _queue = std::move(queue);
    // No value means last used options, while an empty string means Default Settings; both leave
    // _current empty, so _lastUsed tells them apart.
    _lastUsed = !current.has_value();
    _current = current.value_or("");
    _given.clear();
    _lastUsedOptions.clear();
    if (_panel != nullptr) {
        _given = _panel->store().values();
        if (_lastUsed) {
            _lastUsedOptions = _given;
        }
    }
    reload();
}

std::optional<std::string> PresetPopUp::unchangedFrom() const {
    // All values are compared, so one that was changed and then set back counts as unchanged.
    if (_panel == nullptr || _lastUsed || _panel->store().values() != _given) {
        return std::nullopt;
    }
    return _current;
}

void PresetPopUp::reload() {
    clear();
    _presets.clear();
    setEnabled(_panel != nullptr);
    if (_panel == nullptr) {
        return;
    }
    host::PresetNamesResult names = host::presetNames(_server, _queue);
    // When the names can't be read, the menu lists no presets, but _current is kept: a failed
    // listing is no proof that the preset was deleted.
    if (names.ok()) {
        _presets = names.names;
    }
    // A preset deleted meanwhile no longer names the options: they are the last used.
    if (!_current.empty() && names.ok() &&
        std::find(_presets.begin(), _presets.end(), _current) == _presets.end()) {
        _lastUsedOptions = _given;
        _lastUsed = true;
        _current.clear();
    }
    // Offered as long as the panel has them, as a preset is.
    if (!_lastUsedOptions.empty()) {
        addItem(text("Last Used Settings"), kLastUsed);
    }
    // Stays 0, the Last Used Settings item, while those show. Otherwise count() gives the index
    // the next item will get: with Last Used Settings at 0, Default Settings at 1 and presets
    // "draft" and "proof", a current "proof" is found at count() 3.
    int chosen = 0;
    addItem(text("Default Settings"), kDefault);
    if (!_lastUsed) {
        chosen = count() - 1;
    }
    for (const std::string& name : _presets) {
        if (name == _current && !_lastUsed) {
            chosen = count();
        }
        addItem(QString::fromStdString(name), kPreset);
    }
    insertSeparator(count());
    addItem(text("Save Current Settings as Preset..."), kSave);
    addItem(text("Delete Preset"), kDelete);
    // Only a preset can be deleted.
    if (auto* items = qobject_cast<QStandardItemModel*>(model())) {
        items->item(count() - 1)->setEnabled(!_current.empty());
    }
    setCurrentIndex(chosen);
}

void PresetPopUp::report(const std::string& why) {
    if (why.empty()) {
        return;
    }
    if (failed) {
        failed(why);
    } else {
        QMessageBox::warning(window(), text("Presets"), QString::fromStdString(why));
    }
}

void PresetPopUp::picked(int index) {
    // The roles start at 1 because an item without data reads as 0, which then matches no action.
    const int role = itemData(index).toInt();
    std::string why;
    if (role == kLastUsed) {
        host::layOptions(*_panel, _lastUsedOptions);
        _current.clear();
        _lastUsed = true;
        // Read back from the store after the options are laid, so that later comparisons start
        // from what the panel really holds.
        _given = _panel->store().values();
    } else if (role == kDefault) {
        why = choose({});
    } else if (role == kPreset) {
        why = choose(itemText(index).toStdString());
    } else if (role == kSave) {
        bool ok = false;
        const QString name =
            QInputDialog::getText(window(), text("Save Preset"), text("Preset name:"),
                                  QLineEdit::Normal, QString::fromStdString(_current), &ok);
        if (ok) {
            why = saveAs(name.toStdString());
        }
    } else if (role == kDelete) {
        why = deleteCurrent();
    }
    // The box already shows the item picked, even if that was Save or Delete; rebuilding puts the
    // selection back on the settings in force, also after a cancelled or failed action.
    reload();
    report(why);
}

std::string PresetPopUp::choose(const std::string& preset) {
    if (_panel == nullptr) {
        return "no printer is shown";
    }
    host::DestinationOptionsResult start =
        host::queueStartOptions(*_panel, _server, _queue, preset, true);
    // Nothing has been touched yet, so a failure leaves the panel and the item shown as they were.
    if (!start.ok()) {
        return start.error;
    }
    // The printer's options go in first and the queue's overwrite them: a printer with A=1, B=2
    // and a preset with B=3 give A=1, B=3.
    std::map<std::string, std::string> options = _panel->printer().options;
    for (const auto& [key, value] : start.options) {
        options[key] = value;
    }
    host::layOptions(*_panel, options);
    _current = preset;
    _lastUsed = false;
    _given = _panel->store().values();
    return {};
}

std::string PresetPopUp::saveAs(const std::string& name) {
    if (_panel == nullptr) {
        return "no printer is shown";
    }
    std::vector<std::string> warnings;
    std::string why =
        host::savePanelPreset(*_panel, _server, _queue, name, host::PresetScope::User, warnings);
    if (!why.empty()) {
        return _queue + "/" + name + ": " + why;
    }
    _current = name;
    _lastUsed = false;
    _given = _panel->store().values();
    reload();
    // The preset is saved by now, so text returned from here carries warnings, one to a line, and
    // not a failure.
    std::string told;
    for (const std::string& warning : warnings) {
        told += (told.empty() ? "" : "\n") + warning;
    }
    return told;
}

std::string PresetPopUp::deleteCurrent() {
    // Empty under Last Used Settings as well as Default Settings, so neither can be deleted.
    if (_current.empty()) {
        return "Default Settings are not a preset";
    }
    std::string why = host::deletePreset(_server, _queue, _current, host::PresetScope::User);
    if (!why.empty()) {
        return why;
    }
    // The options stay as the preset gave them, and no preset names them now.
    _current.clear();
    _lastUsed = true;
    _lastUsedOptions = _panel->store().values();
    _given = _lastUsedOptions;
    reload();
    return {};
}

}  // namespace frontend
