#pragma once

#include <QComboBox>
#include <QImage>
#include <QLabel>
#include <QPlainTextEdit>
#include <QScrollArea>
#include <QSpinBox>
#include <QTimer>
#include <QWidget>
#include <atomic>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <thread>

#include "frontend/proof/ProofSource.h"
#include "host/OptionStore.h"
#include "proof/ProofRenderer.h"

namespace frontend {

// The soft proof beside the pane: the page as the press's colour options would print it, a page
// switcher, a choice between the proof, the document as it is (no colour management) and each
// plate, and the proof's notes. It follows every change of the print options: each change asks
// for a new proof in the background, the newest request wins, and the window goes on taking
// input while Ghostscript works.
class ProofView : public QWidget, private host::OptionStore::Observer {
  public:
    enum Show { Proof = 0, Document, PlateC, PlateM, PlateY, PlateK };

    explicit ProofView(ProofSource source, QWidget* parent = nullptr);
    ~ProofView() override;

    // The options proofed are the store's, followed as they change; nullptr: none (the view
    // then shows nothing). The store is not owned.
    void setOptions(host::OptionStore* store);
    // The printer's profile folder, searched first for the profiles the options name.
    void setProfileFolder(std::optional<std::string> folder);

    QSpinBox* pageBox() const { return _page; }
    // The document's pages, counted once in the background: 0 until they are known, and
    // where they cannot be told (the render then says what is wrong with the document).
    int pageCount() const { return _pageCount; }
    QLabel* pageCountLabel() const { return _pages; }
    QComboBox* showBox() const { return _show; }
    QLabel* picture() const { return _picture; }
    QLabel* status() const { return _status; }
    QPlainTextEdit* notes() const { return _notes; }

    // A render asked for (or about to be) and not yet shown.
    bool rendering() const { return _waiting || _refreshSoon.isActive(); }
    // What is on the screen now (empty before the first page).
    const QImage& shownImage() const { return _image; }
    // The last proof shown; nullptr before the first.
    const proof::ProofResult* lastProof() const { return _proof.get(); }
    // Called each time a rendered page (or its error) is put on the screen.
    std::function<void()> shown;

  private:
    void optionDidChange(const std::string& key) override;
    void optionStoreWillClose() override;
    void refresh();
    void take(unsigned generation, std::shared_ptr<const proof::ProofResult> result);
    void showCurrent();
    void takePageCount(const proof::PageCount& count);

    ProofSource _source;
    host::OptionStore* _store = nullptr;
    QSpinBox* _page;
    QLabel* _pages;
    int _pageCount = 0;
    QComboBox* _show;
    QScrollArea* _scroll;
    QLabel* _picture;
    QLabel* _status;
    QPlainTextEdit* _notes;
    QTimer _refreshSoon;
    QImage _image;
    std::shared_ptr<const proof::ProofResult> _proof;
    std::shared_ptr<const proof::ProofResult> _plain;
    bool _proofStale = true;
    bool _plainStale = true;
    bool _waiting = false;
    unsigned _asked = 0;
    proof::ProofRenderer::Kind _askedKind = proof::ProofRenderer::Kind::Proof;
    // Last, so that it goes first: its thread is stopped before anything it reports to.
    std::unique_ptr<proof::ProofRenderer> _renderer;
    std::atomic<bool> _stopCounting{false};
    std::thread _counter;
};

}  // namespace frontend
