/*
 * Plays script lines one after another against the print panel and the dialogs it opens. A line
 * that opens a modal dialog does not return at once: runModalSession plays the following lines
 * from inside it until the dialog stops. The loops and playNextLine share _next, so they carry on
 * from each other's place. The top of _dialogs decides where names are looked up, and the first
 * failure is kept in _failure so that it can be thrown again if a caller drops it.
 */
#include "sessions/PanelSession.h"

#include "host/PrintPanel.h"
#include "kit/appkit/NSApplication.h"
#include "kit/appkit/NSTabView.h"
#include "kit/appkit/NSTabViewItem.h"
#include "kit/appkit/NSWindow.h"
#include "kit/foundation/Exception.h"
#include "sessions/CommandTable.h"
#include "sessions/ViewFinding.h"

namespace host {

// Installs the session as modal driver and remembers the one before. The lines are not changed
// after this, which keeps _current, a pointer into them, valid.
PanelSession::PanelSession(PrintPanel& panel, std::vector<ScriptLine> lines, std::ostream& report)
    : _panel(panel), _lines(std::move(lines)), _report(report) {
    kit::NSApplication& app = kit::NSApplication::sharedApplication();
    _previousDriver = app.modalDriver();
    app.setModalDriver(this);
}

PanelSession::~PanelSession() {
    kit::NSApplication& app = kit::NSApplication::sharedApplication();
    // Gives the place back only while it is still ours, so a driver installed later is left alone.
    if (app.modalDriver() == this) {
        app.setModalDriver(_previousDriver);
    }
}

ScriptError PanelSession::failure(const std::string& message) const {
    ScriptError error(_current != nullptr ? _current->number : 0, message);
    // Only the first failure is kept, since later ones may merely follow from it. Before a line
    // has played the number is 0, and the message then carries no line prefix.
    if (!_failure) {
        _failure = error;
    }
    return error;
}

void PanelSession::run() {
    while (_next < _lines.size()) {
        // The index moves on before the line plays, because that line may play others. If the
        // first of three lines opens a dialog and the third closes it, run resumes with _next at 3
        // and stops.
        play(_lines[_next++]);
    }
    finish();
}

void PanelSession::playNextLine() {
    // A failure that was caught on its way out stops the script here, before another line can act.
    if (_failure) throw *_failure;
    if (_next < _lines.size()) play(_lines[_next++]);
}

void PanelSession::finish() {
    if (kit::NSWindow* window = dialog()) {
        // Puts the blame on the last line, so the message has a line number.
        if (!_lines.empty()) _current = &_lines.back();
        fail("the script ended while " + windowName(*window) + " is open");
    }
    if (_failure) {
        // Something between a dialog and this session swallowed the failure.
        throw *_failure;
    }
}

void PanelSession::modalSessionDidStop(kit::NSModalSession& session) {
    if (_waiting != nullptr) _waiting->modalSessionDidStop(session);
}

void PanelSession::runModalSession(kit::NSModalSession& session) {
    if (_failure) {
        throw *_failure;
    }
    kit::NSWindow* window = session.window();
    // Removes the window however the function is left, also when a line throws, so that dialog()
    // falls back to the outer dialog or the panel.
    struct Pop {
        std::vector<kit::NSWindow*>& dialogs;
        ~Pop() { dialogs.pop_back(); }
    } pop{_dialogs};
    _dialogs.push_back(window);
    if (window != nullptr && isAlert(*window)) {
        _report << "alert opened: " << quoted(fieldText(*window, "title"));
        std::string message = fieldText(*window, "message");
        if (!message.empty()) {
            _report << " " << quoted(message);
        }
        _report << "\n";
    } else {
        _report << "dialog opened: " << (window ? windowName(*window) : "(no window)") << "\n";
    }
    // Should the waiting driver return before the session has stopped, the loop below plays the
    // remaining lines.
    if (_waiting != nullptr) {
        // The window's loop runs until the session stops; the lines are played from it.
        _waiting->runModalSession(session);
    }
    while (!session.isStopped()) {
        if (_next >= _lines.size()) {
            if (!_lines.empty()) {
                _current = &_lines.back();
            }
            fail("the script ended while " + (window ? windowName(*window) : "a dialog") +
                 " is open");
        }
        play(_lines[_next++]);
    }
    _report << (window != nullptr && isAlert(*window) ? "alert closed" : "dialog closed");
    if (window != nullptr) {
        _report << ": " << windowName(*window);
    }
    // A session that stopped without a code is reported as 0.
    _report << " (" << session.code().value_or(0) << ")\n";
}

kit::NSWindow* PanelSession::dialog() const { return _dialogs.empty() ? nullptr : _dialogs.back(); }

kit::NSView* PanelSession::contextView() const {
    if (kit::NSWindow* d = dialog()) {
        return d->contentView();
    }
    return _panel.shownPane();
}

kit::NSView* PanelSession::shownPane() const { return _panel.shownPane(); }

std::string PanelSession::contextName() const {
    if (kit::NSWindow* d = dialog()) {
        return "the dialog " + windowName(*d);
    }
    for (const HostPane& pane : _panel.hostPanes()) {
        if (pane.view.get() == _panel.shownPane()) {
            return "the pane " + quoted(pane.name);
        }
    }
    return "the pane " + quoted(_panel.paneName());
}

void PanelSession::requirePanel(const char* command) const {
    if (kit::NSWindow* d = dialog()) {
        fail(std::string("\"") + command + "\" is for the print panel, and " + windowName(*d) +
             " is open");
    }
}

kit::NSView* PanelSession::findShown(const std::string& reference) const {
    kit::NSView* root = contextView();
    if (root == nullptr) {
        return nullptr;
    }
    std::vector<kit::NSView*> views;
    shownViews(root, views);
    return byReference(views, reference);
}

// Climbs from the view to its topmost ancestor and notes each tab page on the way. Pages go in at
// the front, outermost first: a view on page "B" inside page "A" of pane "P" gives the pane "P",
// page "A" > "B". The view must not be null.
std::string PanelSession::whereIs(const kit::NSView* view) const {
    std::vector<std::string> pages;
    const kit::NSView* v = view;
    bool hidden = false;
    while (v->superview() != nullptr) {
        hidden = hidden || v->isHidden();
        if (auto* tabs = dynamic_cast<const kit::NSTabView*>(v->superview())) {
            for (kit::NSTabViewItem* item : tabs->tabViewItems()) {
                if (item->view() == v) {
                    pages.insert(pages.begin(), quoted(item->label()));
                }
            }
        }
        v = v->superview();
    }
    // The loop ends before it tests the topmost view, which may itself be hidden.
    hidden = hidden || v->isHidden();
    std::string where;
    for (const HostPane& pane : _panel.hostPanes()) {
        if (pane.view.get() == v) {
            where = "the pane " + quoted(pane.name);
        }
    }
    if (v == _panel.paneView()) {
        where = "the pane " + quoted(_panel.paneName());
    }
    if (where.empty()) {
        where = "another window";
    }
    for (std::size_t i = 0; i < pages.size(); ++i) {
        where += (i == 0 ? ", page " : " > ") + pages[i];
    }
    return where + (hidden ? " (hidden)" : "");
}

kit::NSView* PanelSession::findControl(const std::string& reference) const {
    if (kit::NSView* shown = findShown(reference)) {
        return shown;
    }
    // Not in sight: say where it is, if anywhere, so the script can go there first.
    std::vector<kit::NSView*> roots;
    // An open dialog is the only place searched; panes behind it are out of the user's reach.
    if (kit::NSWindow* d = dialog()) {
        roots.push_back(d->contentView());
    } else {
        roots.push_back(_panel.paneView());
        for (const HostPane& pane : _panel.hostPanes()) {
            roots.push_back(pane.view.get());
        }
    }
    for (kit::NSView* root : roots) {
        if (root == nullptr) {
            continue;
        }
        std::vector<kit::NSView*> views;
        allViews(root, views);
        if (kit::NSView* somewhere = byReference(views, reference)) {
            fail(quoted(reference) + " is not shown in " + contextName() + "; it is on " +
                 whereIs(somewhere));
        }
    }
    // There is no return after this: a caller gets a view that is shown, or the failure leaves the
    // function.
    fail("no control " + quoted(reference) + " in " + contextName());
}

void PanelSession::play(const ScriptLine& line) {
    _current = &line;
    _report << "> " << line.text << "\n";
    const ScriptCommand* command = findScriptCommand(line.command);
    if (command == nullptr) {
        // parseScript lets no such line through; a line made in code may still hold one.
        fail("unknown command " + quoted(line.command));
    }
    try {
        command->play(*this, line);
    } catch (const kit::Exception& e) {
        // Lines played in a nested dialog have moved _current on, so it is set back to blame the
        // line that raised the exception. A ScriptError passes through with its own line number.
        _current = &line;
        fail(e.name() + ": " + e.reason());
    }
}

}  // namespace host
