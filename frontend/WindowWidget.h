#pragma once

#include <QWidget>

namespace kit {
class NSWindow;
}

namespace frontend {

class Screen;

// A kit window: a top-level widget of the window's content size with the content view's widget
// inside, the window's title, shown while the window shows. Return is the window's default
// button, Escape its cancel button; a person's closing of the window is its Cancel too (the
// cancel button, else the only button of an alert-like window; a window that runs no modal
// session asks the screen's windowCloseRequested).
//
// On the desktop the widget is a dialog of the window it was opened from (its transient
// parent, Screen::ownerOf): the window manager keeps it above that window and treats it as its
// dialog. A window that runs modal is application modal, so nothing else takes input while
// its run is on. Each time it comes to show, it is placed over its owner and inside the screen.
class WindowWidget : public QWidget {
  public:
    WindowWidget(Screen& screen, kit::NSWindow& window);
    ~WindowWidget() override;

    kit::NSWindow* window() const { return _window; }
    void syncWindow();
    void detach() { _window = nullptr; }

    // Presses the window's cancel button (Escape, closing); false when it has none.
    bool cancel();
    // Presses the default button (Return); false when it has none.
    bool pressDefault();
    // Shows the window again as its modal run needs it (a widget already shown before the
    // run began takes its modality only as it shows).
    void showForRun();
    // Gives the keyboard to the window's first responder, else its initial one, else its first
    // text field a person can type in, so that typing goes somewhere as the window opens.
    void focusFirstField();

  protected:
    void keyPressEvent(QKeyEvent* event) override;
    void closeEvent(QCloseEvent* event) override;

  private:
    // Owner, modality and place, set while the widget is hidden.
    void prepareToShow();

    Screen& _screen;
    kit::NSWindow* _window;
    QWidget* _content = nullptr;
};

}  // namespace frontend
