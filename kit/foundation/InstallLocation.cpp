#include "kit/foundation/InstallLocation.h"

#include <dlfcn.h>

#include <cstdlib>
#include <filesystem>
#include <system_error>
#include <vector>

namespace kit {

namespace {

namespace fs = std::filesystem;

// The installed tree's folders below its prefix, from the build's install settings (relative,
// so that nothing of the build machine is compiled in).
constexpr const char* kLibDir = COLORPANE_INSTALL_LIBDIR;
constexpr const char* kDataDir = COLORPANE_INSTALL_DATADIR;
constexpr const char* kDocDir = COLORPANE_INSTALL_DOCDIR;

bool pathExists(const fs::path& p) {
    std::error_code ec;
    return fs::exists(p, ec);
}

InstallLocation installedUnder(const fs::path& prefix, InstallLocation::Kind kind) {
    InstallLocation l;
    l.kind = kind;
    l.prefix = prefix.string();
    const fs::path lib = prefix / kLibDir / "colorpane";
    const fs::path data = prefix / kDataDir;
    l.libraryFolder = (prefix / kLibDir).lexically_normal().string();
    l.pluginFolder = (lib / "plugins").string();
    l.pluginBundle = (lib / "plugins" / "ColorOptionsPane.plugin").string();
    l.windowModule = (lib / "colorpane-window.so").string();
    l.printingModule = (lib / "colorpane-printing.so").string();
    l.hostBundle = (data / "colorpane" / "ColorPaneHost.bundle").string();
    l.samples = (data / "colorpane" / "samples" / "libraries").string();
    l.ppdFolder = (data / "ppd" / "colorpane").string();
    l.documentation = (prefix / kDocDir).string();
    return l;
}

InstallLocation buildTree(const fs::path& root) {
    InstallLocation l;
    l.kind = InstallLocation::Kind::BuildTree;
    l.prefix = root.string();
    l.libraryFolder = (root / "lib").string();
    l.pluginFolder = root.string();
    l.pluginBundle = (root / "ColorOptionsPane.plugin").string();
    l.windowModule = (root / "lib" / "colorpane" / "colorpane-window.so").string();
    l.printingModule = (root / "lib" / "colorpane" / "colorpane-printing.so").string();
    l.hostBundle = (root / "ColorPaneHost.bundle").string();
    l.samples = (root / "samples" / "libraries").string();
    l.ppdFolder = (root / "ppd").string();
    l.documentation = (root / "doc").string();
    return l;
}

// The prefix of an installed tree whose library folder is `libFolder`: the library folder's
// own path below the prefix taken off its end, or else its parent.
fs::path prefixOf(const fs::path& libFolder) {
    fs::path rest = libFolder;
    const fs::path below = fs::path(kLibDir).lexically_normal();
    std::vector<fs::path> parts(below.begin(), below.end());
    bool matches = !parts.empty();
    for (auto it = parts.rbegin(); matches && it != parts.rend(); ++it) {
        if (*it == "" || *it == ".") continue;
        if (rest.filename() != *it) {
            matches = false;
            break;
        }
        rest = rest.parent_path();
    }
    return matches ? rest : libFolder.parent_path();
}

std::string kitLibraryPath() {
    Dl_info info{};
    if (::dladdr(reinterpret_cast<void*>(&findInstallLocation), &info) == 0 ||
        info.dli_fname == nullptr) {
        return {};
    }
    std::error_code ec;
    fs::path path = fs::canonical(info.dli_fname, ec);
    return ec ? std::string(info.dli_fname) : path.string();
}

}  // namespace

std::string InstallLocation::how() const {
    switch (kind) {
        case Kind::Environment: return "COLORPANE_PREFIX=" + prefix;
        case Kind::Installed: return "installed under " + prefix;
        case Kind::BuildTree: return "the build tree " + prefix;
        case Kind::Guessed: break;
    }
    return "no installation found around " + prefix;
}

InstallLocation findInstallLocation(const std::string& kitLibrary,
                                    const std::string& environmentPrefix) {
    if (!environmentPrefix.empty()) {
        return installedUnder(fs::path(environmentPrefix), InstallLocation::Kind::Environment);
    }
    const fs::path libFolder = fs::path(kitLibrary).parent_path();
    const fs::path prefix = prefixOf(libFolder);
    InstallLocation installed = installedUnder(prefix, InstallLocation::Kind::Installed);
    if (pathExists(installed.hostBundle)) {
        return installed;
    }
    const fs::path root = libFolder.parent_path();
    if (libFolder.filename() == "lib" && pathExists(root / "CMakeCache.txt")) {
        return buildTree(root);
    }
    installed.kind = InstallLocation::Kind::Guessed;
    return installed;
}

const InstallLocation& installLocation() {
    static const InstallLocation found = [] {
        const char* env = std::getenv("COLORPANE_PREFIX");
        return findInstallLocation(kitLibraryPath(), env != nullptr ? env : "");
    }();
    return found;
}

const char* colorPaneVersion() { return COLORPANE_VERSION; }

}  // namespace kit
