#pragma once

#include <QHBoxLayout>
#include <QLabel>
#include <QString>
#include <QWidget>
#include <map>
#include <memory>
#include <optional>
#include <string>

#include "host/PrintPanel.h"
#include "printsystem/PpdReader.h"
#include "printsystem/QueuePpd.h"

namespace frontend {
class Screen;
class PresetPopUp;
}  // namespace frontend

namespace printdialog {

class ProofButton;

// Where the tab finds what a queue's PPD cannot hold.
struct PaneSettings {
    // The plug-in bundle.
    std::string bundle;
    // A folder of printer descriptions, one `<queue>.plist` each (profile and spot colour
    // lists, the destination address); empty, or no file for the queue: none, the PPD alone.
    std::string printerDescriptions;
    // The print server; nothing: the system's (as CUPS_SERVER or the client settings say).
    std::optional<std::string> server;
    // The file being printed: the tab offers its soft proof; empty: no proof.
    std::string document;
};

// The colour options pane as an option tab of a print dialog, built for one printer at a time
// from its queue's PPD file. A printer without the press's options shows the tab disabled
// with a one-line reason.
//
// The pane starts from the queue's PPD defaults and the user's own defaults for the queue
// (`lpoptions -p QUEUE -o ...`, which `lp` would add to a job), so it shows what the job gets.
//
// A printed job keeps the options it was sent with as the printer's (`keep`): the next pane
// for that printer starts from them, its Presets pop-up showing the preset they came from
// (Last Used Settings when they were changed after it was chosen). Choosing another printer,
// or a cancelled dialog (`revert`), drops what was set since.
class PaneOptionTab : public QWidget {
  public:
    PaneOptionTab(frontend::Screen& screen, PaneSettings settings, QWidget* parent = nullptr);
    ~PaneOptionTab() override;

    // Builds the pane for the queue (the same queue again: nothing changes).
    void showPrinter(const QString& queue);
    const QString& printer() const { return _queue; }

    // The panel of the printer shown; nullptr when it is not the press.
    host::PrintPanel* panel() const { return _panel.get(); }
    // Why the tab is disabled; empty when the pane shows.
    const QString& reason() const { return _reason; }
    QLabel* reasonLabel() const { return _reasonLabel; }
    QWidget* paneWidget() const { return _paneWidget; }
    // The queue's Presets pop-up (Default Settings, its presets, Save, Delete).
    frontend::PresetPopUp* presetPopUp() const { return _presets; }

    // The PPD of the printer shown (nothing when the pane does not show).
    const host::PpdPrinter* ppd() const { return _panel && _ppd ? &*_ppd : nullptr; }

    // The options of the printer shown, to be sent with its job.
    std::map<std::string, std::string> options() const;
    // Keeps the panel's options as the printer's (after a job was printed).
    void keep();
    // Rebuilds the pane from the options kept (after a cancelled dialog).
    void revert();

  private:
    void build();
    void clear();

    frontend::Screen& _screen;
    PaneSettings _settings;
    QString _queue;
    QString _reason;
    QLabel* _reasonLabel;
    frontend::PresetPopUp* _presets;
    QHBoxLayout* _row;
    QWidget* _paneWidget = nullptr;
    std::unique_ptr<host::DescriptionsFromPpd> _ppdFiles;
    std::unique_ptr<host::PrintPanel> _panel;
    std::optional<host::PpdPrinter> _ppd;
    ProofButton* _proof = nullptr;
    // Per queue: the options of the last printed job, and the preset that gave them as they
    // were printed (empty: Default Settings; nothing: none, they were changed since).
    struct Kept {
        std::map<std::string, std::string> options;
        std::optional<std::string> preset;
    };
    std::map<std::string, Kept> _kept;
    // A queue's PPD is being fetched; another printer was chosen meanwhile.
    bool _building = false;
    bool _rebuild = false;
};

}  // namespace printdialog
