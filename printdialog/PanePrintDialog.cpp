#include "printdialog/PanePrintDialog.h"

#include <strings.h>

#include <QApplication>
#include <QComboBox>
#include <QCoreApplication>
#include <QFormLayout>
#include <QGridLayout>
#include <QPageLayout>
#include <QPageRanges>
#include <QPageSize>
#include <QPrintEngine>
#include <QPushButton>
#include <QStringList>
#include <QTabWidget>
#include <cstring>

#include "frontend/Placement.h"
#include "kit/foundation/NSBundle.h"
#include "printsystem/CupsJob.h"

namespace printdialog {

namespace {

bool sameName(const std::string& a, const std::string& b) {
    return a.size() == b.size() && ::strcasecmp(a.c_str(), b.c_str()) == 0;
}

// Qt's page of the queue's PPD options would offer the pane's options a second time, beside
// the pane, and each place would send its own value. The pane's options are offered in the
// pane only: their rows on Qt's page are hidden whenever the page shows.
class PaneRowsOnQtsPage : public QObject {
  public:
    PaneRowsOnQtsPage(QPrintDialog& dialog, PaneOptionTab& tab)
        : QObject(&dialog), _dialog(dialog), _tab(tab) {
        qApp->installEventFilter(this);
    }

    bool eventFilter(QObject* watched, QEvent* event) override {
        if (event->type() == QEvent::Show && watched->isWidgetType() &&
            std::strcmp(watched->metaObject()->className(), "QPrintPropertiesDialog") == 0 &&
            _dialog.isAncestorOf(static_cast<QWidget*>(watched))) {
            hidePaneRows(*static_cast<QWidget*>(watched));
        }
        return false;
    }

  private:
    void hidePaneRows(QWidget& page) {
        const host::PpdPrinter* ppd = _tab.ppd();
        if (ppd == nullptr) {
            return;
        }
        const std::map<std::string, std::string> pane = _tab.options();
        // Qt marks each of its choosers of a PPD option with the print system's option.
        for (QComboBox* chooser : page.findChildren<QComboBox*>()) {
            const QVariant option = chooser->property("_q_ppd_option");
            if (!option.isValid() || option.constData() == nullptr) {
                continue;
            }
            const std::string keyword =
                host::ppdOptionKeyword(*static_cast<const void* const*>(option.constData()));
            const host::PpdOption* o = ppd->optionForKeyword(keyword);
            if (o == nullptr || pane.count(o->mainKeyword) == 0) {
                continue;
            }
            chooser->hide();
            if (QWidget* label = labelOf(*chooser)) {
                label->hide();
            }
        }
    }

    static QWidget* labelOf(QWidget& field) {
        QWidget* parent = field.parentWidget();
        if (parent == nullptr || parent->layout() == nullptr) {
            return nullptr;
        }
        if (auto* form = qobject_cast<QFormLayout*>(parent->layout())) {
            return form->labelForField(&field);
        }
        if (auto* grid = qobject_cast<QGridLayout*>(parent->layout())) {
            int index = grid->indexOf(&field);
            int row = 0, column = 0, rows = 0, columns = 0;
            if (index >= 0) {
                grid->getItemPosition(index, &row, &column, &rows, &columns);
                if (column > 0) {
                    if (QLayoutItem* item = grid->itemAtPosition(row, 0)) {
                        return item->widget();
                    }
                }
            }
        }
        return nullptr;
    }

    QPrintDialog& _dialog;
    PaneOptionTab& _tab;
};

}  // namespace

std::map<std::string, std::string> withoutPaneOptions(
    std::map<std::string, std::string> system, const std::map<std::string, std::string>& pane,
    const host::PpdPrinter* ppd) {
    for (auto it = system.begin(); it != system.end();) {
        const std::string& name = it->first;
        bool drop = sameName(name, "PageSize") || sameName(name, "PageRegion");
        if (const host::PpdOption* o = ppd != nullptr ? ppd->optionForKeyword(name) : nullptr) {
            drop = drop || pane.count(o->mainKeyword) != 0;
        }
        for (auto p = pane.begin(); !drop && p != pane.end(); ++p) {
            drop = sameName(name, p->first);
        }
        it = drop ? system.erase(it) : std::next(it);
    }
    return system;
}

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
    new PaneRowsOnQtsPage(*_dialog, *_tab);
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

PanePrintDialog::PrintResult PanePrintDialog::print(
    const std::string& file, const std::string& format,
    const std::function<void(const std::string&)>& warn) {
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
    job.options = _tab->options();
    job.systemOptions = withoutPaneOptions(printerJobOptions(_printer), job.options, _tab->ppd());
    job.warn = [&result, &warn](const std::string& loss) {
        result.warnings.push_back(loss);
        if (warn) {
            warn(loss);
        }
    };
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
