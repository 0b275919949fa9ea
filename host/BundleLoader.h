#pragma once

#include <memory>
#include <string>

#include "kit/foundation/NSBundle.h"
#include "plugin/framework/PanePlugInInterface.h"

namespace host {

using ComNORVESTAX4MORAV1ProductionPress_Plugin::PanePlugInInterface;

// A loaded pane plug-in: its bundle and the instance of its principal class. The instance is
// destroyed before the bundle, since the pane refers to its bundle without owning it.
//
// The module itself stays loaded for the rest of the process: the kit's class registry and the
// default notification centre may still hold code of the module after the pane is gone, and
// unloading it would leave them pointing into nothing.
class LoadedPlugIn {
  public:
    LoadedPlugIn(std::unique_ptr<kit::NSBundle> bundle,
                 std::unique_ptr<PanePlugInInterface> principal, std::string modulePath);
    LoadedPlugIn(const LoadedPlugIn&) = delete;
    LoadedPlugIn& operator=(const LoadedPlugIn&) = delete;
    ~LoadedPlugIn();

    kit::NSBundle* bundle() const { return _bundle.get(); }
    PanePlugInInterface* principal() const { return _principal.get(); }
    const std::string& modulePath() const { return _modulePath; }
    // Destroys the principal instance now (the host releasing the pane); the bundle stays.
    void releasePrincipal() { _principal.reset(); }

  private:
    std::unique_ptr<kit::NSBundle> _bundle;
    std::unique_ptr<PanePlugInInterface> _principal;
    std::string _modulePath;
};

// Loads a pane plug-in bundle: reads Contents/Info.plist (CFBundleExecutable, NSPrincipalClass),
// loads Contents/MacOS/<executable>.so, finds the module's one entry symbol and creates the
// principal class through it. Every way this can fail (no bundle, no or damaged Info.plist, no
// module, a module that cannot be loaded, no entry symbol, a class the module does not know)
// gives a result with an error text; nothing is thrown.
struct BundleLoadResult {
    std::unique_ptr<LoadedPlugIn> plugIn;
    std::string error;  // empty on success
    bool ok() const { return plugIn != nullptr; }
};

BundleLoadResult loadPlugInBundle(const std::string& bundlePath);

}  // namespace host
