#pragma once

#include <QDialog>
#include <QListWidget>
#include <QPushButton>
#include <optional>
#include <vector>

#include "printsystem/HeldJobs.h"

namespace frontend {

// The held jobs of the print system as a list to choose from, one line each as
// `colorpane-host --held` prints them; Open (or a double click) opens the pane on the chosen
// job, Cancel opens nothing.
class HeldJobsWindow : public QDialog {
  public:
    explicit HeldJobsWindow(std::vector<host::HeldJobSummary> jobs, QWidget* parent = nullptr);

    QListWidget* list() const { return _list; }
    QPushButton* openButton() const { return _open; }
    // The job chosen once the window was accepted.
    std::optional<int> chosen() const;

  private:
    std::vector<host::HeldJobSummary> _jobs;
    QListWidget* _list;
    QPushButton* _open;
};

}  // namespace frontend
