#pragma once

#include <cstddef>
#include <optional>
#include <ostream>
#include <stdexcept>
#include <string>
#include <vector>

#include "kit/appkit/NSModalSession.h"

namespace kit {
class NSView;
class NSWindow;
}  // namespace kit

namespace host {

class PrintPanel;

// One line of a session script, split into its words (host/README.md, "Session scripts").
struct ScriptLine {
    int number = 0;
    std::string text;
    std::string command;
    std::vector<std::string> args;
};

// A line that cannot be read or done; the message names the line.
class ScriptError : public std::runtime_error {
  public:
    ScriptError(int line, const std::string& message);
    int line() const { return _line; }
    const std::string& message() const { return _message; }

  private:
    int _line;
    std::string _message;
};

// Reads a whole script; a line that is not a known command with the right words throws
// ScriptError before anything has been done.
std::vector<ScriptLine> parseScript(const std::string& text);

// Plays a script as the user of the print panel. While a dialog runs modally, the session is
// the application's modal driver and plays the next lines in that dialog, until one of them
// closes it; every dialog is reported as it opens and closes. A line that cannot be done stops
// the session with a ScriptError; so does a script that ends while a dialog is open.
class ScriptSession : public kit::NSModalDriver {
  public:
    // Reports go to `report`.
    ScriptSession(PrintPanel& panel, std::vector<ScriptLine> lines, std::ostream& report);
    ~ScriptSession() override;
    ScriptSession(const ScriptSession&) = delete;
    ScriptSession& operator=(const ScriptSession&) = delete;

    // Plays every line; throws ScriptError at the first that fails.
    void run();

    void runModalSession(kit::NSModalSession& session) override;

  private:
    void play(const ScriptLine& line);
    [[noreturn]] void fail(const std::string& message) const;

    // The window the lines act in: the innermost dialog, or nullptr for the print panel.
    kit::NSWindow* dialog() const;
    kit::NSView* contextView() const;
    std::string contextName() const;
    void requirePanel(const char* command) const;

    // Finding what a line names, among what a person can see.
    kit::NSView* findControl(const std::string& reference) const;
    kit::NSView* findShown(const std::string& reference) const;
    std::string whereIs(const kit::NSView* view) const;

    void doPane(const ScriptLine& line);
    void doTab(const ScriptLine& line);
    void doSet(const ScriptLine& line);
    void doPick(const ScriptLine& line);
    void doClick(const ScriptLine& line);
    void doType(const ScriptLine& line);
    void doStep(const ScriptLine& line);
    void doSelect(const ScriptLine& line);
    void doAlert(const ScriptLine& line);
    void doCloseDialog(const ScriptLine& line, bool ok);
    void doShow(const ScriptLine& line);
    void doExpect(const ScriptLine& line);
    void doDialog(const ScriptLine& line);

    PrintPanel& _panel;
    std::vector<ScriptLine> _lines;
    std::ostream& _report;
    std::size_t _next = 0;
    const ScriptLine* _current = nullptr;
    std::vector<kit::NSWindow*> _dialogs;
    kit::NSView* _shownPane = nullptr;
    // The first failure, kept in case code between the dialog and the session drops it.
    mutable std::optional<ScriptError> _failure;
    kit::NSModalDriver* _previousDriver = nullptr;
};

}  // namespace host
