#pragma once

#include "sessions/ControlInput.h"

class QComboBox;
class QString;
class QWidget;

namespace kit {
class NSView;
}

namespace frontend {

class PrintPanelWindow;

// Types the text into the widget key by key, as a keyboard (or an input method, for what no
// key of a Latin keyboard writes) does.
void typeKeys(QWidget* widget, const QString& text);
class Screen;

// A session's lines as a person's mouse and keys on the widgets that show the controls: clicks
// on buttons, tabs, arrows and rows, a pop-up opened and its item chosen, text typed key by
// key and Return, a slider's knob dragged. The events go through Qt's own event handling, so
// they end in the same user-action methods a headless session calls, by way of the widgets.
class WidgetEventInput : public host::ControlInput {
  public:
    WidgetEventInput(Screen& screen, PrintPanelWindow& window);
    // Input to a pane shown inside another program's dialog: there is no pane pop-up, and
    // choosing a pane only shows it.
    explicit WidgetEventInput(Screen& screen);

    bool click(kit::NSButton& button) override;
    bool pick(kit::NSPopUpButton& popUp, kit::NSInteger index) override;
    bool pick(kit::NSComboBox& comboBox, kit::NSInteger index) override;
    bool type(kit::NSTextField& field, const std::string& text) override;
    bool step(kit::NSStepper& stepper, bool up) override;
    bool clickRow(kit::NSTableView& table, kit::NSInteger row) override;
    bool clickTab(kit::NSTabView& tabView, kit::NSInteger index) override;
    bool moveSlider(host::SliderControl& slider, double value) override;
    void choosePane(int index, const std::function<void()>& show) override;

  private:
    // The widget that shows the view, once every change is shown; nullptr when a person could
    // not reach it (none, hidden, disabled).
    QWidget* reachable(const kit::NSView& view);
    bool chooseFromList(QComboBox& combo, int index);

    Screen& _screen;
    PrintPanelWindow* _window;
};

}  // namespace frontend
