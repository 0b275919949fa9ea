/*
 * Runs programs and a private X display for tests, and reads back what appears there. A Desktop
 * forks Xvfb, learns its display number through a pipe, connects and then starts openbox; a failed
 * step leaves a text in _problem and a null connection, on which the window and input calls return
 * early. Window facts are read afresh from X properties at each call, while input goes out as X
 * requests followed by a sync. Control positions come from a tab-separated file, and
 * waitForPlacedWindow compares them with the X server's view before a test clicks.
 */
#include "tests/desktop/Desktop.h"

#include <X11/Xatom.h>
#include <X11/Xlib.h>
#include <X11/Xutil.h>
#include <X11/extensions/XTest.h>
#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <sstream>
#include <thread>

namespace desktop_test {

namespace {

Display* dpy(void* connection) { return static_cast<Display*>(connection); }

// A file that cannot be opened reads as empty text, which lets callers poll a control list that
// does not exist yet.
std::string readWhole(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

// The first executable match in PATH order wins. The full path is needed because spawn uses execv,
// which does no search of its own.
std::string onPath(const std::string& name) {
    const char* path = std::getenv("PATH");
    std::stringstream dirs(path != nullptr ? path : "/usr/bin:/bin");
    std::string dir;
    while (std::getline(dirs, dir, ':')) {
        std::string candidate = dir + "/" + name;
        if (::access(candidate.c_str(), X_OK) == 0) return candidate;
    }
    return {};
}

// Starts a program; the child keeps `keepFd` open (and every other descriptor closes on exec
// as the test opened it).
int spawn(const std::vector<std::string>& argv, const std::vector<std::string>& environment,
          const std::string& out, const std::string& err, int keepFd = -1) {
    pid_t pid = ::fork();
    // The parent leaves here with the child's id, or with -1 when the fork failed; the rest runs
    // in the child.
    if (pid != 0) return pid;
    for (const std::string& setting : environment) {
        // Splits at the first '=' only, so "A=b=c" sets A to "b=c". The settings add to or replace
        // what the child inherits from the test.
        std::string::size_type eq = setting.find('=');
        ::setenv(setting.substr(0, eq).c_str(), setting.substr(eq + 1).c_str(), 1);
    }
    int o = ::open(out.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
    int e = ::open(err.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
    if (o >= 0) ::dup2(o, 1);
    if (e >= 0) ::dup2(e, 2);
    // Close-on-exec is cleared in the child's copy alone; the test's own descriptor keeps the
    // flag, so later children do not inherit it.
    if (keepFd >= 0) ::fcntl(keepFd, F_SETFD, 0);
    std::vector<char*> args;
    for (const std::string& a : argv) args.push_back(const_cast<char*>(a.c_str()));
    // execv needs the closing null and returns only on failure. The child then leaves with 127
    // through _exit, so the test's exit handlers and stdio buffers are not run a second time.
    args.push_back(nullptr);
    ::execv(args[0], args.data());
    ::_exit(127);
}

// Ends a child by its id: a terminate signal, a moment, then a kill.
void endChild(int pid) {
    // -1 stands for a child that is not there; passed on to kill, -1 or 0 would signal many
    // processes instead of one.
    if (pid <= 0) return;
    ::kill(pid, SIGTERM);
    // About 2 seconds in all (100 times 20 ms). The waitpid that succeeds also reaps the child, so
    // no zombie stays behind.
    for (int i = 0; i < 100; ++i) {
        if (::waitpid(pid, nullptr, WNOHANG) == pid) return;
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
    }
    ::kill(pid, SIGKILL);
    ::waitpid(pid, nullptr, 0);
}

std::vector<unsigned long> windowList(Display* d, Window w, const char* property) {
    std::vector<unsigned long> result;
    Atom type;
    int format;
    unsigned long count, after;
    unsigned char* data = nullptr;
    // Any property type is accepted, so this serves windows, atoms and plain numbers alike. A
    // missing property also reports Success but brings no items, and the result stays empty.
    if (XGetWindowProperty(d, w, XInternAtom(d, property, False), 0, 4096, False, AnyPropertyType,
                           &type, &format, &count, &after, &data) == Success &&
        data != nullptr) {
        // Xlib returns 32-bit items as an array of long, which is 8 bytes each on 64-bit Linux;
        // reading them as 32-bit integers would give wrong values there.
        if (format == 32) {
            auto* values = reinterpret_cast<unsigned long*>(data);
            result.assign(values, values + count);
        }
        XFree(data);
    }
    return result;
}

std::vector<std::string> atomNames(Display* d, Window w, const char* property) {
    std::vector<std::string> names;
    for (unsigned long atom : windowList(d, w, property)) {
        if (char* name = XGetAtomName(d, atom)) {
            names.emplace_back(name);
            XFree(name);
        }
    }
    return names;
}

std::string titleOf(Display* d, Window w) {
    Atom type;
    int format;
    unsigned long count, after;
    unsigned char* data = nullptr;
    std::string title;
    // The length is in 32-bit units, so up to 4096 bytes of title are read. A title stored under a
    // type other than UTF8_STRING comes back with no items and counts as empty.
    if (XGetWindowProperty(d, w, XInternAtom(d, "_NET_WM_NAME", False), 0, 1024, False,
                           XInternAtom(d, "UTF8_STRING", False), &type, &format, &count, &after,
                           &data) == Success &&
        data != nullptr) {
        title.assign(reinterpret_cast<char*>(data), count);
        XFree(data);
    }
    return title;
}

// Xlib's default handler ends the process on a protocol error. A window can vanish between being
// listed and being queried, and with this handler that is just a failed call.
int ignoreErrors(Display*, XErrorEvent*) { return 0; }

}  // namespace

bool ShownWindow::has(const std::vector<std::string>& list, const std::string& name) const {
    return std::find(list.begin(), list.end(), name) != list.end();
}

// The test's pid and a random number keep the files of several programs in one folder apart. _err
// is built from _out, so _out has to stay declared before it.
Program::Program(const std::vector<std::string>& argv, const std::vector<std::string>& environment,
                 const std::string& folder)
    : _out(folder + "/out-" + std::to_string(::getpid()) + "-" + std::to_string(std::rand())),
      _err(_out + ".err") {
    _pid = spawn(argv, environment, _out, _err);
}

Program::~Program() {
    // A status of 0 or more means the child is already reaped, and its id may by now belong to
    // another process.
    if (_status < 0) endChild(_pid);
    std::remove(_out.c_str());
    std::remove(_err.c_str());
}

int Program::wait(std::chrono::milliseconds timeout) {
    // A child can be reaped only once, so the status is kept for later calls.
    if (_status >= 0) return _status;
    auto end = std::chrono::steady_clock::now() + timeout;
    // The check comes before the clock, so a timeout of 0 still looks once; running() depends on
    // that.
    do {
        int status = 0;
        if (::waitpid(_pid, &status, WNOHANG) == _pid) {
            // An exit with 3 gives 3, and an end by SIGKILL (9) gives 137.
            _status = WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
            return _status;
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    } while (std::chrono::steady_clock::now() < end);
    return -1;
}

// May reap the child as a side effect; wait() still returns the stored status afterwards.
bool Program::running() { return wait(std::chrono::milliseconds(0)) < 0; }

void Program::signal(int number) {
    if (_status < 0) ::kill(_pid, number);
}

std::string Program::out() const { return readWhole(_out); }
std::string Program::err() const { return readWhole(_err); }

Desktop::Desktop(int width, int height) : _width(width), _height(height) {
    std::string xvfb = onPath("Xvfb");
    std::string openbox = onPath("openbox");
    if (xvfb.empty() || openbox.empty()) {
        _problem = std::string(xvfb.empty() ? "Xvfb" : "openbox") +
                   " is not installed (scripts/deps installs it)";
        return;
    }
    int fds[2];
    // Both ends close on exec, and spawn reopens only the write end for Xvfb. The read end stays
    // with the test.
    if (::pipe2(fds, O_CLOEXEC) != 0) {
        _problem = "no pipe for -displayfd";
        return;
    }
    std::string geometry = std::to_string(width) + "x" + std::to_string(height) + "x24";
    _xvfb = spawn({xvfb, "-displayfd", std::to_string(fds[1]), "-screen", "0", geometry,
                   "-nolisten", "tcp", "-noreset"},
                  {}, "/dev/null", "/dev/null", fds[1]);
    ::close(fds[1]);
    // The test's own write end is closed by now, so if Xvfb dies the read meets end of file and
    // the loop stops at once instead of running out its 10 seconds.
    std::string number;
    pollfd p{fds[0], POLLIN, 0};
    auto end = std::chrono::steady_clock::now() + std::chrono::seconds(10);
    while (std::chrono::steady_clock::now() < end) {
        if (::poll(&p, 1, 100) > 0) {
            char c;
            // Taken byte by byte up to the newline: "99\n" leaves "99", which makes the display
            // ":99".
            ssize_t n = ::read(fds[0], &c, 1);
            if (n <= 0 || c == '\n') break;
            number += c;
        }
    }
    ::close(fds[0]);
    if (number.empty()) {
        _problem = "Xvfb did not tell its display";
        stop();
        return;
    }
    _display = ":" + number;
    _connection = XOpenDisplay(_display.c_str());
    if (_connection == nullptr) {
        _problem = "cannot open the display " + _display;
        stop();
        return;
    }
    XSetErrorHandler(ignoreErrors);
    int event, error, major, minor;
    if (!XTestQueryExtension(dpy(_connection), &event, &error, &major, &minor)) {
        _problem = "the X server has no XTest";
        stop();
        return;
    }
    _windowManager =
        spawn({openbox, "--sm-disable"}, {"DISPLAY=" + _display}, "/dev/null", "/dev/null");
    Display* d = dpy(_connection);
    // A window manager sets this property on the root once it has taken over. windows() builds on
    // properties it maintains, so no test should start before that.
    bool managed = waitUntil(
        [&] { return !windowList(d, DefaultRootWindow(d), "_NET_SUPPORTING_WM_CHECK").empty(); });
    if (!managed) {
        _problem = "openbox did not start on " + _display;
        stop();
    }
}

Desktop::~Desktop() { stop(); }

// The connection closes while the server still runs, because Xlib ends the process when it loses
// its server. The fields are reset so that the destructor does nothing more after a failed start.
void Desktop::stop() {
    if (_connection != nullptr) XCloseDisplay(dpy(_connection));
    _connection = nullptr;
    endChild(_windowManager);
    endChild(_xvfb);
    _windowManager = _xvfb = -1;
}

std::vector<ShownWindow> Desktop::windows() {
    std::vector<ShownWindow> shown;
    if (_connection == nullptr) return shown;
    Display* d = dpy(_connection);
    Window root = DefaultRootWindow(d);
    for (unsigned long id : windowList(d, root, "_NET_CLIENT_LIST_STACKING")) {
        XWindowAttributes a;
        // Leaves out windows that have gone since the list was read and those not viewable, such
        // as minimised ones.
        if (!XGetWindowAttributes(d, id, &a) || a.map_state != IsViewable) continue;
        ShownWindow w;
        w.id = id;
        w.title = titleOf(d, id);
        Window child;
        // The attributes give a position relative to the parent, which can be the window manager's
        // frame. Translating the client's own origin to the root gives screen pixels.
        XTranslateCoordinates(d, id, root, 0, 0, &w.x, &w.y, &child);
        w.width = a.width;
        w.height = a.height;
        // The values come in the order left, right, top, bottom. Without exactly four of them the
        // frame stays 0 and the outer edges equal the client area.
        std::vector<unsigned long> extents = windowList(d, id, "_NET_FRAME_EXTENTS");
        if (extents.size() == 4) {
            w.frameLeft = static_cast<int>(extents[0]);
            w.frameRight = static_cast<int>(extents[1]);
            w.frameTop = static_cast<int>(extents[2]);
            w.frameBottom = static_cast<int>(extents[3]);
        }
        Window owner = 0;
        if (XGetTransientForHint(d, id, &owner)) w.transientFor = owner;
        w.types = atomNames(d, id, "_NET_WM_WINDOW_TYPE");
        w.states = atomNames(d, id, "_NET_WM_STATE");
        shown.push_back(std::move(w));
    }
    return shown;
}

// The result is a snapshot that does not follow later moves; ask again by id for the current
// place.
std::optional<ShownWindow> Desktop::window(unsigned long id) {
    for (ShownWindow& w : windows()) {
        if (w.id == id) return w;
    }
    return std::nullopt;
}

// If several windows share the title, the lowest in the stacking order is returned.
std::optional<ShownWindow> Desktop::windowTitled(const std::string& title) {
    for (ShownWindow& w : windows()) {
        if (w.title == title) return w;
    }
    return std::nullopt;
}

void Desktop::moveTo(int x, int y) {
    if (_connection == nullptr) return;
    // XTest takes the last argument as a delay in milliseconds; CurrentTime is 0, so the event
    // goes out at once.
    XTestFakeMotionEvent(dpy(_connection), 0, x, y, CurrentTime);
    XSync(dpy(_connection), False);
}

void Desktop::click(int x, int y, int button) {
    if (_connection == nullptr) return;
    Display* d = dpy(_connection);
    moveTo(x, y);
    // Leaves the program time to take in the pointer's arrival before the press.
    std::this_thread::sleep_for(std::chrono::milliseconds(30));
    XTestFakeButtonEvent(d, static_cast<unsigned>(button), True, CurrentTime);
    XSync(d, False);
    std::this_thread::sleep_for(std::chrono::milliseconds(20));
    XTestFakeButtonEvent(d, static_cast<unsigned>(button), False, CurrentTime);
    XSync(d, False);
}

void Desktop::doubleClick(int x, int y) {
    click(x, y);
    // From press to press about 110 ms pass (20 + 60 + 30), which has to stay below the toolkit's
    // double-click interval.
    std::this_thread::sleep_for(std::chrono::milliseconds(60));
    click(x, y);
}

void Desktop::resize(unsigned long window, int width, int height) {
    if (_connection == nullptr) return;
    XResizeWindow(dpy(_connection), window, static_cast<unsigned>(width),
                  static_cast<unsigned>(height));
    // The sync covers only the request. The window manager decides on the size and applies it in
    // its own time, so poll window() for the result.
    XSync(dpy(_connection), False);
}

void Desktop::key(const std::string& name) {
    if (_connection == nullptr) return;
    Display* d = dpy(_connection);
    KeyCode code = XKeysymToKeycode(d, XStringToKeysym(name.c_str()));
    XTestFakeKeyEvent(d, code, True, CurrentTime);
    XSync(d, False);
    std::this_thread::sleep_for(std::chrono::milliseconds(20));
    XTestFakeKeyEvent(d, code, False, CurrentTime);
    XSync(d, False);
}

bool Desktop::picture(const std::string& path) {
    if (_connection == nullptr) return false;
    Display* d = dpy(_connection);
    XImage* image = XGetImage(d, DefaultRootWindow(d), 0, 0, static_cast<unsigned>(_width),
                              static_cast<unsigned>(_height), AllPlanes, ZPixmap);
    if (image == nullptr) return false;
    std::vector<unsigned> pixels(static_cast<std::size_t>(_width) * _height);
    for (int y = 0; y < _height; ++y) {
        for (int x = 0; x < _width; ++x) {
            // Stored row by row: in a 1366 pixel wide screen, x = 2, y = 1 lands at index 1368.
            // The mask drops bits above the 24 of the colour.
            pixels[static_cast<std::size_t>(y) * _width + x] =
                static_cast<unsigned>(XGetPixel(image, x, y)) & 0xffffffu;
        }
    }
    XDestroyImage(image);
    return writePng(path, _width, _height, pixels);
}

bool waitUntil(const std::function<bool()>& ready, std::chrono::milliseconds timeout) {
    auto end = std::chrono::steady_clock::now() + timeout;
    while (true) {
        // Tried before the deadline is checked, so `ready` runs at least once and once more after
        // the last sleep.
        if (ready()) return true;
        if (std::chrono::steady_clock::now() >= end) return false;
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
    }
}

std::vector<Control> readControls(const std::string& path) {
    std::vector<Control> controls;
    std::istringstream lines(readWhole(path));
    std::string line;
    while (std::getline(lines, line)) {
        std::vector<std::string> f;
        std::stringstream fields(line);
        std::string field;
        while (std::getline(fields, field, '\t')) f.push_back(field);
        // A line without exactly eight fields, such as one cut short while being written, is
        // skipped; a later read can pick it up.
        if (f.size() != 8) continue;
        Control c;
        c.window = std::stoul(f[0]);
        c.kind = f[1];
        c.name = f[2];
        c.x = std::stoi(f[3]);
        c.y = std::stoi(f[4]);
        c.width = std::stoi(f[5]);
        c.height = std::stoi(f[6]);
        c.state = f[7];
        controls.push_back(std::move(c));
    }
    return controls;
}

std::optional<ShownWindow> waitForPlacedWindow(Desktop& desktop, const std::string& list,
                                               const std::string& title, bool sameHeight) {
    std::optional<ShownWindow> found;
    const bool placed = waitUntil([&] {
        // Looked up again at every try, so the list is compared with where the window is now.
        found = desktop.windowTitled(title);
        if (!found) return false;
        for (const Control& c : readControls(list)) {
            // The first entry for this window decides the try: a list x of 101 against 100 on
            // screen passes, 103 does not, and the next try reads both sides anew.
            if (c.window == found->id && c.kind == "window")
                return std::abs(c.x - found->x) <= 2 && std::abs(c.y - found->y) <= 2 &&
                       (!sameHeight || std::abs(c.height - found->height) <= 2);
        }
        return false;
    });
    // After a timeout `found` may still hold a window that never matched its list, so `placed`
    // decides.
    return placed ? found : std::nullopt;
}

}  // namespace desktop_test
