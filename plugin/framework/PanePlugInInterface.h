#pragma once

#include <map>
#include <string>

#include "kit/foundation/NSBundle.h"
#include "kit/foundation/NSObject.h"

namespace kit {
class NSView;
}

namespace ComNORVESTAX4MORAV1ProductionPress_Plugin {

class PPSPUI;
class PanePlugInCallbackProtocol;

// The control list: main keyword to print-option control (controls not owned).
using PPSPUIList = std::map<std::string, PPSPUI*>;

// What the host asks of a pane plug-in's principal class.
class PanePlugInInterface : public kit::NSObject {
  public:
    // Neither argument is retained; a null argument leaves the earlier value. Always true.
    virtual bool initializePanel(kit::NSBundle* bundle, PanePlugInCallbackProtocol* callback) = 0;
    // Builds the pane on the first call; nullptr when its nib cannot be loaded.
    virtual kit::NSView* panelView() = 0;
    virtual std::string panelName() = 0;
    virtual void willShow() = 0;
    // nullptr before the first panelView.
    virtual const PPSPUIList* getListPPSPUI() = 0;
};

// The module's one exported entry symbol: creates the principal class named by the bundle's
// NSPrincipalClass, or returns nullptr for a name the module does not know. The caller owns it.
extern "C" typedef PanePlugInInterface* (*ColorPanePlugInCreateFunction)(const char* className);
#define COLORPANE_PLUGIN_ENTRY_SYMBOL "ColorPanePlugInCreate"

}  // namespace ComNORVESTAX4MORAV1ProductionPress_Plugin
