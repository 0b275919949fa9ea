#pragma once

#include <string>

namespace kit {
class NSView;
}

namespace frontend {

// The name assistive technology reads for a control: its own title where it has one (buttons,
// boxes), else the label a person reads beside it: the nearest text that is not editable to
// its left on the same line, else just above it, among the views of its superview and then
// of the superviews above; a trailing colon is left off. Empty when there is none.
std::string accessibleNameOf(const kit::NSView& view);
// The label that names the control, when a label does (nullptr for a title of its own).
const kit::NSView* namingLabelOf(const kit::NSView& view);

}  // namespace frontend
