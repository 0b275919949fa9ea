#pragma once

#include <string>

namespace kit {
class NSView;
class NSWindow;
}  // namespace kit

namespace host {

class PrintPanel;

// What a person sees, as text: one line per control with its value and, where it applies, its
// disabled and hidden state; pages of tab views with their labels, the shown page marked;
// print-option controls with their main keyword and the option's value; tables with their
// rows. Indentation follows nesting.
std::string describeView(const kit::NSView* view, int indent = 0);
std::string describeWindow(const kit::NSWindow& window);
// Every pane of the print panel, the host's first.
std::string describePanel(const PrintPanel& panel);

}  // namespace host
