#include "frontend/host/PrintPanelWindow.h"

#include <QCloseEvent>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QScrollArea>
#include <QVBoxLayout>
#include <cmath>

#include "frontend/Screen.h"
#include "frontend/host/PresetPopUp.h"
#include "host/HostText.h"
#include "host/PrintPanel.h"
#include "host/PrinterDescription.h"
#include "kit/appkit/NSView.h"

namespace frontend {

namespace {
// The window's frame is the host's, so its texts come from the host's strings tables and follow
// the session's language as the host's "Job" pane does.
QString frameText(const char* key) { return QString::fromStdString(host::hostText(key)); }
// The pane's area, as large as the pane and no larger; smaller, it scrolls.
class PaneScroller : public QScrollArea {
  public:
    explicit PaneScroller(QWidget* parent) : QScrollArea(parent) {
        setFrameShape(QFrame::NoFrame);
        setAlignment(Qt::AlignHCenter | Qt::AlignTop);
        setFocusPolicy(Qt::NoFocus);
        setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Maximum);
    }
    QSize sizeHint() const override { return widget() != nullptr ? widget()->size() : QSize(); }
};
}  // namespace

PrintPanelWindow::PrintPanelWindow(Screen& screen, host::PrintPanel& panel)
    : QWidget(nullptr, Qt::Window), _screen(screen), _panel(panel) {
    setWindowTitle(frameText("Print"));
    setObjectName(QStringLiteral("PrintPanel"));
    setAccessibleName(frameText("Print"));
    auto* top = new QVBoxLayout(this);

    auto* printerRow = new QHBoxLayout();
    auto* printerLabel = new QLabel(frameText("Printer:"), this);
    printerLabel->setObjectName(QStringLiteral("printerLabel"));
    _printer = new QLabel(QString::fromStdString(panel.printer().name), this);
    _printer->setAccessibleName(frameText("Printer"));
    printerLabel->setBuddy(_printer);
    printerRow->addWidget(printerLabel);
    printerRow->addWidget(_printer, 1);
    top->addLayout(printerRow);

    _presetRow = new QWidget(this);
    auto* presetRow = new QHBoxLayout(_presetRow);
    presetRow->setContentsMargins(0, 0, 0, 0);
    auto* presetLabel = new QLabel(frameText("Presets:"), _presetRow);
    _presets = new PresetPopUp(_presetRow);
    presetLabel->setBuddy(_presets);
    presetRow->addWidget(presetLabel);
    presetRow->addWidget(_presets, 1);
    _presetRow->hide();
    top->addWidget(_presetRow);

    auto* paneRow = new QHBoxLayout();
    auto* paneLabel = new QLabel(frameText("Pane:"), this);
    paneLabel->setObjectName(QStringLiteral("paneLabel"));
    _panes = new QComboBox(this);
    _panes->setAccessibleName(frameText("Pane"));
    paneLabel->setBuddy(_panes);
    paneRow->addStretch(1);
    paneRow->addWidget(paneLabel);
    paneRow->addWidget(_panes);
    paneRow->addStretch(1);
    top->addLayout(paneRow);

    // Every pane at the kit's size, in a holder of its own that shows while it is the pane shown.
    _area = new QWidget(this);
    int width = 0;
    int height = 0;
    for (const host::PrintPanel::PaneEntry& pane : panel.panes()) {
        _panes->addItem(QString::fromStdString(pane.name));
        auto* holder = new QWidget(_area);
        QWidget* w = screen.viewWidget(*pane.view, holder);
        w->move(0, 0);
        holder->resize(w->size());
        width = std::max(width, w->width());
        height = std::max(height, w->height());
        _holders.push_back(holder);
    }
    _area->setFixedSize(width, height);
    // On a screen too small for the pane at its scale the pane scrolls, so that the window
    // fits the screen and Print and Cancel stay within reach.
    auto* scroller = new PaneScroller(this);
    scroller->setWidget(_area);
    top->addWidget(scroller);
    // A window made larger keeps its pane under the rows above it; the room goes below.
    top->addStretch(1);

    auto* buttons = new QHBoxLayout();
    _cancel = new QPushButton(frameText("Cancel"), this);
    _print = new QPushButton(frameText("Print"), this);
    _cancel->setObjectName(QStringLiteral("cancel"));
    _print->setObjectName(QStringLiteral("print"));
    _print->setDefault(true);
    buttons->addStretch(1);
    buttons->addWidget(_cancel);
    buttons->addWidget(_print);
    top->addLayout(buttons);

    connect(_panes, &QComboBox::activated, this, [this](int index) {
        std::vector<host::PrintPanel::PaneEntry> panes = _panel.panes();
        if (index >= 0 && index < static_cast<int>(panes.size())) {
            kit::NSView* view = panes[static_cast<std::size_t>(index)].view;
            _screen.perform([this, view] { _panel.showPane(view); });
        }
        showShownPane();
    });
    connect(_print, &QPushButton::clicked, this, [this] {
        if (printed) printed();
    });
    connect(_cancel, &QPushButton::clicked, this, [this] {
        if (cancelled) cancelled();
    });
    _panel.shownPaneChanged = [this] { showShownPane(); };
    showShownPane();
    // The panes' controls take Tab in their order before the dialog's own buttons.
    setTabOrder(_panes, _area);
}

// The callback captured this window, so it is cleared before the window goes; otherwise the next
// pane change would call into a destroyed object. The panel must therefore outlive the window.
PrintPanelWindow::~PrintPanelWindow() { _panel.shownPaneChanged = nullptr; }

void PrintPanelWindow::showPresets(std::optional<std::string> server, std::string queue,
                                   std::string current) {
    _presets->setPanel(&_panel, std::move(server), std::move(queue), std::move(current));
    _presetRow->show();
}

QWidget* PrintPanelWindow::paneWidget(int index) const {
    std::vector<host::PrintPanel::PaneEntry> panes = _panel.panes();
    if (index < 0 || index >= static_cast<int>(panes.size())) return nullptr;
    return _screen.widgetOf(panes[static_cast<std::size_t>(index)].view);
}

void PrintPanelWindow::showShownPane() {
    std::vector<host::PrintPanel::PaneEntry> panes = _panel.panes();
    for (std::size_t i = 0; i < panes.size() && i < _holders.size(); ++i) {
        bool shown = panes[i].view == _panel.shownPane();
        _holders[i]->setVisible(shown);
        if (shown && _panes->currentIndex() != static_cast<int>(i))
            _panes->setCurrentIndex(static_cast<int>(i));
    }
}

void PrintPanelWindow::closeEvent(QCloseEvent* event) {
    // Closing the print dialog is its Cancel.
    event->ignore();
    // The event stays ignored even when no callback is set, so the window goes only when its owner
    // takes it down.
    if (cancelled) cancelled();
}

// Qt offers a key to the focused control first, so a control that uses Return or Escape itself
// keeps it from ending the dialog.
void PrintPanelWindow::keyPressEvent(QKeyEvent* event) {
    if (event->modifiers() == Qt::NoModifier && event->key() == Qt::Key_Escape) {
        if (cancelled) cancelled();
        return;
    }
    if (event->modifiers() == Qt::NoModifier &&
        (event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter)) {
        if (printed) printed();
        return;
    }
    QWidget::keyPressEvent(event);
}

}  // namespace frontend
