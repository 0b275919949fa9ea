#pragma once

#include <QPoint>
#include <Qt>

class QWidget;

// A person's mouse and key input, delivered to a widget as the window system's own events are
// (marked spontaneous, through the application, with the shortcut check before a key press),
// for a session played through the windows. A program's own: it needs no testing library.
namespace frontend::input {

void mousePress(QWidget* widget, Qt::MouseButton button, Qt::KeyboardModifiers modifiers,
                QPoint at);
void mouseRelease(QWidget* widget, Qt::MouseButton button, Qt::KeyboardModifiers modifiers,
                  QPoint at);
void mouseClick(QWidget* widget, Qt::MouseButton button, Qt::KeyboardModifiers modifiers,
                QPoint at);
// With a button held, a move event (a drag); without, the pointer itself moves there (hover).
void mouseMove(QWidget* widget, QPoint at);

void keyClick(QWidget* widget, Qt::Key key, Qt::KeyboardModifiers modifiers = Qt::NoModifier);
// A printable ASCII character, typed as its key.
void keyClick(QWidget* widget, char character);

}  // namespace frontend::input
