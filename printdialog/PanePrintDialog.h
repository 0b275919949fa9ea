#pragma once

#include <QPrintDialog>
#include <QPrinter>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "printdialog/PaneOptionTab.h"

class QComboBox;

namespace printdialog {

// The desktop's print dialog (Qt's QPrintDialog, listing the print system's queues) with the
// colour options pane as an option tab for the printer it has selected. Choosing another
// printer rebuilds the tab for it.
//
//     frontend::Screen screen;                 // the kit's views on the screen
//     frontend::addHostWidgets(screen);
//     frontend::EventLoopDriver driver(screen);  // the pane's dialogs run modal
//     driver.install();
//     QPrinter printer;
//     printdialog::PanePrintDialog dialog(screen, printer, {bundlePath, descriptionsFolder, {}});
//     if (dialog.exec() == QDialog::Accepted) {
//         printdialog::PrintResult sent = dialog.print("proof.pdf");
//     }
class PanePrintDialog {
  public:
    PanePrintDialog(frontend::Screen& screen, QPrinter& printer, PaneSettings settings,
                    QWidget* parent = nullptr);
    ~PanePrintDialog();

    QPrintDialog& dialog() { return *_dialog; }
    PaneOptionTab& tab() { return *_tab; }
    // The dialog's list of printers (Qt's own combo box).
    QComboBox* printerList() const { return _printers; }

    // Opens the dialog's options (Qt keeps them behind its Options button) on the pane's tab.
    void showPaneTab();

    // Runs the dialog. Accepted: the printer's settings and the pane's options are ready for
    // print(); Rejected: nothing is sent and the pane's options are as they were.
    int exec();

    // Sends the file to the selected queue with the dialog's settings and every option the
    // pane set; the printed options are kept for the printer.
    struct PrintResult {
        std::string queue;
        int jobId = 0;
        std::string error;  // empty when the print system took the job
        // What a queue forwarding over IPP could not hand on exactly (host::forwardingLosses).
        std::vector<std::string> warnings;
        bool ok() const { return error.empty(); }
    };
    // `warn`, when given, is told of each warning before the job goes (they are also in the
    // result).
    PrintResult print(const std::string& file, const std::string& format = "",
                      const std::function<void(const std::string&)>& warn = {});

  private:
    void retitle();

    frontend::Screen& _screen;
    QPrinter& _printer;
    PaneSettings _settings;
    std::unique_ptr<QPrintDialog> _dialog;
    PaneOptionTab* _tab;
    QComboBox* _printers = nullptr;
};

// The print system's own job options for the dialog's settings, as Qt hands them to CUPS:
// copies and collation, page ranges, sides, orientation, the media size, the output order,
// and what Qt's dialog keeps as the print system's own options (page set, pages per sheet,
// banner pages, priority, billing).
std::map<std::string, std::string> printerJobOptions(const QPrinter& printer);

// The dialog's options without those the pane sends: an option of the pane (by its name or its
// PPD keyword, in any case) goes with the job once, with the pane's value; the PPD's PageSize
// and PageRegion go not at all, since the dialog's `media` names the size.
std::map<std::string, std::string> withoutPaneOptions(
    std::map<std::string, std::string> system, const std::map<std::string, std::string>& pane,
    const host::PpdPrinter* ppd);

}  // namespace printdialog
