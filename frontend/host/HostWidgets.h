#pragma once

namespace frontend {

class Screen;

// Teaches a screen the host framework's views: the print-option control (a view holding
// ordinary controls, named for assistive technology by its title) and its slider.
void addHostWidgets(Screen& screen);

}  // namespace frontend
