#pragma once

// The print panel's window is a module of its own (colorpane-window.so, beside the libraries
// in the installation's colorpane/ folder), loaded only when a window is asked for: without
// --window the host program loads no Qt library at all, and starts as fast as the framework
// alone.

#include <optional>
#include <ostream>
#include <string>
#include <vector>

#include "frontend/host/WindowProgram.h"

namespace hostprogram {

// What the module hands the program. A module of another build answers another version and
// is refused.
struct WindowModule {
    int version;
    bool (*startApplication)(int& argc, char** argv, bool script);
    frontend::WindowOutcome (*run)(int& argc, char** argv, host::PrintPanel& panel,
                                   frontend::WindowProgramOptions options, std::ostream& report);
    // The list of held jobs (--held --window): the chosen job, or nothing.
    std::optional<int> (*chooseHeldJob)(const std::vector<host::HeldJobSummary>& jobs);
};

constexpr int kWindowModuleVersion = 2;

// Loads the module once (at kit::installLocation().windowModule, or COLORPANE_WINDOW_MODULE
// when set); nullptr with the reason in `error` when it cannot be loaded.
const WindowModule* loadWindowModule(std::string& error);

}  // namespace hostprogram

// The module's one exported symbol.
extern "C" const hostprogram::WindowModule* ColorPaneWindowModule();
