#pragma once

class QWidget;

namespace frontend {

// Where a window opens on the desktop. The kit gives a window's size; its position is the
// front end's, since only the front end knows the screen and the window it belongs to.

// Moves a top-level widget that is about to show so that it is centred over `owner`'s window
// (nullptr: over the available area of the screen), then as little as needed to lie wholly
// inside the screen's available area. The window manager's frame is reckoned as the owner's.
void placeOver(QWidget& window, const QWidget* owner);

// Moves a shown top-level widget as little as needed to lie inside its screen's available
// area, its top left corner first (a window taller than the screen keeps its title bar).
void keepOnScreen(QWidget& window);

// Keeps the window on its screen whenever it is shown or changes size (a dialog that grows,
// such as Qt's print dialog opening its options). The filter is the window's child.
void keepOnScreenWhenResized(QWidget& window);

// A window that opens on its own (the print panel, the proof beside it) at most as large as the
// screen's available area and inside it, so that its title bar and its buttons are within
// reach at every scale factor. Before it shows, it is sized to fit and centred on the area, or
// with `beside`, put to that shown window's right, made narrower where that keeps it clear of
// the other, else moved inside the area over it. Each time it shows, once the window manager's
// frame is known, it is made smaller where it does not fit with its frame and moved inside; a
// window whose height was cut is given the width of a vertical scroll bar more, for the scroll bar
// it now needs.
void openOnScreen(QWidget& window, const QWidget* beside = nullptr);

}  // namespace frontend
