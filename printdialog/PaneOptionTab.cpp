#include "printdialog/PaneOptionTab.h"

#include <QEventLoop>
#include <QHBoxLayout>
#include <QMetaObject>
#include <QVBoxLayout>
#include <filesystem>
#include <functional>
#include <thread>

#include "frontend/Screen.h"
#include "frontend/host/PresetPopUp.h"
#include "host/ControlDescription.h"
#include "host/HostText.h"
#include "kit/appkit/NSView.h"
#include "kit/foundation/NSBundle.h"
#include "kit/foundation/PropertyList.h"
#include "printdialog/ProofButton.h"
#include "printsystem/JobOptionReader.h"

namespace printdialog {

namespace {
// What the disabled tab tells a person (the host's texts, keyed by their English).
constexpr const char* kNotThePress = "This printer does not offer the press's color options.";
constexpr const char* kCannotShow = "The color options cannot be shown for this printer.";
constexpr const char* kReading = "Reading the printer's options...";
}  // namespace

PaneOptionTab::PaneOptionTab(frontend::Screen& screen, PaneSettings settings, QWidget* parent)
    : QWidget(parent), _screen(screen), _settings(std::move(settings)) {
    auto* layout = new QVBoxLayout(this);
    // The queue's presets, as print dialogs offer them, beside the pane: the tab grows in width,
    // where a dialog on a small screen has room, not in height.
    _row = new QHBoxLayout();
    auto* column = new QVBoxLayout();
    auto* label = new QLabel(QString::fromStdString(host::hostText("Presets:")), this);
    _presets = new frontend::PresetPopUp(this);
    label->setBuddy(_presets);
    column->addWidget(label);
    column->addWidget(_presets);
    column->addStretch(1);
    _row->addStretch(1);
    _row->addLayout(column);
    layout->addLayout(_row);
    _reasonLabel = new QLabel(this);
    _reasonLabel->setObjectName(QStringLiteral("paneReason"));
    _reasonLabel->setWordWrap(false);
    layout->addWidget(_reasonLabel);
    if (!_settings.document.empty()) {
        _proof = new ProofButton(_settings.document, this);
        layout->addWidget(_proof, 0, Qt::AlignLeft);
    }
    layout->addStretch(1);
    _reasonLabel->hide();
}

PaneOptionTab::~PaneOptionTab() { clear(); }

void PaneOptionTab::clear() {
    if (_proof != nullptr) _proof->setPanel(nullptr);
    // The pane goes first: its views' end notices take their widgets away.
    _presets->setPanel(nullptr, {}, {});
    _panel.reset();
    _ppdFiles.reset();
    if (_paneWidget != nullptr) {
        _paneWidget->hide();
        _paneWidget = nullptr;
    }
    _screen.flush();
}

void PaneOptionTab::showPrinter(const QString& queue) {
    if (_building) {
        // The dialog goes on while a queue's PPD is fetched: another printer chosen meanwhile
        // is built when that is done.
        if (queue != _queue) {
            _queue = queue;
            _rebuild = true;
        }
        return;
    }
    if (queue == _queue && (_panel || !_reason.isEmpty())) {
        return;
    }
    _queue = queue;
    build();
    while (_rebuild) {
        _rebuild = false;
        build();
    }
}

namespace {

// Runs the work on a thread of its own while the event loop goes on, so the dialog keeps
// drawing and answering while a server is asked (which may take up to its time limit).
void runAside(const std::function<void()>& work) {
    QEventLoop loop;
    std::thread worker([&] {
        work();
        QMetaObject::invokeMethod(&loop, &QEventLoop::quit, Qt::QueuedConnection);
    });
    loop.exec();
    worker.join();
}

}  // namespace

void PaneOptionTab::build() {
    clear();
    _reason.clear();
    // The label says it as the interface does, in the session's language; the print system's
    // own reason (names, keywords) is kept for the program's messages and the tool tip.
    auto fail = [this](const std::string& why, const char* shown = kCannotShow) {
        _reason = QString::fromStdString(why);
        _reasonLabel->setText(QString::fromStdString(host::hostText(shown)));
        _reasonLabel->setToolTip(_reason);
        _reasonLabel->show();
        setEnabled(false);
    };
    const std::string queue = _queue.toStdString();
    // The queue's PPD, read, and the user's defaults for the queue, fetched aside.
    host::QueuePpd ppd;
    std::string fetched;
    host::PpdReadResult read;
    std::vector<host::ArrivedOption> defaults;
    _reasonLabel->setText(QString::fromStdString(host::hostText(kReading)));
    _reasonLabel->setToolTip(_queue);
    _reasonLabel->show();
    setEnabled(false);
    _building = true;
    runAside([&] {
        fetched = ppd.fetch(_settings.server, queue);
        if (fetched.empty()) {
            read = ppd.read();
            if (read.ok()) {
                defaults = host::queueDefaultOptions(_settings.server, queue);
            }
        }
    });
    _building = false;
    if (_rebuild) {
        return;  // another printer was chosen meanwhile
    }
    if (!fetched.empty()) {
        return fail(fetched, kNotThePress);
    }
    if (!read.ok()) {
        return fail(read.error);
    }
    host::PrinterDescription printer;
    std::string described = _settings.printerDescriptions.empty()
                                ? std::string()
                                : _settings.printerDescriptions + "/" + queue + ".plist";
    if (!described.empty() && std::filesystem::exists(described)) {
        host::PrinterReadResult r = host::PrinterDescription::readFile(described);
        if (!r.ok()) {
            return fail(r.error);
        }
        printer = std::move(r.printer);
    }
    printer.name = queue;
    // The descriptions the printer's description names, else the bundle's, as the pane reads them.
    const host::ControlDescriptionsRead descriptions =
        host::readControlDescriptions(printer.uiFilePath, _settings.bundle);
    if (!descriptions.ok()) {
        return fail(descriptions.error);
    }
    if (std::string why = host::pressOptionsProblem(queue, read.ppd, *descriptions.descriptions);
        !why.empty()) {
        return fail(why, kNotThePress);
    }
    _ppdFiles = std::make_unique<host::DescriptionsFromPpd>();
    if (std::string why = _ppdFiles->apply(printer, read.ppd, _settings.bundle); !why.empty()) {
        return fail(why);
    }
    // The user's defaults for the queue are in the PPD's words; the pane takes those it shows.
    std::map<std::string, std::string> start = host::readJobOptions(defaults, &read.ppd);
    for (auto it = start.begin(); it != start.end();) {
        it = printer.options.count(it->first) != 0 ? std::next(it) : start.erase(it);
    }
    std::optional<std::string> origin = std::string();
    if (auto it = _kept.find(queue); it != _kept.end()) {
        start = it->second.options;
        origin = it->second.preset;
    }
    host::PrintPanel::OpenResult opened =
        host::PrintPanel::open(_settings.bundle, std::move(printer), start);
    if (!opened.panel) {
        return fail(opened.error);
    }
    _panel = std::move(opened.panel);
    _presets->setPanel(_panel.get(), _settings.server, queue, origin);
    _ppd = std::move(read.ppd);
    _reasonLabel->hide();
    setEnabled(true);
    // The plug-in's pane is the one this tab shows (the host's "Job" pane has no place here).
    _panel->showPane(_panel->paneView());
    _paneWidget = _screen.viewWidget(*_panel->paneView(), this);
    const kit::NSRect frame = _panel->paneView()->frame();
    _paneWidget->setMinimumSize(static_cast<int>(frame.size.width),
                                static_cast<int>(frame.size.height));
    _paneWidget->setObjectName(QStringLiteral("pane"));
    _row->insertWidget(0, _paneWidget);
    _paneWidget->show();
    if (_proof != nullptr) _proof->setPanel(_panel.get());
    _screen.flush();
}

std::map<std::string, std::string> PaneOptionTab::options() const {
    return _panel ? _panel->store().values() : std::map<std::string, std::string>();
}

void PaneOptionTab::keep() {
    if (_panel) {
        _kept[_queue.toStdString()] = Kept{_panel->store().values(), _presets->unchangedFrom()};
    }
}

void PaneOptionTab::revert() {
    // Calls build directly, since showPrinter would return early for the queue already shown.
    // Before the first showPrinter there is no queue to rebuild.
    if (!_queue.isEmpty()) {
        build();
    }
}

}  // namespace printdialog
