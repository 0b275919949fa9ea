/*
 * Loads the window's shared library on the first request and hands out its table of functions, or
 * the reason it is not available. The outcome of that one attempt is kept in function statics, so
 * later calls return the same pointer or the same reason without trying again.
 */
#include <dlfcn.h>

#include <cstdlib>

#include "hostprogram/WindowModule.h"
#include "kit/foundation/InstallLocation.h"

namespace hostprogram {

const WindowModule* loadWindowModule(std::string& error) {
    static const WindowModule* loaded = nullptr;
    static std::string failure;
    static bool tried = false;
    if (!tried) {
        tried = true;
        const char* chosen = std::getenv("COLORPANE_WINDOW_MODULE");
        // An empty variable counts as unset and leaves the installed module's path.
        const std::string path = chosen != nullptr && *chosen != '\0'
                                     ? std::string(chosen)
                                     : kit::installLocation().windowModule;
        // Kept loaded for the process's life: the window's objects may outlive main's scope.
        void* handle = ::dlopen(path.c_str(), RTLD_NOW | RTLD_LOCAL);
        if (handle == nullptr) {
            // dlerror clears its message when read, so it is asked once and the result kept.
            const char* why = ::dlerror();
            failure = "the window module cannot be loaded (" +
                      std::string(why != nullptr ? why : path) + ")";
        } else if (auto entry = reinterpret_cast<const WindowModule* (*)()>(
                       ::dlsym(handle, "ColorPaneWindowModule"));
                   entry == nullptr) {
            failure = path + " is not the window module (no entry symbol)";
        } else if (const WindowModule* module = entry();
                   module == nullptr || module->version != kWindowModuleVersion) {
            failure = path + " is a window module of another build";
        } else {
            loaded = module;
        }
    }
    // After a successful load `failure` is empty, so this also clears whatever the caller's string
    // held.
    error = failure;
    return loaded;
}

}  // namespace hostprogram
