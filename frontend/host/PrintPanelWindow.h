#pragma once

#include <QComboBox>
#include <QLabel>
#include <QPushButton>
#include <QWidget>
#include <functional>
#include <optional>
#include <string>
#include <vector>

namespace host {
class PrintPanel;
}

namespace frontend {

class Screen;
class PresetPopUp;

// The host's print dialog: the printer's name, a pop-up of the panes (the host's own, then the
// plug-in's by its panel name), the pane shown, and Cancel and Print. The pane shown is the
// print panel's (PrintPanel::showPane); choosing another in the pop-up shows it there.
class PrintPanelWindow : public QWidget {
  public:
    PrintPanelWindow(Screen& screen, host::PrintPanel& panel);
    ~PrintPanelWindow() override;

    QComboBox* panePopUp() const { return _panes; }
    QPushButton* printButton() const { return _print; }
    QPushButton* cancelButton() const { return _cancel; }
    QLabel* printerName() const { return _printer; }
    // The Presets pop-up, shown once the window prints to a queue of the print system.
    PresetPopUp* presetPopUp() const { return _presets; }
    void showPresets(std::optional<std::string> server, std::string queue, std::string current);
    // The pane's widget as shown in the window.
    QWidget* paneWidget(int index) const;

    // Print: the options are handed on; Cancel, or closing the window: they are not.
    std::function<void()> printed;
    std::function<void()> cancelled;

  protected:
    void closeEvent(QCloseEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;

  private:
    void showShownPane();

    Screen& _screen;
    host::PrintPanel& _panel;
    QLabel* _printer;
    QWidget* _presetRow;
    PresetPopUp* _presets;
    QComboBox* _panes;
    QWidget* _area;
    std::vector<QWidget*> _holders;
    QPushButton* _cancel;
    QPushButton* _print;
};

}  // namespace frontend
