#pragma once

#include <functional>
#include <string>

#include "kit/appkit/AppKitTypes.h"

namespace kit {
class NSButton;
class NSComboBox;
class NSPopUpButton;
class NSStepper;
class NSTabView;
class NSTableView;
class NSTextField;
}  // namespace kit

namespace host {

class SliderControl;

// How a session's lines reach the controls: each is what a person does to one control. The
// session finds the control and checks what it can; the input does the deed. Headless (this
// class) each is the control's user-action method; a window's input sends real mouse and key
// events to the widget that shows the control, which end in the same methods. Each answers
// false when the control would not take it (disabled, not shown).
class ControlInput {
  public:
    virtual ~ControlInput() = default;

    virtual bool click(kit::NSButton& button);
    virtual bool pick(kit::NSPopUpButton& popUp, kit::NSInteger index);
    virtual bool pick(kit::NSComboBox& comboBox, kit::NSInteger index);
    // Types the text in place of the field's and presses Return.
    virtual bool type(kit::NSTextField& field, const std::string& text);
    virtual bool step(kit::NSStepper& stepper, bool up);
    virtual bool clickRow(kit::NSTableView& table, kit::NSInteger row);
    virtual bool clickTab(kit::NSTabView& tabView, kit::NSInteger index);
    virtual bool moveSlider(SliderControl& slider, double value);
    // The print panel's pane pop-up: shows the pane at `index` of the panel's panes (the
    // host's own, then the plug-in's). Headless there is no pop-up: `show` does the showing.
    virtual void choosePane(int index, const std::function<void()>& show) { show(); }
};

}  // namespace host
