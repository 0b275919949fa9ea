#pragma once

#include <QPushButton>
#include <string>

#include "frontend/proof/ProofView.h"

namespace host {
class PrintPanel;
}

namespace printdialog {

// The tab's "Soft Proof…" button: it opens the proof of the file being printed in a window of
// its own beside the dialog (a window of the dialog's, so the dialog's modality leaves it to
// the user), which follows the pane's options.
class ProofButton : public QPushButton {
  public:
    ProofButton(std::string document, QWidget* parent);
    ~ProofButton() override;

    // The panel whose options are proofed; nullptr while the tab shows none.
    void setPanel(host::PrintPanel* panel);
    // The proof's window; nullptr until the button was first pressed.
    frontend::ProofView* view() const { return _view; }
    void openProof();

  private:
    std::string _document;
    host::PrintPanel* _panel = nullptr;
    frontend::ProofView* _view = nullptr;
};

}  // namespace printdialog
