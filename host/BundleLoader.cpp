/*
 * Turns a plug-in bundle folder on disk into a live pane object, and later takes it down in a
 * fixed order. Loading is a chain of checks, from folder to Info.plist to module file to entry
 * symbol to created object; the first step that fails writes its text into the result and returns
 * with no plug-in set. Two names read from Info.plist steer the later steps: one becomes the
 * module's path, the other is handed to the module's create function.
 */
#include "host/BundleLoader.h"

#include <dlfcn.h>
#include <sys/stat.h>
#include <exception>

namespace host {

LoadedPlugIn::LoadedPlugIn(std::unique_ptr<kit::NSBundle> bundle,
                           std::unique_ptr<PanePlugInInterface> principal, std::string modulePath)
    : _bundle(std::move(bundle)),
      _principal(std::move(principal)),
      _modulePath(std::move(modulePath)) {}

// The resets spell out the order, so it does not hang on how the members are declared. After
// releasePrincipal() the first one finds a null pointer and does nothing.
LoadedPlugIn::~LoadedPlugIn() {
    _principal.reset();
    _bundle.reset();
}

namespace {

// stat follows symbolic links, so a link to a folder counts as a folder; a path that stat cannot
// examine counts as none.
bool isFolder(const std::string& path) {
    struct stat info {};
    return ::stat(path.c_str(), &info) == 0 && S_ISDIR(info.st_mode);
}

bool isFile(const std::string& path) {
    struct stat info {};
    return ::stat(path.c_str(), &info) == 0 && S_ISREG(info.st_mode);
}

// A module name is one file name inside Contents/MacOS; anything that could reach outside the
// bundle is refused rather than loaded.
bool isPlainFileName(const std::string& name) {
    // A NUL byte would cut the path short at c_str(), so stat and dlopen would see another name
    // than the one checked here.
    return !name.empty() && name != "." && name != ".." && name.find('/') == std::string::npos &&
           name.find('\0') == std::string::npos;
}

// Failure shows only in error, which success leaves untouched, so the caller must pass it in empty
// and test it after each call.
std::string infoString(const kit::NSBundle& bundle, const char* key, std::string& error,
                       const std::string& infoPath) {
    const auto& info = bundle.infoDictionary();
    auto it = info.find(key);
    if (it == info.end()) {
        error = infoPath + ": names no " + key;
        return {};
    }
    const std::string* value = it->second.string();
    if (value == nullptr || value->empty()) {
        error = infoPath + ": " + key + " must be a non-empty string";
        return {};
    }
    return *value;
}

}  // namespace

BundleLoadResult loadPlugInBundle(const std::string& bundlePath) {
    BundleLoadResult result;
    if (!isFolder(bundlePath)) {
        result.error = "no plug-in bundle at " + bundlePath;
        return result;
    }
    const std::string infoPath = bundlePath + "/Contents/Info.plist";
    if (!isFile(infoPath)) {
        result.error = infoPath + ": missing";
        return result;
    }
    // The parsed dictionary is dropped; reading it here gives a file that does not parse its own
    // error text before any key is looked up.
    if (!kit::dictionaryWithContentsOfFile(infoPath)) {
        result.error = infoPath + ": not a property-list dictionary";
        return result;
    }
    std::unique_ptr<kit::NSBundle> bundle = kit::NSBundle::bundleWithPath(bundlePath);
    if (!bundle) {
        result.error = "no plug-in bundle at " + bundlePath;
        return result;
    }
    std::string executable = infoString(*bundle, "CFBundleExecutable", result.error, infoPath);
    if (!result.error.empty()) {
        return result;
    }
    if (!isPlainFileName(executable)) {
        result.error = infoPath + ": CFBundleExecutable \"" + executable +
                       "\" is not a file name inside Contents/MacOS";
        return result;
    }
    std::string className = infoString(*bundle, "NSPrincipalClass", result.error, infoPath);
    if (!result.error.empty()) {
        return result;
    }

    // The suffix is added here, so CFBundleExecutable "Pane" leads to Contents/MacOS/Pane.so.
    const std::string modulePath = bundlePath + "/Contents/MacOS/" + executable + ".so";
    if (!isFile(modulePath)) {
        result.error = "the plug-in's module " + modulePath + " is missing";
        return result;
    }
    // RTLD_LOCAL: two plug-ins export the same entry symbol; each is reached by its handle.
    void* handle = ::dlopen(modulePath.c_str(), RTLD_NOW | RTLD_LOCAL);
    // With RTLD_NOW a module with an unresolved function fails here, not at its first call.
    // dlerror() clears its text when read, so it is called once and kept.
    if (handle == nullptr) {
        const char* why = ::dlerror();
        result.error = "cannot load the module " + modulePath + ": " + (why ? why : "unknown");
        return result;
    }
    ::dlerror();
    void* symbol = ::dlsym(handle, COLORPANE_PLUGIN_ENTRY_SYMBOL);
    if (symbol == nullptr) {
        result.error =
            "the module " + modulePath + " has no entry symbol " + COLORPANE_PLUGIN_ENTRY_SYMBOL;
        return result;
    }
    auto create =
        reinterpret_cast<ComNORVESTAX4MORAV1ProductionPress_Plugin::ColorPanePlugInCreateFunction>(
            symbol);
    std::unique_ptr<PanePlugInInterface> principal;
    try {
        principal.reset(create(className.c_str()));
    } catch (const std::exception& e) {
        result.error = "creating the principal class " + className + " failed: " + e.what();
        return result;
    } catch (...) {
        result.error = "creating the principal class " + className + " failed";
        return result;
    }
    // A null pointer from the create function, as opposed to an exception, is taken to mean that
    // the class name is unknown to the module.
    if (!principal) {
        result.error =
            "the module " + modulePath + " does not know the principal class " + className;
        return result;
    }
    result.plugIn =
        std::make_unique<LoadedPlugIn>(std::move(bundle), std::move(principal), modulePath);
    return result;
}

}  // namespace host
