#pragma once

#include <chrono>
#include <functional>
#include <optional>
#include <string>
#include <vector>

namespace desktop_test {

// A top-level window as the window manager shows it. The rectangle is the client area, in the
// root window's pixels; the frame is what the window manager puts around it.
struct ShownWindow {
    unsigned long id = 0;
    std::string title;
    int x = 0, y = 0, width = 0, height = 0;
    int frameLeft = 0, frameRight = 0, frameTop = 0, frameBottom = 0;
    unsigned long transientFor = 0;
    std::vector<std::string> types;   // _NET_WM_WINDOW_TYPE, atom names
    std::vector<std::string> states;  // _NET_WM_STATE, atom names
    bool has(const std::vector<std::string>& list, const std::string& name) const;
    int outerLeft() const { return x - frameLeft; }
    int outerTop() const { return y - frameTop; }
    int outerRight() const { return x + width + frameRight; }
    int outerBottom() const { return y + height + frameBottom; }
};

// A control of a program's window, as its control list (COLORPANE_CONTROL_LIST) has it.
struct Control {
    unsigned long window = 0;
    std::string kind, name;
    int x = 0, y = 0, width = 0, height = 0;
    std::string state;
    int centreX() const { return x + width / 2; }
    int centreY() const { return y + height / 2; }
};

// A program started with its output in files, ended by its process id.
class Program {
  public:
    Program(const std::vector<std::string>& argv, const std::vector<std::string>& environment,
            const std::string& folder);
    ~Program();
    Program(const Program&) = delete;
    Program& operator=(const Program&) = delete;

    int pid() const { return _pid; }
    // Waits for the end; the exit status, -1 when still running after `timeout`, 128 + the
    // signal when a signal ended it.
    int wait(std::chrono::milliseconds timeout);
    bool running();
    void signal(int number);
    std::string out() const;
    std::string err() const;

  private:
    int _pid = -1;
    int _status = -1;
    std::string _out, _err;
};

// An X server of the test's own (Xvfb on a free display, found through -displayfd) with a
// window manager (openbox), and input sent through the server (XTest). Both are ended by
// their process ids when the object goes.
class Desktop {
  public:
    Desktop(int width, int height);
    ~Desktop();
    Desktop(const Desktop&) = delete;
    Desktop& operator=(const Desktop&) = delete;

    // Empty when the desktop runs, else why it does not.
    const std::string& problem() const { return _problem; }
    // ":N"
    const std::string& display() const { return _display; }
    int width() const { return _width; }
    int height() const { return _height; }

    // Every window the window manager manages, in its stacking order, bottom first.
    std::vector<ShownWindow> windows();
    std::optional<ShownWindow> window(unsigned long id);
    std::optional<ShownWindow> windowTitled(const std::string& title);

    void click(int x, int y, int button = 1);
    void doubleClick(int x, int y);
    void moveTo(int x, int y);
    // Asks for another size of a window, as a person dragging its corner does.
    void resize(unsigned long window, int width, int height);
    // A key by its keysym name ("Escape", "Return", "Down", "a").
    void key(const std::string& name);

    // The whole screen as a PNG.
    bool picture(const std::string& path);

  private:
    void stop();
    int _width, _height;
    std::string _problem;
    std::string _display;
    int _xvfb = -1;
    int _windowManager = -1;
    void* _connection = nullptr;
};

// Waits until `ready` answers true, at most `timeout`, trying every 20 ms.
bool waitUntil(const std::function<bool()>& ready,
               std::chrono::milliseconds timeout = std::chrono::seconds(10));

// The controls the program's control list holds now (empty while it has none).
std::vector<Control> readControls(const std::string& path);

// The shown window of that title, once the program's control list (at `list`) has it where the
// window manager put it, within the rounding of a scaled position (and at its height too, with
// `sameHeight`); until then a click could miss its controls. Nothing when that does not come.
std::optional<ShownWindow> waitForPlacedWindow(Desktop& desktop, const std::string& list,
                                               const std::string& title, bool sameHeight = false);

// Writes the pixels (0xRRGGBB, row by row) as a PNG.
bool writePng(const std::string& path, int width, int height, const std::vector<unsigned>& pixels);

}  // namespace desktop_test
