#include "printdialog/PanePrintDialog.h"

#include <QComboBox>
#include <QCoreApplication>
#include <QPageLayout>
#include <QPageRanges>
#include <QPageSize>
#include <QPrintEngine>
#include <QPushButton>
#include <QStringList>
#include <QTabWidget>

#include "frontend/Placement.h"
#include "kit/foundation/NSBundle.h"
#include "printsystem/CupsJob.h"

namespace printdialog {

PanePrintDialog::PanePrintDialog(frontend::Screen& screen, QPrinter& printer, PaneSettings settings,
                                 QWidget* parent)
    : _screen(screen), _printer(printer), _settings(std::move(settings)) {
    _dialog = std::make_unique<QPrintDialog>(&_printer, parent);
    // Qt's dialog grows down as it opens its options; its buttons stay on the screen.
    frontend::keepOnScreenWhenResized(*_dialog);
    // The job is the user's file sent to a queue as it is: Qt's printers that write a PDF of
    // what is painted into the printer have no place here.
    _dialog->setOption(QAbstractPrintDialog::PrintToFile, false);
    _tab = new PaneOptionTab(_screen, _settings);
    // Until a pane is built (a printer without the press's options shows none), the tab is
    // titled by the pane's name as its bundle says it in the session's language.
    std::string title = "Color";
    if (auto bundle = kit::NSBundle::bundleWithPath(_settings.bundle)) {
        title = bundle->localizedStringForKey("panelName", title, "");
    }
    _tab->setWindowTitle(QString::fromStdString(title));
    // Qt's dialog names its list of printers "printers"; it is how the dialog tells which
    // printer is chosen before it is accepted.
    _printers = _dialog->findChild<QComboBox*>(QStringLiteral("printers"));
    _tab->showPrinter(_printers != nullptr ? _printers->currentText() : _printer.printerName());
    retitle();
    _dialog->setOptionTabs({_tab});
    if (_printers != nullptr) {
        QObject::connect(_printers, &QComboBox::currentIndexChanged, _tab, [this](int) {
            _tab->showPrinter(_printers->currentText());
            retitle();
        });
    }
}

// The tab is titled by the pane's name, in the session's language.
void PanePrintDialog::retitle() {
    if (host::PrintPanel* panel = _tab->panel(); panel != nullptr && !panel->paneName().empty()) {
        _tab->setWindowTitle(QString::fromStdString(panel->paneName()));
    }
    for (QTabWidget* tabs : _dialog->findChildren<QTabWidget*>()) {
        if (int index = tabs->indexOf(_tab); index >= 0) {
            tabs->setTabText(index, _tab->windowTitle());
        }
    }
}

PanePrintDialog::~PanePrintDialog() {
    _dialog.reset();  // the tab is the dialog's child
}

void PanePrintDialog::showPaneTab() {
    QTabWidget* tabs = nullptr;
    for (QTabWidget* t : _dialog->findChildren<QTabWidget*>()) {
        if (t->indexOf(_tab) >= 0) {
            tabs = t;
        }
    }
    if (tabs == nullptr) {
        return;
    }
    if (!tabs->isVisibleTo(_dialog.get())) {
        // Qt's button that shows the option tabs has no name of its own; its text is Qt's, in
        // the session's language, so it is known by that text as Qt translates it.
        const QString showOptions = QCoreApplication::translate("QPrintDialog", "&Options >>");
        for (QPushButton* b : _dialog->findChildren<QPushButton*>()) {
            if (b->text() == showOptions) {
                b->click();
                break;
            }
        }
    }
    tabs->setCurrentWidget(_tab);
}

int PanePrintDialog::exec() {
    int result = _dialog->exec();
    if (result != QDialog::Accepted) {
        _tab->revert();
    }
    return result;
}

PanePrintDialog::PrintResult PanePrintDialog::print(const std::string& file,
                                                    const std::string& format) {
    PrintResult result;
    result.queue = _printer.printerName().toStdString();
    if (_tab->printer() != _printer.printerName()) {
        _tab->showPrinter(_printer.printerName());
    }
    host::PrintJob job;
    job.queue = result.queue;
    job.server = _settings.server;
    job.file = file;
    job.format = format;
    job.systemOptions = printerJobOptions(_printer);
    job.options = _tab->options();
    host::PrintJobResult sent = host::submitPrintJob(job);
    result.jobId = sent.jobId;
    result.error = sent.error;
    if (sent.ok()) {
        _tab->keep();
    }
    return result;
}

namespace {
// The engine property under which Qt's print dialog leaves the print system's options.
constexpr auto kCupsOptions = QPrintEngine::PrintEnginePropertyKey(0xfe00);
}  // namespace

std::map<std::string, std::string> printerJobOptions(const QPrinter& printer) {
    std::map<std::string, std::string> o;
    if (printer.copyCount() > 1) {
        o["copies"] = std::to_string(printer.copyCount());
        o["collate"] = std::string(printer.collateCopies() ? "true" : "false");
    }
    QPageRanges ranges = printer.pageRanges();
    if (!ranges.isEmpty()) {
        std::string text;
        // Appended piece by piece, and the texts below assigned as strings: g++ 12 at -O3 takes a
        // chain of temporaries, or a chosen literal, for an overlapping copy and stops the
        // release build.
        for (const QPageRanges::Range& r : ranges.toRangeList()) {
            if (!text.empty()) {
                text += ',';
            }
            text += std::to_string(r.from);
            if (r.to != r.from) {
                text += '-';
                text += std::to_string(r.to);
            }
        }
        o["page-ranges"] = text;
    }
    const bool landscape = printer.pageLayout().orientation() == QPageLayout::Landscape;
    switch (printer.duplex()) {
        case QPrinter::DuplexNone: o["sides"] = "one-sided"; break;
        case QPrinter::DuplexLongSide: o["sides"] = "two-sided-long-edge"; break;
        case QPrinter::DuplexShortSide: o["sides"] = "two-sided-short-edge"; break;
        case QPrinter::DuplexAuto:
            o["sides"] = std::string(landscape ? "two-sided-short-edge" : "two-sided-long-edge");
            break;
    }
    o["orientation-requested"] = std::string(landscape ? "4" : "3");
    QString media = printer.pageLayout().pageSize().key();
    if (!media.isEmpty()) {
        o["media"] = media.toStdString();
    }
    if (printer.pageOrder() == QPrinter::LastPageFirst) {
        o["outputorder"] = "reverse";
    }
    // The rest of what the dialog's pages set (odd or even pages, pages per sheet and their
    // layout, banner pages, priority, billing) Qt keeps on the printer's engine as the print
    // system's own option names and values, pairs in one list; it hands them to CUPS as they are.
    if (QPrintEngine* engine = printer.printEngine()) {
        const QStringList pairs = engine->property(kCupsOptions).toStringList();
        for (qsizetype i = 0; i + 1 < pairs.size(); i += 2) {
            if (!pairs[i].isEmpty() && !pairs[i + 1].isEmpty()) {
                o[pairs[i].toStdString()] = pairs[i + 1].toStdString();
            }
        }
    }
    return o;
}

}  // namespace printdialog
