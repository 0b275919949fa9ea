/*
 * Passes each action straight to the matching method of the control and hands its answer back, so
 * that a command can turn false into a failure of its line. No state is kept between calls.
 */
#include "sessions/ControlInput.h"

#include "host/SliderControl.h"
#include "kit/appkit/NSComboBox.h"
#include "kit/appkit/NSPopUpButton.h"
#include "kit/appkit/NSStepper.h"
#include "kit/appkit/NSTabView.h"
#include "kit/appkit/NSTableView.h"

namespace host {

bool ControlInput::click(kit::NSButton& button) { return button.performClick(); }

bool ControlInput::pick(kit::NSPopUpButton& popUp, kit::NSInteger index) {
    return popUp.pickItemAtIndex(index);
}

bool ControlInput::pick(kit::NSComboBox& comboBox, kit::NSInteger index) {
    return comboBox.pickItemAtIndex(index);
}

bool ControlInput::type(kit::NSTextField& field, const std::string& text) {
    // Return is pressed only when the field took the text; a refused text leaves the edit
    // uncommitted and answers false.
    return field.typeText(text) && field.commitEditing();
}

bool ControlInput::step(kit::NSStepper& stepper, bool up) {
    return up ? stepper.clickUp() : stepper.clickDown();
}

bool ControlInput::clickRow(kit::NSTableView& table, kit::NSInteger row) {
    return table.clickRow(row);
}

bool ControlInput::clickTab(kit::NSTabView& tabView, kit::NSInteger index) {
    return tabView.clickTabViewItemAtIndex(index);
}

bool ControlInput::moveSlider(SliderControl& slider, double value) { return slider.moveTo(value); }

}  // namespace host
