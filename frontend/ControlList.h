#pragma once

class QApplication;

namespace frontend {

// The shown windows' controls as a list, for a tool that drives the program from outside
// through the window system (the desktop tests): when COLORPANE_CONTROL_LIST names a file,
// it is rewritten whole, a few times a second, while anything in it changed. One line per
// visible widget that a person can use or read, tab separated:
//
//     window-id  class  name  x  y  width  height  state
//
// window-id is the native window (X window id, decimal) of its top-level widget; the name is
// a button's text, else the accessible name, else the object name; the rectangle is in the
// screen's pixels (the device pixel ratio applied); state is "checked", "unchecked" or "-",
// with ",disabled" for a disabled control and ",focus" for the one that has the keyboard. A
// window's own line has the class "window" and its title as the name; a tab bar's tabs and a
// list's shown rows, no widgets of their own, have lines of the class "tab" and "row", named
// by their text, "checked" for the current one.
void startControlList(QApplication& application);

}  // namespace frontend
