#include "frontend/host/PresetPopUp.h"

#include <QInputDialog>
#include <QMessageBox>
#include <QStandardItemModel>

#include "host/HostText.h"
#include "host/PrintPanel.h"
#include "printsystem/QueuePresets.h"

namespace frontend {

namespace {

QString text(const char* key) { return QString::fromStdString(host::hostText(key)); }

// What an item does: its data.
enum Role { kDefault = 1, kPreset, kSave, kDelete };

}  // namespace

PresetPopUp::PresetPopUp(QWidget* parent) : QComboBox(parent) {
    setObjectName(QStringLiteral("presets"));
    setAccessibleName(text("Presets"));
    setSizeAdjustPolicy(QComboBox::AdjustToContents);
    connect(this, &QComboBox::activated, this, [this](int index) { picked(index); });
    setEnabled(false);
}

void PresetPopUp::setPanel(host::PrintPanel* panel, std::optional<std::string> server,
                           std::string queue, std::string current) {
    _panel = panel;
    _server = std::move(server);
    _queue = std::move(queue);
    _current = std::move(current);
    reload();
}

void PresetPopUp::reload() {
    clear();
    _presets.clear();
    setEnabled(_panel != nullptr);
    if (_panel == nullptr) {
        return;
    }
    host::PresetNamesResult names = host::presetNames(_server, _queue);
    if (names.ok()) {
        _presets = names.names;
    }
    addItem(text("Default Settings"), kDefault);
    int chosen = 0;
    for (const std::string& name : _presets) {
        if (name == _current) {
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
    const int role = itemData(index).toInt();
    std::string why;
    if (role == kDefault) {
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
    reload();
    report(why);
}

std::string PresetPopUp::choose(const std::string& preset) {
    if (_panel == nullptr) {
        return "no printer is shown";
    }
    host::DestinationOptionsResult start =
        host::queueStartOptions(*_panel, _server, _queue, preset, true);
    if (!start.ok()) {
        return start.error;
    }
    std::map<std::string, std::string> options = _panel->printer().options;
    for (const auto& [key, value] : start.options) {
        options[key] = value;
    }
    host::layOptions(*_panel, options);
    _current = preset;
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
    reload();
    std::string told;
    for (const std::string& warning : warnings) {
        told += (told.empty() ? "" : "\n") + warning;
    }
    return told;
}

std::string PresetPopUp::deleteCurrent() {
    if (_current.empty()) {
        return "Default Settings are not a preset";
    }
    std::string why = host::deletePreset(_server, _queue, _current, host::PresetScope::User);
    if (!why.empty()) {
        return why;
    }
    _current.clear();
    reload();
    return {};
}

}  // namespace frontend
