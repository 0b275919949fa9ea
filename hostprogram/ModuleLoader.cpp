#include <dlfcn.h>

#include <cstdlib>

#include "hostprogram/PrintingModule.h"
#include "hostprogram/WindowModule.h"
#include "kit/foundation/InstallLocation.h"

namespace hostprogram {

namespace {

// The module at `installed` (or at the path the environment variable names), its entry symbol
// called once; nullptr with the reason in `failure` when it is missing or of another build.
template <typename Module>
const Module* loadModule(const char* variable, const std::string& installed, const char* symbol,
                         int version, const std::string& what, std::string& failure) {
    const char* chosen = std::getenv(variable);
    const std::string path = chosen != nullptr && *chosen != '\0' ? std::string(chosen) : installed;
    // Kept loaded for the process's life: what it made may outlive main's scope.
    void* handle = ::dlopen(path.c_str(), RTLD_NOW | RTLD_LOCAL);
    if (handle == nullptr) {
        const char* why = ::dlerror();
        failure = "the " + what + " module cannot be loaded (" +
                  std::string(why != nullptr ? why : path) + ")";
        return nullptr;
    }
    auto entry = reinterpret_cast<const Module* (*)()>(::dlsym(handle, symbol));
    if (entry == nullptr) {
        failure = path + " is not the " + what + " module (no entry symbol)";
        return nullptr;
    }
    const Module* module = entry();
    if (module == nullptr || module->version != version) {
        failure = path + " is a " + what + " module of another build";
        return nullptr;
    }
    return module;
}

}  // namespace

const WindowModule* loadWindowModule(std::string& error) {
    static std::string failure;
    static const WindowModule* loaded =
        loadModule<WindowModule>("COLORPANE_WINDOW_MODULE", kit::installLocation().windowModule,
                                 "ColorPaneWindowModule", kWindowModuleVersion, "window", failure);
    error = failure;
    return loaded;
}

const PrintingModule* loadPrintingModule(std::string& error) {
    static std::string failure;
    static const PrintingModule* loaded = loadModule<PrintingModule>(
        "COLORPANE_PRINTING_MODULE", kit::installLocation().printingModule,
        "ColorPanePrintingModule", kPrintingModuleVersion, "printing", failure);
    error = failure;
    return loaded;
}

}  // namespace hostprogram
