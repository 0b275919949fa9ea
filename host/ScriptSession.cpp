/*
 * Plays a text script against a print panel as a person would use it, reporting each step.
 * parseScript checks the whole script first; run then plays line after line, each handler finding
 * its control among the shown views and acting through it. The session is also the application's
 * modal driver: when a command opens a dialog, runModalSession takes the next lines from the same
 * position until the dialog stops. While a dialog is open, control names are looked up in the
 * innermost one only. Failures go through fail, which keeps the first one and throws.
 */
#include "host/ScriptSession.h"

#include <algorithm>
#include <map>

#include "host/PPSPUIControl.h"
#include "host/PanelPrinter.h"
#include "host/PrintPanel.h"
#include "host/SliderControl.h"
#include "kit/appkit/NSAlertPanel.h"
#include "kit/appkit/NSApplication.h"
#include "kit/appkit/NSButton.h"
#include "kit/appkit/NSComboBox.h"
#include "kit/appkit/NSPopUpButton.h"
#include "kit/appkit/NSStepper.h"
#include "kit/appkit/NSTabView.h"
#include "kit/appkit/NSTabViewItem.h"
#include "kit/appkit/NSTableColumn.h"
#include "kit/appkit/NSTableView.h"
#include "kit/appkit/NSTableViewDataSource.h"
#include "kit/appkit/NSTextField.h"
#include "kit/appkit/NSWindow.h"
#include "kit/foundation/Exception.h"
#include "kit/foundation/NSString.h"

namespace host {

using ComNORVESTAX4MORAV1ProductionPress_Plugin::PPSPUIControl;

namespace {

// The least and the most words a command takes after its name, and the usage text shown when the
// count is wrong.
struct Arity {
    std::size_t least;
    std::size_t most;
    const char* usage;
};

// parseScript checks each line against this table, so the handlers may use their required args
// without testing the count. A new command needs an entry here and a branch in play, which does
// nothing for a name it does not know.
const std::map<std::string, Arity>& commands() {
    static const std::map<std::string, Arity> table = {
        {"pane", {1, 1, "pane NAME"}},
        {"tab", {1, 1, "tab TITLE"}},
        {"set", {2, 2, "set KEYWORD VALUE"}},
        {"pick", {2, 2, "pick CONTROL ITEM"}},
        {"click", {1, 1, "click CONTROL"}},
        {"press", {1, 1, "press CONTROL"}},
        {"type", {2, 2, "type CONTROL TEXT"}},
        {"step", {2, 2, "step CONTROL up|down"}},
        {"select", {1, 2, "select [TABLE] ROW|TEXT"}},
        {"alert", {0, 1, "alert [BUTTON]"}},
        {"ok", {0, 0, "ok"}},
        {"cancel", {0, 0, "cancel"}},
        {"show", {0, 0, "show"}},
        {"expect", {1, 2, "expect KEYWORD [VALUE]"}},
        {"dialog", {1, 1, "dialog TITLE"}},
    };
    return table;
}

std::string quoted(const std::string& s) { return "\"" + s + "\""; }

// Words split at white space; "..." keeps spaces, with \" and \\ inside.
std::vector<std::string> words(const std::string& text, int number) {
    // For example, set "A B" x gives the three words set, A B and x. The line number is needed
    // only for the errors.
    std::vector<std::string> out;
    std::size_t i = 0;
    while (i < text.size()) {
        char c = text[i];
        if (c == ' ' || c == '\t' || c == '\r') {
            ++i;
            continue;
        }
        std::string word;
        if (c == '"') {
            ++i;
            bool closed = false;
            while (i < text.size()) {
                char d = text[i++];
                // A backslash is dropped only before a quote or another backslash. Before any
                // other character it stays, so "a\b" keeps all three characters.
                if (d == '\\' && i < text.size() && (text[i] == '"' || text[i] == '\\')) {
                    word += text[i++];
                } else if (d == '"') {
                    closed = true;
                    break;
                } else {
                    word += d;
                }
            }
            if (!closed) {
                throw ScriptError(number, "a quoted text is not closed");
            }
            // Refuses "a"b, which could otherwise be read as one word or as two.
            if (i < text.size() && text[i] != ' ' && text[i] != '\t' && text[i] != '\r') {
                throw ScriptError(number, "a quoted text must end its word");
            }
        } else {
            while (i < text.size() && text[i] != ' ' && text[i] != '\t' && text[i] != '\r') {
                // Outside quotes a backslash has no special meaning, but a quote is refused, so
                // a"b never becomes a word by accident.
                if (text[i] == '"') {
                    throw ScriptError(number, "a quote inside a word; quote the whole word");
                }
                word += text[i++];
            }
        }
        // Reached for "" as well, so an empty quoted text counts as a word. That is how a script
        // can set or type an empty value.
        out.push_back(std::move(word));
    }
    return out;
}

// At most nine digits, so the number is at most 999999999 and fits a 32-bit integer. There is no
// sign, and 0 passes, so callers check the range themselves.
bool isRowNumber(const std::string& s) {
    return !s.empty() && s.size() < 10 &&
           std::all_of(s.begin(), s.end(), [](char c) { return c >= '0' && c <= '9'; });
}

// The views a person can see under a view, in order: hidden views and their contents are
// left out, and a tab view shows only its selected page.
void shownViews(kit::NSView* view, std::vector<kit::NSView*>& out) {
    if (view == nullptr) {
        return;
    }
    // Only the views below are tested; whether the starting view itself is hidden does not matter.
    // A view comes before its contents, which gives the order in which the first match is chosen.
    for (kit::NSView* subview : view->subviews()) {
        if (subview->isHidden()) {
            continue;
        }
        out.push_back(subview);
        shownViews(subview, out);
    }
}

// Every view under a view, every page of a tab view included.
void allViews(kit::NSView* view, std::vector<kit::NSView*>& out) {
    std::vector<kit::NSView*> below;
    if (auto* tabs = dynamic_cast<kit::NSTabView*>(view)) {
        // The pages are taken from the items, so the views of pages that are not selected are
        // reached too.
        for (kit::NSTabViewItem* item : tabs->tabViewItems()) {
            if (item->view() != nullptr) {
                below.push_back(item->view());
            }
        }
    } else {
        below = view->subviews();
    }
    for (kit::NSView* subview : below) {
        out.push_back(subview);
        allViews(subview, out);
    }
}

// Handles the two exact forms, "#N" for a view's tag and "@name" for its identifier. Any other
// reference gives false.
bool matches(kit::NSView* view, const std::string& reference) {
    if (reference.size() > 1 && reference[0] == '#') {
        // Skips a minus sign for the digit check only, since tags may be negative: for "#-12" the
        // digits are "12" and the tag compared is -12. "#-" leaves no digits and matches nothing.
        std::string digits = reference.substr(reference[1] == '-' ? 2 : 1);
        return isRowNumber(digits) &&
               view->tag() == static_cast<kit::NSInteger>(kit::longLongValue(reference.substr(1)));
    }
    if (reference.size() > 1 && reference[0] == '@') {
        return view->identifier() == reference.substr(1);
    }
    return false;
}

kit::NSView* byReference(const std::vector<kit::NSView*>& views, const std::string& reference) {
    // An empty name would match every view without a title or identifier.
    if (reference.empty()) {
        return nullptr;
    }
    // A reference of one of these forms never falls back to names, so "#5" does not find a button
    // titled "#5". A single "#" or "@" is still looked up as a name.
    if (reference.size() > 1 && (reference[0] == '#' || reference[0] == '@')) {
        for (kit::NSView* v : views) {
            if (matches(v, reference)) {
                return v;
            }
        }
        return nullptr;
    }
    // A name: a print-option control's keyword or the title shown beside it, else a button's
    // title, else an identifier.
    for (kit::NSView* v : views) {
        auto* control = dynamic_cast<PPSPUIControl*>(v);
        if (control != nullptr && control->mainKeyword() == reference) {
            return v;
        }
    }
    for (kit::NSView* v : views) {
        auto* control = dynamic_cast<PPSPUIControl*>(v);
        if (control != nullptr && control->shownTitle() == reference) {
            return v;
        }
    }
    for (kit::NSView* v : views) {
        auto* button = dynamic_cast<kit::NSButton*>(v);
        // A pop-up button also passes the cast to NSButton, so it is ruled out here; it can still
        // be found by its identifier in the last pass.
        if (button != nullptr && dynamic_cast<kit::NSPopUpButton*>(v) == nullptr &&
            button->title() == reference) {
            return v;
        }
    }
    for (kit::NSView* v : views) {
        if (v->identifier() == reference) {
            return v;
        }
    }
    return nullptr;
}

// The titles in quotes with commas between, or the word none, so an error text never ends in an
// empty list.
std::string titleList(const std::vector<std::string>& titles) {
    std::string out;
    for (const std::string& t : titles) {
        out += (out.empty() ? "" : ", ") + quoted(t);
    }
    return out.empty() ? "none" : out;
}

// The title in quotes, followed by the identifier in brackets when there is one, so a message
// shows both names doDialog accepts.
std::string windowName(const kit::NSWindow& window) {
    std::string out = quoted(window.title());
    if (!window.identifier().empty()) {
        out += " [" + window.identifier() + "]";
    }
    return out;
}

// Gives an empty text when the window has no content, no such view or a view that is not a text
// field. Callers therefore cannot tell a missing field from an empty one.
std::string fieldText(kit::NSWindow& window, const char* identifier) {
    if (window.contentView() == nullptr) {
        return {};
    }
    kit::NSView* view = window.contentView()->viewWithIdentifier(identifier);
    auto* field = dynamic_cast<kit::NSTextField*>(view);
    return field != nullptr ? field->stringValue() : std::string();
}

bool isAlert(const kit::NSWindow& window) {
    return window.identifier() == kit::NSAlertPanelIdentifier;
}

}  // namespace

// A line of 0 or less means that no script line is to blame, and the text then gets no "line N"
// prefix. The bare message is kept beside the prefixed one.
ScriptError::ScriptError(int line, const std::string& message)
    : std::runtime_error(line > 0 ? "line " + std::to_string(line) + ": " + message : message),
      _line(line),
      _message(message) {}

// Throws at the first bad line, so a script with a wrong command or word count is refused before
// any of it is played.
std::vector<ScriptLine> parseScript(const std::string& text) {
    std::vector<ScriptLine> lines;
    int number = 0;
    std::size_t start = 0;
    // The <= lets a final newline give one more empty line, which is skipped: for "a\n" start is 0
    // and then 2, the size. An empty text gives no lines.
    while (start <= text.size()) {
        std::size_t end = text.find('\n', start);
        if (end == std::string::npos) {
            end = text.size();
        }
        std::string raw = text.substr(start, end - start);
        // Counts blank lines and comments too, so the numbers in errors match the script text.
        ++number;
        start = end + 1;
        std::string trimmed = kit::stringByTrimmingWhitespace(raw);
        // Tested after trimming, so an indented comment counts as one. A # later in a line is an
        // ordinary character, which references such as "#2" need.
        if (trimmed.empty() || trimmed[0] == '#') {
            if (end == text.size()) {
                break;
            }
            continue;
        }
        ScriptLine line;
        line.number = number;
        line.text = trimmed;
        std::vector<std::string> w = words(trimmed, number);
        if (w.empty()) {
            continue;
        }
        line.command = w[0];
        line.args.assign(w.begin() + 1, w.end());
        auto it = commands().find(line.command);
        if (it == commands().end()) {
            std::string known;
            for (const auto& [name, arity] : commands()) {
                known += (known.empty() ? "" : ", ") + name;
            }
            throw ScriptError(
                number, "unknown command " + quoted(line.command) + " (commands: " + known + ")");
        }
        const Arity& arity = it->second;
        if (line.args.size() < arity.least || line.args.size() > arity.most) {
            throw ScriptError(number, "wrong number of words; write: " + std::string(arity.usage));
        }
        // Checked here so that doStep can take anything but "up" as down.
        if (line.command == "step" && line.args[1] != "up" && line.args[1] != "down") {
            throw ScriptError(number, "a stepper goes up or down, not " + quoted(line.args[1]));
        }
        lines.push_back(std::move(line));
        if (end == text.size()) {
            break;
        }
    }
    return lines;
}

// Takes over as the modal driver for the life of the session and remembers the one before. The
// script starts on the plug-in's pane, and the session follows the shown pane in a member of its
// own.
ScriptSession::ScriptSession(PrintPanel& panel, std::vector<ScriptLine> lines, std::ostream& report)
    : _panel(panel), _lines(std::move(lines)), _report(report), _shownPane(panel.paneView()) {
    kit::NSApplication& app = kit::NSApplication::sharedApplication();
    _previousDriver = app.modalDriver();
    app.setModalDriver(this);
}

ScriptSession::~ScriptSession() {
    kit::NSApplication& app = kit::NSApplication::sharedApplication();
    // Puts the earlier driver back only if this session is still installed; a driver set later by
    // other code is left in place.
    if (app.modalDriver() == this) {
        app.setModalDriver(_previousDriver);
    }
}

// Always throws, so code after a call may rely on the condition that was tested.
void ScriptSession::fail(const std::string& message) const {
    ScriptError error(_current != nullptr ? _current->number : 0, message);
    // Only the first failure is kept, since later ones may be mere consequences of it. It stays
    // recorded even if code between here and run catches the exception.
    if (!_failure) {
        _failure = error;
    }
    throw error;
}

void ScriptSession::run() {
    while (_next < _lines.size()) {
        // _next moves on before the line is played. If the line opens a dialog, runModalSession
        // must start with the line after it and not with the same one again.
        play(_lines[_next++]);
    }
    if (_failure) {
        // Something between a dialog and this session swallowed the failure.
        throw *_failure;
    }
}

// Called while a command of the script is still being played, when that command opens a modal
// window. It may nest: a line played here can open another dialog, which then has its own call and
// its own entry in _dialogs.
void ScriptSession::runModalSession(kit::NSModalSession& session) {
    // An earlier failure was caught on its way out, so no further line is played and the same
    // failure is thrown again.
    if (_failure) {
        throw *_failure;
    }
    kit::NSWindow* window = session.window();
    struct Pop {
        std::vector<kit::NSWindow*>& dialogs;
        // Takes the dialog off the stack on every way out, also when a played line throws;
        // otherwise dialog() would go on naming a window that is gone.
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
    // Asked again before each line, because a line such as ok may stop the session. The lines left
    // over then go back to whoever was playing before.
    while (!session.isStopped()) {
        // Nothing is left that could close the dialog, so waiting would never end. The failure is
        // put on the last line of the script.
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
    // A session without a code is reported as 0.
    _report << " (" << session.code().value_or(0) << ")\n";
}

// The innermost dialog, or nullptr when the script is on the print panel itself.
kit::NSWindow* ScriptSession::dialog() const {
    return _dialogs.empty() ? nullptr : _dialogs.back();
}

// The view in which names are looked up. With a dialog open it is the dialog's content, which may
// be null, so callers test it before use.
kit::NSView* ScriptSession::contextView() const {
    if (kit::NSWindow* d = dialog()) {
        return d->contentView();
    }
    return _shownPane;
}

// Names the same place as contextView, for error texts. A shown view that is none of the host's
// panes is taken as the plug-in's pane.
std::string ScriptSession::contextName() const {
    if (kit::NSWindow* d = dialog()) {
        return "the dialog " + windowName(*d);
    }
    for (const HostPane& pane : _panel.hostPanes()) {
        if (pane.view.get() == _shownPane) {
            return "the pane " + quoted(pane.name);
        }
    }
    return "the pane " + quoted(_panel.paneName());
}

// Lets a command through only when no dialog is open, and otherwise names the dialog that has to
// be closed first.
void ScriptSession::requirePanel(const char* command) const {
    if (kit::NSWindow* d = dialog()) {
        fail(std::string("\"") + command + "\" is for the print panel, and " + windowName(*d) +
             " is open");
    }
}

// Looks only among the views below the context view, never at that view itself, and gives nullptr
// without failing. findControl adds the error texts.
kit::NSView* ScriptSession::findShown(const std::string& reference) const {
    kit::NSView* root = contextView();
    if (root == nullptr) {
        return nullptr;
    }
    std::vector<kit::NSView*> views;
    shownViews(root, views);
    return byReference(views, reference);
}

// Climbs from the view to its root, noting each tab page on the way and whether any view on the
// path is hidden. The root then tells which pane it is.
std::string ScriptSession::whereIs(const kit::NSView* view) const {
    std::vector<std::string> pages;
    const kit::NSView* v = view;
    bool hidden = false;
    while (v->superview() != nullptr) {
        hidden = hidden || v->isHidden();
        if (auto* tabs = dynamic_cast<const kit::NSTabView*>(v->superview())) {
            for (kit::NSTabViewItem* item : tabs->tabViewItems()) {
                if (item->view() == v) {
                    // Inserted at the front because the climb meets the innermost page first. For
                    // page B inside page A the text ends in: page "A" > "B".
                    pages.insert(pages.begin(), quoted(item->label()));
                }
            }
        }
        v = v->superview();
    }
    // The loop stops at the root without testing it, so its hidden flag is added here.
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

// Never gives nullptr: either the view is shown or fail throws. Callers can therefore use the
// result at once and need to test only its type.
kit::NSView* ScriptSession::findControl(const std::string& reference) const {
    if (kit::NSView* shown = findShown(reference)) {
        return shown;
    }
    // Not in sight: say where it is, if anywhere, so the script can go there first.
    std::vector<kit::NSView*> roots;
    // With a dialog open only its own views are searched, so a control of a pane behind it is
    // reported as not existing there.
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
        // Includes hidden views and pages that are not selected, which findShown left out, so a
        // match here is a control that exists but is out of sight.
        allViews(root, views);
        if (kit::NSView* somewhere = byReference(views, reference)) {
            fail(quoted(reference) + " is not shown in " + contextName() + "; it is on " +
                 whereIs(somewhere));
        }
    }
    fail("no control " + quoted(reference) + " in " + contextName());
}

void ScriptSession::play(const ScriptLine& line) {
    _current = &line;
    // Written before the command runs, so in the report the line stands above whatever it causes,
    // and a failing line is still shown.
    _report << "> " << line.text << "\n";
    try {
        const std::string& c = line.command;
        if (c == "pane") {
            doPane(line);
        } else if (c == "tab") {
            doTab(line);
        } else if (c == "set") {
            doSet(line);
        } else if (c == "pick") {
            // Two words for the same action; both go to doClick.
            doPick(line);
        } else if (c == "click" || c == "press") {
            doClick(line);
        } else if (c == "type") {
            doType(line);
        } else if (c == "step") {
            doStep(line);
        } else if (c == "select") {
            doSelect(line);
        } else if (c == "alert") {
            doAlert(line);
        } else if (c == "ok" || c == "cancel") {
            doCloseDialog(line, c == "ok");
        } else if (c == "show") {
            doShow(line);
        } else if (c == "expect") {
            doExpect(line);
        } else if (c == "dialog") {
            doDialog(line);
        }
    } catch (const kit::Exception& e) {
        // Lines played in a dialog that this line opened have moved _current on. It is put back so
        // that the failure carries the number of this line.
        _current = &line;
        // Turns an exception of the kit into a script failure with a line number. A ScriptError is
        // not caught here and passes through unchanged.
        fail(e.name() + ": " + e.reason());
    }
}

void ScriptSession::doPane(const ScriptLine& line) {
    requirePanel("pane");
    const std::string& name = line.args[0];
    std::vector<std::string> names;
    for (const HostPane& pane : _panel.hostPanes()) {
        names.push_back(pane.name);
        // The host's panes are compared first, so one of them would win over a plug-in pane of the
        // same name.
        if (pane.name == name) {
            _shownPane = pane.view.get();
            return;
        }
    }
    names.push_back(_panel.paneName());
    // "plug-in" names the plug-in's pane whatever its localised name.
    if (name == _panel.paneName() || name == "plug-in") {
        // Noted before _shownPane changes, so that naming the pane already shown does not tell the
        // plug-in of a new showing.
        bool again = _shownPane == _panel.paneView();
        _shownPane = _panel.paneView();
        if (!again && _panel.pane() != nullptr) {
            // The host tells the pane before each showing.
            _panel.pane()->willShow();
        }
        return;
    }
    fail("no pane " + quoted(name) + " (panes: " + titleList(names) + ")");
}

// Looks for the tab first among shown buttons that hold their state and then among the tab views
// that draw their tabs. The titles met on the way are collected for the error text.
void ScriptSession::doTab(const ScriptLine& line) {
    const std::string& title = line.args[0];
    // "@name" names a tab by its identifier, whatever the language of its title.
    std::optional<std::string> identifier;
    if (title.size() > 1 && title[0] == '@') {
        identifier = title.substr(1);
    }
    std::vector<kit::NSView*> views;
    if (contextView() != nullptr) {
        shownViews(contextView(), views);
    }
    std::vector<std::string> tabs;
    for (kit::NSView* v : views) {
        auto* button = dynamic_cast<kit::NSButton*>(v);
        // Buttons that stay pressed serve as tabs where a tab view draws none.
        if (button != nullptr && (button->buttonType() == kit::NSButtonTypePushOnPushOff ||
                                  button->buttonType() == kit::NSButtonTypeToggle ||
                                  button->buttonType() == kit::NSButtonTypeOnOff ||
                                  button->buttonType() == kit::NSButtonTypeRadio)) {
            tabs.push_back(button->title());
            // With "@name" only identifiers are compared and otherwise only titles, so a title
            // never matches by way of an identifier.
            if (identifier ? button->identifier() == *identifier : button->title() == title) {
                if (!button->performClick()) {
                    fail("the tab " + quoted(title) + " is disabled");
                }
                return;
            }
        }
    }
    for (kit::NSView* v : views) {
        if (auto* tabView = dynamic_cast<kit::NSTabView*>(v)) {
            // Selecting a page here directly would do what a person cannot do, since there is no
            // tab to click.
            if (tabView->tabViewType() == kit::NSNoTabsNoBorder ||
                tabView->tabViewType() == kit::NSNoTabsBezelBorder ||
                tabView->tabViewType() == kit::NSNoTabsLineBorder) {
                continue;  // its tabs are not drawn; its buttons serve as tabs
            }
            std::vector<kit::NSTabViewItem*> items = tabView->tabViewItems();
            for (std::size_t i = 0; i < items.size(); ++i) {
                tabs.push_back(items[i]->label());
                if (identifier ? items[i]->identifier() == *identifier
                               : items[i]->label() == title) {
                    tabView->selectTabViewItemAtIndex(static_cast<kit::NSInteger>(i));
                    return;
                }
            }
        }
    }
    fail("no tab " + quoted(title) + " in " + contextName() + " (tabs: " + titleList(tabs) + ")");
}

// Sets a print option by its stored value, not by the title shown for it; doPick goes by titles.
// It works through the control's own part, trying pop-up, check box, slider and text field in that
// order, so a control with several is set through the first.
void ScriptSession::doSet(const ScriptLine& line) {
    const std::string& keyword = line.args[0];
    const std::string& value = line.args[1];
    auto* control = dynamic_cast<PPSPUIControl*>(findControl(keyword));
    // findControl also accepts tags and identifiers. Here the word must be the keyword or the
    // shown title, so a control found by "#5" or "@name" is refused.
    if (control == nullptr ||
        (control->mainKeyword() != keyword && control->shownTitle() != keyword)) {
        fail(quoted(keyword) + " is not a print option shown in " + contextName());
    }
    if (!control->isEnabled()) {
        fail(keyword + " is disabled");
    }
    if (control->popUpButton() != nullptr) {
        const auto& entries = control->popUpEntries();
        std::vector<std::string> keys;
        for (std::size_t i = 0; i < entries.size(); ++i) {
            keys.push_back(entries[i][1]);
            // Compares the entry's element 1, which is also what the error text lists as the
            // possible values.
            if (entries[i][1] == value) {
                control->pickItem(static_cast<long>(i));
                return;
            }
        }
        fail(keyword + " has no item of the value " + quoted(value) +
             " (values: " + titleList(keys) + ")");
    }
    if (control->checkBox() != nullptr) {
        const auto& d = control->description();
        // Refused before any click, because the loop below could never reach a value that is
        // neither of the two.
        if (value != d.onValue && value != d.offValue) {
            fail(keyword + " is a check box of the values " + quoted(d.onValue) + " and " +
                 quoted(d.offValue) + ", not " + quoted(value));
        }
        // From the mixed state the first click turns it on; a second may be needed.
        for (int clicks = 0; clicks < 2 && control->getStringValue() != value; ++clicks) {
            control->clickCheckBox();
        }
        return;
    }
    if (control->slider() != nullptr) {
        std::size_t used = 0;
        std::optional<double> number = kit::scanDouble(value, &used);
        // The whole text must be a number: in "5x" only one of two characters is used, so it is
        // refused and not cut to 5.
        if (!number || used != value.size()) {
            fail(keyword + " is a slider; " + quoted(value) + " is not a number");
        }
        host::SliderControl* slider = control->slider();
        // Refuses a number that the slider would shift. On a slider from 0 to 10 by 5, the value 7
        // fails here instead of silently becoming a neighbouring step.
        if (slider->constrained(*number) != *number) {
            fail(keyword + " has no step at " + value + " (from " +
                 kit::ObjectValue(slider->minValue()).stringValue() + " to " +
                 kit::ObjectValue(slider->maxValue()).stringValue() + " by " +
                 kit::ObjectValue(slider->increment()).stringValue() + ")");
        }
        control->moveSlider(*number);
        return;
    }
    if (control->textField() != nullptr) {
        // A field that only displays its value cannot be set by typing. If a button stands beside
        // it, the error names that button so the script can press it.
        if (!control->textField()->isEditable()) {
            std::string how = control->button() != nullptr
                                  ? "; press its button " + quoted(control->button()->title())
                                  : "";
            fail(keyword + " cannot be typed into" + how);
        }
        control->typeText(value);
        return;
    }
    fail(keyword + " has no value of its own to set");
}

// Chooses an item by its title or by "#N", in a pop-up or a combo box. A print-option control is
// first replaced by the pop-up inside it.
void ScriptSession::doPick(const ScriptLine& line) {
    const std::string& reference = line.args[0];
    const std::string& item = line.args[1];
    kit::NSView* view = findControl(reference);
    if (auto* control = dynamic_cast<PPSPUIControl*>(view)) {
        if (control->popUpButton() == nullptr) {
            fail(reference + " has no pop-up");
        }
        view = control->popUpButton();
    }
    // "#N" picks the N-th item, counted from 1, whatever the language of its title.
    std::optional<kit::NSInteger> number;
    if (item.size() > 1 && item[0] == '#' && isRowNumber(item.substr(1))) {
        // Made to count from 0: "#3" gives 2. "#0" gives -1, which is out of range for the pop-up
        // and equal to no index of the combo box, so both report a missing item.
        number = static_cast<kit::NSInteger>(kit::longLongValue(item.substr(1))) - 1;
    }
    if (auto* popUp = dynamic_cast<kit::NSPopUpButton*>(view)) {
        // A number outside the list becomes the not-found index, so that a wrong number and an
        // unknown title end in the same error.
        kit::NSInteger index =
            number ? (*number >= 0 && *number < popUp->numberOfItems() ? *number
                                                                       : kit::NSNotFoundIndex)
                   : popUp->indexOfItemWithTitle(item);
        if (index == kit::NSNotFoundIndex) {
            fail(reference + " has no item " + quoted(item) +
                 " (items: " + titleList(popUp->itemTitles()) + ")");
        }
        if (!popUp->pickItemAtIndex(index)) {
            fail(reference + " is disabled");
        }
        return;
    }
    if (auto* combo = dynamic_cast<kit::NSComboBox*>(view)) {
        std::vector<std::string> titles;
        for (std::size_t i = 0; i < combo->objectValues().size(); ++i) {
            titles.push_back(combo->objectValues()[i].stringValue());
            // With a number the titles are not compared, but they are still collected for the
            // error text.
            if (number ? *number == static_cast<kit::NSInteger>(i) : titles.back() == item) {
                if (!combo->pickItemAtIndex(static_cast<kit::NSInteger>(i))) {
                    fail(reference + " is disabled");
                }
                return;
            }
        }
        fail(reference + " has no item " + quoted(item) + " (items: " + titleList(titles) + ")");
    }
    fail(reference + " is neither a pop-up nor a combo box");
}

void ScriptSession::doClick(const ScriptLine& line) {
    const std::string& reference = line.args[0];
    kit::NSView* view = findControl(reference);
    // A print-option control is not itself a button, so the click goes to its button or, if it has
    // none, to its check box.
    if (auto* control = dynamic_cast<PPSPUIControl*>(view)) {
        if (control->button() != nullptr) {
            view = control->button();
        } else if (control->checkBox() != nullptr) {
            view = control->checkBox();
        } else {
            fail(reference + " has no button to press");
        }
    }
    auto* button = dynamic_cast<kit::NSButton*>(view);
    // A pop-up passes the button cast but needs an item to be chosen, which is the work of pick.
    if (button == nullptr || dynamic_cast<kit::NSPopUpButton*>(view) != nullptr) {
        fail(reference + " is not a button");
    }
    // If the click opens a modal dialog, this call returns only after runModalSession has played
    // the dialog's lines.
    if (!button->performClick()) {
        fail(reference + " is disabled");
    }
}

void ScriptSession::doType(const ScriptLine& line) {
    const std::string& reference = line.args[0];
    kit::NSView* view = findControl(reference);
    if (auto* control = dynamic_cast<PPSPUIControl*>(view)) {
        if (control->textField() == nullptr) {
            fail(reference + " has no text to type into");
        }
        view = control->textField();
    }
    auto* field = dynamic_cast<kit::NSTextField*>(view);
    if (field == nullptr) {
        fail(reference + " is not a text field");
    }
    if (!field->isEditable()) {
        fail(reference + " cannot be typed into");
    }
    // Typing alone leaves the edit open; commitEditing ends it as leaving the field would. It is
    // not called when the typing was refused.
    if (!field->typeText(line.args[1]) || !field->commitEditing()) {
        fail(reference + " is disabled");
    }
}

void ScriptSession::doStep(const ScriptLine& line) {
    auto* stepper = dynamic_cast<kit::NSStepper*>(findControl(line.args[0]));
    if (stepper == nullptr) {
        fail(line.args[0] + " is not a stepper");
    }
    // Any word but "up" means down here; parseScript has already refused everything except the
    // two.
    bool done = line.args[1] == "up" ? stepper->clickUp() : stepper->clickDown();
    if (!done) {
        fail(line.args[0] + " is disabled");
    }
}

// With two args the first names the table. With one, the first table shown in the context is
// taken, in the order of shownViews.
void ScriptSession::doSelect(const ScriptLine& line) {
    kit::NSTableView* table = nullptr;
    if (line.args.size() == 2) {
        table = dynamic_cast<kit::NSTableView*>(findControl(line.args[0]));
        if (table == nullptr) {
            fail(line.args[0] + " is not a table");
        }
    } else if (contextView() != nullptr) {
        std::vector<kit::NSView*> views;
        shownViews(contextView(), views);
        for (kit::NSView* v : views) {
            if ((table = dynamic_cast<kit::NSTableView*>(v)) != nullptr) {
                break;
            }
        }
    }
    if (table == nullptr) {
        fail("no table is shown in " + contextName());
    }
    // The last word is the row in both forms of the command.
    const std::string& which = line.args.back();
    kit::NSInteger rows = table->numberOfRows();
    kit::NSInteger row = kit::NSNotFoundIndex;
    // Up to nine digits always mean a row number, never a text, so a row showing "12" cannot be
    // chosen by that text. Rows count from 1: "3" selects index 2.
    if (isRowNumber(which)) {
        long long n = kit::longLongValue(which);
        if (n < 1 || n > rows) {
            fail("the table has " + std::to_string(rows) + " rows; there is no row " + which);
        }
        row = static_cast<kit::NSInteger>(n - 1);
    } else if (kit::NSTableViewDataSource* source = table->dataSource()) {
        // The break leaves only the loop over the columns; the test of row in this condition then
        // ends the search, so the first row with a matching cell is taken.
        for (kit::NSInteger r = 0; r < rows && row == kit::NSNotFoundIndex; ++r) {
            for (kit::NSTableColumn* column : table->tableColumns()) {
                // Asks the data source for the cell, column by column, and the whole text must be
                // equal. A part of it is not enough.
                if (source->tableView(table, column, r).stringValue() == which) {
                    row = r;
                    break;
                }
            }
        }
        if (row == kit::NSNotFoundIndex) {
            fail("no row of the table shows " + quoted(which) + " (" + std::to_string(rows) +
                 " rows)");
        }
    } else {
        fail("the table has no rows to select");
    }
    if (!table->clickRow(row)) {
        fail("the table is disabled");
    }
}

// Presses a button of the open alert: the one with the given title or, without a word, the one
// tagged as the default answer. An ordinary dialog is refused and named in the error.
void ScriptSession::doAlert(const ScriptLine& line) {
    kit::NSWindow* d = dialog();
    if (d == nullptr || !isAlert(*d)) {
        fail("no alert is open" + (d ? "; " + windowName(*d) + " is" : std::string()));
    }
    std::vector<kit::NSView*> views;
    shownViews(d->contentView(), views);
    std::vector<std::string> titles;
    for (kit::NSView* v : views) {
        auto* button = dynamic_cast<kit::NSButton*>(v);
        if (button == nullptr) {
            continue;
        }
        titles.push_back(button->title());
        bool wanted = line.args.empty() ? button->tag() == kit::NSAlertDefaultReturn
                                        : button->title() == line.args[0];
        if (wanted) {
            button->performClick();
            return;
        }
    }
    fail("the alert has no button " + (line.args.empty() ? "" : quoted(line.args[0])) +
         " (buttons: " + titleList(titles) + ")");
}

// Serves ok and cancel. An alert is answered by the tag of its button, since its titles vary; any
// other dialog by the title of its button.
void ScriptSession::doCloseDialog(const ScriptLine& line, bool ok) {
    kit::NSWindow* d = dialog();
    if (d == nullptr) {
        fail(std::string("no dialog is open to ") + (ok ? "confirm" : "cancel"));
    }
    std::vector<kit::NSView*> views;
    shownViews(d->contentView(), views);
    std::vector<std::string> candidates;
    if (isAlert(*d)) {
        // ok stands for the default answer of the alert and cancel for the alternate one. An alert
        // without a button of that tag is an error.
        kit::NSInteger tag = ok ? kit::NSAlertDefaultReturn : kit::NSAlertAlternateReturn;
        for (kit::NSView* v : views) {
            auto* button = dynamic_cast<kit::NSButton*>(v);
            if (button != nullptr && button->tag() == tag) {
                button->performClick();
                return;
            }
        }
        fail(std::string("the alert has no ") + (ok ? "default" : "alternate") + " button");
    }
    const char* key = ok ? "LABEL_OK" : "LABEL_CANCEL";
    if (kit::NSBundle* bundle = _panel.bundle()) {
        // The title from the plug-in's own strings is tried first and the English word after it,
        // so the script works in whatever language the dialog is shown.
        candidates.push_back(bundle->localizedStringForKey(key, "", ""));
    }
    candidates.push_back(ok ? "OK" : "Cancel");
    // The titles form the outer loop, so a button with the plug-in's title wins over one with the
    // English word, wherever the two stand in the dialog.
    for (const std::string& title : candidates) {
        for (kit::NSView* v : views) {
            auto* button = dynamic_cast<kit::NSButton*>(v);
            if (button != nullptr && dynamic_cast<kit::NSPopUpButton*>(v) == nullptr &&
                button->title() == title) {
                if (!button->performClick()) {
                    fail(quoted(title) + " is disabled");
                }
                return;
            }
        }
    }
    fail(windowName(*d) + " has no button " + titleList(candidates));
}

// Prints the innermost dialog if one is open, otherwise the whole panel and not just the shown
// pane.
void ScriptSession::doShow(const ScriptLine&) {
    if (kit::NSWindow* d = dialog()) {
        _report << describeWindow(*d);
    } else {
        _report << describePanel(_panel);
    }
}

// Compares the option store, not what a control displays, so it also works for options without a
// visible control and while a dialog is open.
void ScriptSession::doExpect(const ScriptLine& line) {
    const std::string& keyword = line.args[0];
    std::optional<std::string> value = _panel.store().value(keyword);
    std::optional<std::string> wanted;
    if (line.args.size() == 2) {
        wanted = line.args[1];
    }
    // Both sides are optionals: without a VALUE the check passes only if the store has none. A
    // stored empty text is a value and differs from no value.
    if (value != wanted) {
        fail(keyword + " is " + (value ? quoted(*value) : "without a value") + ", not " +
             (wanted ? quoted(*wanted) : "without a value"));
    }
}

// Only checks which dialog is innermost, by exact title or identifier; it opens and closes
// nothing. The identifier lets a script work whatever the language of the title.
void ScriptSession::doDialog(const ScriptLine& line) {
    kit::NSWindow* d = dialog();
    if (d == nullptr) {
        fail("no dialog is open; expected " + quoted(line.args[0]));
    }
    if (d->title() != line.args[0] && d->identifier() != line.args[0]) {
        fail("the dialog open is " + windowName(*d) + ", not " + quoted(line.args[0]));
    }
}

}  // namespace host
