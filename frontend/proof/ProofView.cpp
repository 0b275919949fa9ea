/*
 * Shows one page of a document as a proof, as it is, or as a single plate, rendered in the
 * background. A change of page, option or profile folder marks the cached results it affects as
 * stale and starts a zero-length timer; refresh then asks the renderer for the kind on show if
 * that kind is stale. The answer is queued to the window's thread, where take stores it and
 * showCurrent puts it on the screen. A second thread counts the pages once and reports the same
 * way, so widgets are touched only on the window's thread.
 */
#include "frontend/proof/ProofView.h"

#include <sys/resource.h>
#include <sys/syscall.h>
#include <unistd.h>
#include <QFileInfo>
#include <QHBoxLayout>
#include <QPixmap>
#include <QVBoxLayout>

#include "proof/PageRaster.h"
#include "proof/ProfileFiles.h"

namespace frontend {

namespace {

QImage toImage(const proof::PageRaster& raster) {
    if (raster.empty()) return {};
    const QImage::Format format =
        raster.channels == 1 ? QImage::Format_Grayscale8 : QImage::Format_RGB888;
    // The row length is given because QImage otherwise expects rows padded to 4 bytes: 101 RGB
    // pixels take 303 bytes here, not 304. The cast comes before the product so that it is not
    // computed in int.
    const qsizetype row = static_cast<qsizetype>(raster.width) * raster.channels;
    // This QImage constructor only points at the raster's pixels; copy() gives the image its own,
    // so it can outlive the raster.
    return QImage(raster.pixels.data(), raster.width, raster.height, row, format).copy();
}

}  // namespace

ProofView::ProofView(ProofSource source, QWidget* parent)
    : QWidget(parent), _source(std::move(source)) {
    setWindowTitle(QStringLiteral("Proof: %1")
                       .arg(QFileInfo(QString::fromStdString(_source.document)).fileName()));
    auto* layout = new QVBoxLayout(this);
    auto* bar = new QHBoxLayout;
    bar->addWidget(new QLabel(QStringLiteral("Page"), this));
    _page = new QSpinBox(this);
    // The upper limit is a placeholder until the page count arrives.
    _page->setRange(1, 99999);
    _page->setAccessibleName(QStringLiteral("Page"));
    bar->addWidget(_page);
    _pages = new QLabel(this);
    bar->addWidget(_pages);
    _show = new QComboBox(this);
    // The items stand in the order of the Show enum, since the index is compared with its values
    // and used to pick the plate. They are added before the signal is connected, so filling the
    // list asks for nothing.
    _show->addItems({QStringLiteral("Proof"), QStringLiteral("Document as it is"),
                     QStringLiteral("Cyan plate"), QStringLiteral("Magenta plate"),
                     QStringLiteral("Yellow plate"), QStringLiteral("Black plate")});
    _show->setAccessibleName(QStringLiteral("Show"));
    bar->addWidget(_show);
    bar->addStretch();
    layout->addLayout(bar);
    _picture = new QLabel(this);
    _picture->setAlignment(Qt::AlignCenter);
    _scroll = new QScrollArea(this);
    _scroll->setWidget(_picture);
    _scroll->setWidgetResizable(true);
    _scroll->setMinimumSize(320, 320);
    layout->addWidget(_scroll, 1);
    _status = new QLabel(this);
    _status->setWordWrap(true);
    _status->setTextInteractionFlags(Qt::TextSelectableByMouse);
    layout->addWidget(_status);
    _notes = new QPlainTextEdit(this);
    _notes->setReadOnly(true);
    _notes->setMaximumHeight(140);
    _notes->setAccessibleName(QStringLiteral("Notes"));
    layout->addWidget(_notes);
    resize(560, 760);

    // The options change several at a time (a rule enables or resets others): the proof is
    // asked for once the event that changed them is over.
    _refreshSoon.setSingleShot(true);
    // A zero interval fires once control is back in the event loop, and each start() restarts the
    // timer: three options changed in one event give one refresh.
    _refreshSoon.setInterval(0);
    connect(&_refreshSoon, &QTimer::timeout, this, [this] { refresh(); });
    connect(_page, &QSpinBox::valueChanged, this, [this] {
        // Both results belong to the old page, while an option change makes only the proof stale.
        _proofStale = _plainStale = true;
        _refreshSoon.start();
    });
    connect(_show, &QComboBox::currentIndexChanged, this, [this] {
        // What is already cached shows at once; the timer then fetches a new render only if that
        // kind is stale.
        showCurrent();
        _refreshSoon.start();
    });
    _renderer = std::make_unique<proof::ProofRenderer>(
        [this](unsigned generation, const std::shared_ptr<const proof::ProofResult>& result) {
            // From the render thread to the window's: a view already gone drops the call.
            QMetaObject::invokeMethod(
                this, [this, generation, result] { take(generation, result); },
                Qt::QueuedConnection);
        });
    // The switcher goes no further than the last page, as the headless proof refuses a page
    // past the end. Counting may take as long as a render of every page (PostScript shows
    // its pages only by running), so it runs once, beside the renders, at their priority.
    _counter = std::thread([this, document = _source.document] {
        ::setpriority(PRIO_PROCESS, static_cast<id_t>(::syscall(SYS_gettid)), 10);
        proof::ProofRequest request;
        request.document = document;
        const proof::PageCount count = proof::countPages(request, &_stopCounting);
        if (count.cancelled) return;
        QMetaObject::invokeMethod(
            this, [this, count] { takePageCount(count); }, Qt::QueuedConnection);
    });
}

// The order matters. The stop flag is set before the join, which would otherwise wait for the
// whole count, and both threads' work is ended while the members they report to still exist.
// Leaving the store last keeps it from calling a view that is gone.
ProofView::~ProofView() {
    _stopCounting = true;
    _counter.join();
    _renderer.reset();
    if (_store != nullptr) _store->removeObserver(this);
}

// The view leaves the old store before it joins the new one, so it observes one store at most.
// With nullptr the proof stays marked stale and refresh does nothing until a store is set.
void ProofView::setOptions(host::OptionStore* store) {
    if (_store != nullptr) _store->removeObserver(this);
    _store = store;
    if (_store != nullptr) _store->addObserver(this);
    _proofStale = true;
    _refreshSoon.start();
}

void ProofView::setProfileFolder(std::optional<std::string> folder) {
    if (folder == _source.profileFolder) return;
    _source.profileFolder = std::move(folder);
    _proofStale = true;
    _refreshSoon.start();
}

void ProofView::optionDidChange(const std::string&) {
    _proofStale = true;
    _refreshSoon.start();
}

// The store is closing, so the pointer is just dropped; the destructor and setOptions then leave
// it alone.
void ProofView::optionStoreWillClose() { _store = nullptr; }

void ProofView::refresh() {
    if (_store == nullptr) return;
    const bool plain = _show->currentIndex() == Document;
    // Each kind has its own flag: an option changed while the document is shown as it is starts no
    // render, and the proof is asked for when it or a plate is chosen.
    if (plain ? !_plainStale : !_proofStale) return;
    proof::ProofRequest request;
    request.document = _source.document;
    request.page = _page->value();
    request.resolution = _source.resolution;
    request.options = _store->values();
    request.profileFolders = proof::standardProfileFolders(_source.profileFolder);
    _askedKind = plain ? proof::ProofRenderer::Kind::Plain : proof::ProofRenderer::Kind::Proof;
    // The render thread may answer before request returns, but the answer is queued to this thread
    // and so cannot reach take before _asked is set.
    _asked = _renderer->request(std::move(request), _askedKind);
    (plain ? _plainStale : _proofStale) = false;
    _waiting = true;
    _status->setText(QStringLiteral("Rendering page %1…").arg(_page->value()));
}

void ProofView::take(unsigned generation, std::shared_ptr<const proof::ProofResult> result) {
    if (generation != _asked) return;  // a newer request is under way
    _waiting = false;
    (_askedKind == proof::ProofRenderer::Kind::Plain ? _plain : _proof) = std::move(result);
    showCurrent();
    if (shown) shown();
}

void ProofView::takePageCount(const proof::PageCount& count) {
    // Without a usable count the label stays empty and the page range stays wide.
    if (count.pages < 1) return;
    _pageCount = count.pages;
    // A page past the end asked for before the count came moves to the last page.
    _page->setMaximum(count.pages);
    _pages->setText(count.pages == 1 ? QStringLiteral("of 1 page")
                                     : QStringLiteral("of %1 pages").arg(count.pages));
}

void ProofView::showCurrent() {
    const int mode = _show->currentIndex();
    // The proof and all four plates come from the same result, so going from one plate to another
    // needs no new render.
    const proof::ProofResult* result = mode == Document ? _plain.get() : _proof.get();
    if (result == nullptr) return;
    QString text;
    // The notes are the proof's, even while the document is shown as it is.
    if (_proof) {
        for (const proof::ProofNote& note : _proof->notes) {
            text += QString::fromStdString(proof::noteLine(note)) + '\n';
        }
    }
    _notes->setPlainText(text);
    if (!result->error.empty()) {
        // The old picture is cleared so that it does not stand beside an error about another
        // render.
        _image = QImage();
        _picture->setPixmap(QPixmap());
        _status->setText(QString::fromStdString(result->error));
        _status->setStyleSheet(QStringLiteral("color: #b00020"));
        return;
    }
    // Takes back the red that an earlier error may have left.
    _status->setStyleSheet(QString());
    if (mode == Proof || mode == Document) {
        _image = toImage(result->screen);
    } else {
        // The plate's number counts from cyan: PlateY is 4 and PlateC is 2, so yellow is plate 2.
        _image = toImage(proof::plate(result->cmyk, mode - PlateC));
    }
    _picture->setPixmap(QPixmap::fromImage(_image));
    _status->setText(QStringLiteral("Page %1: %2")
                         .arg(_page->value())
                         .arg(mode == Document ? QStringLiteral("the document as it is, no colour "
                                                                "management")
                              : mode == Proof  ? QStringLiteral("as the press prints it")
                                               : _show->currentText()));
}

}  // namespace frontend
