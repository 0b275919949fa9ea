#pragma once

#include <cstddef>
#include <optional>
#include <ostream>
#include <string>
#include <vector>

#include "kit/appkit/NSModalSession.h"
#include "sessions/ControlInput.h"
#include "sessions/ScriptReader.h"
#include "sessions/SessionContext.h"

namespace kit {
class NSView;
class NSWindow;
}  // namespace kit

namespace host {

class PrintPanel;

// Plays a script as the user of the print panel. While a dialog runs modally, the session is
// the application's modal driver and plays the next lines in that dialog, until one of them
// closes it; every dialog is reported as it opens and closes. A line that cannot be done stops
// the session with a ScriptError; so does a script that ends while a dialog is open.
//
// The commands themselves live in sessions/, one file each, and reach the panel through
// SessionContext, which the session implements: where the user's eyes are, and what a name
// means there.
class PanelSession : public kit::NSModalDriver, public SessionContext {
  public:
    // Reports go to `report`.
    PanelSession(PrintPanel& panel, std::vector<ScriptLine> lines, std::ostream& report);
    ~PanelSession() override;
    PanelSession(const PanelSession&) = delete;
    PanelSession& operator=(const PanelSession&) = delete;

    // Plays every line; throws ScriptError at the first that fails.
    void run();

    void runModalSession(kit::NSModalSession& session) override;
    void modalSessionDidStop(kit::NSModalSession& session) override;

    // --- Played through a window. The input (not owned; nullptr: the kit's own user actions)
    // does what each line asks of a control. With a waiting driver (not owned), a dialog's run
    // waits in that driver (a window's event loop) instead of playing the lines itself, and
    // whoever runs that loop plays them one by one with playNextLine.
    void setInput(ControlInput* input) { _input = input ? input : &_kitInput; }
    ControlInput& input() override { return *_input; }
    void setWaitingDriver(kit::NSModalDriver* driver) { _waiting = driver; }
    bool hasNextLine() const { return _next < _lines.size(); }
    // Plays the next line; throws ScriptError when it fails.
    void playNextLine();
    // The lines ran out: fails when a dialog is open, or with a failure something swallowed.
    void finish();

    // For the commands.
    PrintPanel& panel() override { return _panel; }
    std::ostream& report() override { return _report; }
    ScriptError failure(const std::string& message) const override;
    // The window the lines act in: the innermost dialog, or nullptr for the print panel.
    kit::NSWindow* dialog() const override;
    // The dialog's content view, else the pane shown.
    kit::NSView* contextView() const override;
    // "the dialog ..." or "the pane ...", for messages.
    std::string contextName() const override;
    // Fails unless the print panel itself is where the user's eyes are.
    void requirePanel(const char* command) const override;
    // The pane of the print panel that is shown.
    kit::NSView* shownPane() const override;

    // What a line names among what is shown; fails, saying where it is if it is anywhere.
    kit::NSView* findControl(const std::string& reference) const override;
    // What a line names among what is shown, or nullptr.
    kit::NSView* findShown(const std::string& reference) const override;
    // The pane and the pages a view is on, for messages.
    std::string whereIs(const kit::NSView* view) const override;

  private:
    void play(const ScriptLine& line);

    PrintPanel& _panel;
    std::vector<ScriptLine> _lines;
    std::ostream& _report;
    std::size_t _next = 0;
    const ScriptLine* _current = nullptr;
    std::vector<kit::NSWindow*> _dialogs;
    // The first failure, kept in case code between the dialog and the session drops it.
    mutable std::optional<ScriptError> _failure;
    kit::NSModalDriver* _previousDriver = nullptr;
    ControlInput _kitInput;
    ControlInput* _input = &_kitInput;
    kit::NSModalDriver* _waiting = nullptr;
};

}  // namespace host
