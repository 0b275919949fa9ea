/*
 * Creates the proof window on the first press and reuses it after that; setPanel passes an
 * existing window each new panel's option store, so it follows a change of printer.
 */
#include "printdialog/ProofButton.h"

#include "host/PrintPanel.h"

namespace printdialog {

ProofButton::ProofButton(std::string document, QWidget* parent)
    : QPushButton(QStringLiteral("Soft Proof…"), parent), _document(std::move(document)) {
    setObjectName(QStringLiteral("softProof"));
    setEnabled(false);
    connect(this, &QPushButton::clicked, this, [this] { openProof(); });
}

ProofButton::~ProofButton() {
    // The view is a child widget, deleted by the base class after this body, so it drops its
    // pointer to the panel's store first.
    if (_view != nullptr) _view->setOptions(nullptr);
}

void ProofButton::setPanel(host::PrintPanel* panel) {
    _panel = panel;
    setEnabled(panel != nullptr);
    // Before the first press only _panel is recorded; openProof reads it when it creates the view.
    if (_view == nullptr) return;
    _view->setOptions(panel != nullptr ? &panel->store() : nullptr);
    if (panel != nullptr) _view->setProfileFolder(panel->printer().profileFolder);
}

void ProofButton::openProof() {
    if (_panel == nullptr) return;
    if (_view == nullptr) {
        // A window of the button's, so it goes with the dialog and stays above it.
        _view = new frontend::ProofView({_document, _panel->printer().profileFolder}, this);
        _view->setWindowFlag(Qt::Window);
        _view->setOptions(&_panel->store());
        const QRect dialog = window()->frameGeometry();
        // Placed only on creation, so a later press keeps the window where the user moved it.
        // QRect::right() is x + width - 1: a frame at 100, 600 wide, gives 699 and puts the window
        // at 707.
        _view->move(dialog.right() + 8, dialog.top());
    }
    _view->show();
    _view->raise();
}

}  // namespace printdialog
