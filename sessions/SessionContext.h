#pragma once

#include <ostream>
#include <string>

#include "sessions/ControlInput.h"
#include "sessions/ScriptReader.h"

namespace kit {
class NSView;
class NSWindow;
}  // namespace kit

namespace host {

class PrintPanel;

// What a command of the session scripts may ask of the session that plays it: the print panel,
// where the user's eyes are, what a name means there, and how a line fails. The session
// implements it; the commands know the session only through it.
class SessionContext {
  public:
    virtual ~SessionContext() = default;

    virtual PrintPanel& panel() = 0;
    virtual std::ostream& report() = 0;
    // What does each line's action to a control: the kit's own user actions, or a window's.
    virtual ControlInput& input() = 0;
    // Stops the session at the line being played.
    [[noreturn]] void fail(const std::string& message) const { throw failure(message); }
    // The error that stops the session at the line being played, noted as its first failure.
    virtual ScriptError failure(const std::string& message) const = 0;
    // The window the lines act in: the innermost dialog, or nullptr for the print panel.
    virtual kit::NSWindow* dialog() const = 0;
    // The dialog's content view, else the pane shown.
    virtual kit::NSView* contextView() const = 0;
    // "the dialog ..." or "the pane ...", for messages.
    virtual std::string contextName() const = 0;
    // Fails unless the print panel itself is where the user's eyes are.
    virtual void requirePanel(const char* command) const = 0;
    // The pane of the print panel that is shown.
    virtual kit::NSView* shownPane() const = 0;
    // What a line names among what is shown; fails, saying where it is if it is anywhere.
    virtual kit::NSView* findControl(const std::string& reference) const = 0;
    // What a line names among what is shown, or nullptr.
    virtual kit::NSView* findShown(const std::string& reference) const = 0;
    // The pane and the pages a view is on, for messages.
    virtual std::string whereIs(const kit::NSView* view) const = 0;
};

}  // namespace host
