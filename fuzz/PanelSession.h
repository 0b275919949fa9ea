#pragma once

// What the fuzz targets that play sessions share: the print panel opened on the bundle the
// build assembles, a script played in it, and the process put back as it was for the next
// input. Output and log lines are dropped, so that the fuzzer's own report stays readable.

#include <cstdlib>
#include <map>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include "host/PrintPanel.h"
#include "host/PrinterDescription.h"
#include "kit/appkit/NSApplication.h"
#include "kit/foundation/NSLog.h"
#include "kit/foundation/NSNotificationCenter.h"
#include "kit/foundation/NSUserDefaults.h"
#include "plugin/substitution/SpotColorLibrary.h"
#include "sessions/PanelSession.h"

namespace fuzz {

// English, whatever the environment says, and a silent log.
inline void quietProcess() {
    static const bool once = [] {
        kit::NSLogSetCaptureForTesting([](const std::string&) {});
        return true;
    }();
    (void)once;
    kit::NSUserDefaults::standardUserDefaults().setObject(kit::NSArray{"en"}, "AppleLanguages");
}

// The print panel of the printer on the build's bundle. A panel that cannot be opened is a
// fault: the bundle is the build's own.
inline std::unique_ptr<host::PrintPanel> openPanel(
    host::PrinterDescription printer, const std::map<std::string, std::string>& startOptions) {
    quietProcess();
    host::PrintPanel::OpenResult opened =
        host::PrintPanel::open(COLORPANE_BUNDLE_DIR, std::move(printer), startOptions);
    if (!opened.panel) std::abort();
    return std::move(opened.panel);
}

// Plays the lines in the panel. A line that cannot be done ends the session, as it ends the
// host program's, and leaves no dialog running; anything else that escapes is a fault.
inline void play(host::PrintPanel& panel, std::vector<host::ScriptLine> lines) {
    std::ostringstream report;
    try {
        host::PanelSession session(panel, std::move(lines), report);
        session.run();
    } catch (const host::ScriptError&) {
    }
    if (kit::NSApplication::sharedApplication().modalWindow() != nullptr) std::abort();
}

// Nothing of one input may reach the next.
inline void resetProcess() {
    kit::NSApplication::sharedApplication().resetForTesting();
    kit::NSNotificationCenter::defaultCenter().resetForTesting();
    ComNORVESTAX4MORAV1ProductionPress_Plugin::SpotColorTable::shared().resetForTesting();
}

inline void playOnPanel(host::PrinterDescription printer,
                        const std::map<std::string, std::string>& startOptions,
                        std::vector<host::ScriptLine> lines) {
    {
        auto panel = openPanel(std::move(printer), startOptions);
        play(*panel, std::move(lines));
    }
    resetProcess();
}

}  // namespace fuzz
