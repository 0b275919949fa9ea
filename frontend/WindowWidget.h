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

  protected:
    void keyPressEvent(QKeyEvent* event) override;
    void closeEvent(QCloseEvent* event) override;

  private:
    Screen& _screen;
    kit::NSWindow* _window;
    QWidget* _content = nullptr;
};

}  // namespace frontend
