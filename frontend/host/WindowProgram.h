#pragma once

#include <optional>
#include <ostream>
#include <string>
#include <vector>

#include "frontend/proof/ProofSource.h"
#include "printsystem/HeldJobs.h"
#include "sessions/ScriptReader.h"

namespace host {
class PrintPanel;
}

namespace frontend {

struct WindowProgramOptions {
    // Played as a person's input to the windows; nothing: a person uses the window.
    std::optional<std::vector<host::ScriptLine>> script;
    // A PNG of every window after each step that changed what shows; empty: no pictures.
    std::string picturesFolder;
    // The queue the window prints to: its Presets pop-up (the preset the session started from
    // chosen); nothing: no pop-up.
    struct Presets {
        std::optional<std::string> server;
        std::string queue;
        std::string current;
    };
    std::optional<Presets> presets;
    // The file to be printed: its soft proof shows in a window beside the panel's.
    std::optional<ProofSource> proof;
};

// NoDisplay: there is no screen to show a window on, and no script to play without one.
enum class WindowOutcome { Printed, Cancelled, NoDisplay };

// Makes the Qt application of a window program and hands the kit the screen's font measure,
// before anything is laid out (open the print panel after it). False when there is no display
// and no script to play without one (a session then plays on Qt's offscreen screen).
bool startWindowApplication(int& argc, char** argv, bool script);

// Shows the print panel as a print dialog's window and runs until Print or Cancel (closing the
// window is Cancel; dialogs still open are cancelled first, each through its own Cancel).
// With a script the lines are played through the windows, reported to `report` as a headless
// session reports them, and the end of the lines is Print. A line that fails throws
// host::ScriptError, as a headless session does. argc and argv go to Qt.
WindowOutcome runPrintPanelWindow(int& argc, char** argv, host::PrintPanel& panel,
                                  WindowProgramOptions options, std::ostream& report);

// Shows the held jobs as a list to choose from (HeldJobsWindow) and runs until Open or Cancel:
// the chosen job's id, or nothing.
std::optional<int> chooseHeldJob(const std::vector<host::HeldJobSummary>& jobs);

}  // namespace frontend
