/*
 * Lists the held jobs in a modal dialog and answers the id of the one picked. The list's rows are
 * filled in the order of _jobs, so a row number is also the index of its job. chooseHeldJob runs
 * the dialog to its end and only then asks chosen, which reads the dialog's result and the row
 * left current.
 */
#include "frontend/host/HeldJobsWindow.h"

#include "frontend/host/WindowProgram.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QVBoxLayout>

#include "host/HostText.h"

namespace frontend {

namespace {
QString text(const char* key) { return QString::fromStdString(host::hostText(key)); }
}  // namespace

HeldJobsWindow::HeldJobsWindow(std::vector<host::HeldJobSummary> jobs, QWidget* parent)
    : QDialog(parent), _jobs(std::move(jobs)) {
    setWindowTitle(text("Held Jobs"));
    setObjectName(QStringLiteral("HeldJobs"));
    auto* top = new QVBoxLayout(this);
    auto* label = new QLabel(_jobs.empty() ? text("No job is held.") : text("Held jobs:"), this);
    top->addWidget(label);
    _list = new QListWidget(this);
    _list->setAccessibleName(text("Held jobs:"));
    label->setBuddy(_list);
    for (const host::HeldJobSummary& job : _jobs) {
        _list->addItem(QString::fromStdString(host::heldJobLine(job)));
    }
    _list->setMinimumWidth(_list->sizeHintForColumn(0) + 40);
    top->addWidget(_list);

    auto* buttons = new QHBoxLayout();
    auto* cancel = new QPushButton(text("Cancel"), this);
    _open = new QPushButton(text("Open"), this);
    // Return opens the chosen job; the button stays disabled until the list has a current row, so
    // an empty list can only be cancelled.
    _open->setDefault(true);
    _open->setEnabled(false);
    buttons->addStretch(1);
    buttons->addWidget(cancel);
    buttons->addWidget(_open);
    top->addLayout(buttons);

    connect(_list, &QListWidget::currentRowChanged, this,
            [this](int row) { _open->setEnabled(row >= 0); });
    connect(_list, &QListWidget::itemDoubleClicked, this, [this] { accept(); });
    connect(_open, &QPushButton::clicked, this, [this] { accept(); });
    connect(cancel, &QPushButton::clicked, this, [this] { reject(); });
    // Must follow the connections above: this change of row, from -1 to 0, is what enables Open.
    if (!_jobs.empty()) {
        _list->setCurrentRow(0);
    }
}

std::optional<int> HeldJobsWindow::chosen() const {
    const int row = _list->currentRow();
    // Cancel leaves a row current too, so the row alone does not tell that a job was chosen.
    if (result() != QDialog::Accepted || row < 0 || row >= static_cast<int>(_jobs.size())) {
        return std::nullopt;
    }
    return _jobs[static_cast<std::size_t>(row)].id;
}

std::optional<int> chooseHeldJob(const std::vector<host::HeldJobSummary>& jobs) {
    HeldJobsWindow window(jobs);
    window.exec();
    return window.chosen();
}

}  // namespace frontend
