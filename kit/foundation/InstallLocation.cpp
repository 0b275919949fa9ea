#include "kit/foundation/InstallLocation.h"

#include <link.h>
#include <sys/stat.h>

#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <string_view>

namespace kit {

namespace {

namespace fs = std::filesystem;

// The installed tree's folders below its prefix, from the build's install settings (relative,
// so that nothing of the build machine is compiled in).
constexpr std::string_view kLibDir = COLORPANE_INSTALL_LIBDIR;
constexpr std::string_view kDataDir = COLORPANE_INSTALL_DATADIR;
constexpr std::string_view kDocDir = COLORPANE_INSTALL_DOCDIR;

// The paths are put together as strings: each is built once, with one allocation.
// `base/part/part...`, one separator between parts (none added after a trailing one, none
// before the first part of an empty base), as paths are joined.
std::string joined(std::string_view base, std::initializer_list<std::string_view> parts) {
    std::size_t size = base.size();
    for (std::string_view part : parts) size += 1 + part.size();
    std::string out;
    out.reserve(size);
    out.append(base);
    for (std::string_view part : parts) {
        if (!out.empty() && out.back() != '/') out += '/';
        out.append(part);
    }
    return out;
}

// A path's last part, and the folder it is in ("/" for a part at the top, "" for a bare name).
std::string_view lastPart(std::string_view path) {
    const std::size_t slash = path.rfind('/');
    return slash == std::string_view::npos ? path : path.substr(slash + 1);
}
std::string_view folderOf(std::string_view path) {
    const std::size_t slash = path.rfind('/');
    if (slash == std::string_view::npos) return {};
    return slash == 0 ? path.substr(0, 1) : path.substr(0, slash);
}

std::string installedHostBundle(std::string_view prefix) {
    return joined(prefix, {kDataDir, "colorpane", "ColorPaneHost.bundle"});
}

bool pathExists(const std::string& path) {
    struct stat info {};
    return ::stat(path.c_str(), &info) == 0;
}

InstallLocation installedUnder(std::string_view prefix, InstallLocation::Kind kind) {
    InstallLocation l;
    l.kind = kind;
    l.prefix = prefix;
    const std::string lib = joined(prefix, {kLibDir, "colorpane"});
    l.libraryFolder = fs::path(joined(prefix, {kLibDir})).lexically_normal().string();
    l.pluginFolder = joined(lib, {"plugins"});
    l.pluginBundle = joined(lib, {"plugins", "ColorOptionsPane.plugin"});
    l.windowModule = joined(lib, {"colorpane-window.so"});
    l.printingModule = joined(lib, {"colorpane-printing.so"});
    l.hostBundle = installedHostBundle(prefix);
    l.samples = joined(prefix, {kDataDir, "colorpane", "samples", "libraries"});
    l.ppdFolder = joined(prefix, {kDataDir, "ppd", "colorpane"});
    l.documentation = joined(prefix, {kDocDir});
    return l;
}

InstallLocation buildTree(std::string_view root) {
    InstallLocation l;
    l.kind = InstallLocation::Kind::BuildTree;
    l.prefix = root;
    l.libraryFolder = joined(root, {"lib"});
    l.pluginFolder = root;
    l.pluginBundle = joined(root, {"ColorOptionsPane.plugin"});
    l.windowModule = joined(root, {"lib", "colorpane", "colorpane-window.so"});
    l.printingModule = joined(root, {"lib", "colorpane", "colorpane-printing.so"});
    l.hostBundle = joined(root, {"ColorPaneHost.bundle"});
    l.samples = joined(root, {"samples", "libraries"});
    l.ppdFolder = joined(root, {"ppd"});
    l.documentation = joined(root, {"doc"});
    return l;
}

// The prefix of an installed tree whose library folder is `libFolder`: the library folder's
// own path below the prefix taken off its end, or else its parent.
std::string_view prefixOf(std::string_view libFolder) {
    // The build writes kLibDir in normal form ("lib", "lib/x86_64-linux-gnu"); a "." part is
    // passed over all the same.
    std::string_view parts = kLibDir;
    std::string_view rest = libFolder;
    bool matches = false;
    while (!parts.empty()) {
        const std::string_view part = lastPart(parts);
        parts = parts.size() > part.size() ? parts.substr(0, parts.size() - part.size() - 1)
                                           : std::string_view();
        if (part.empty() || part == ".") continue;
        if (lastPart(rest) != part) return folderOf(libFolder);
        rest = folderOf(rest);
        matches = true;
    }
    return matches ? rest : folderOf(libFolder);
}

// The loaded object (the program or a library) whose segments hold an address.
struct ObjectOfAddress {
    std::uintptr_t address;
    const char* file = nullptr;  // as the loader names it ("" for the program itself)
};

int findObjectOf(struct dl_phdr_info* info, std::size_t, void* data) {
    auto* wanted = static_cast<ObjectOfAddress*>(data);
    for (ElfW(Half) i = 0; i < info->dlpi_phnum; ++i) {
        const ElfW(Phdr)& segment = info->dlpi_phdr[i];
        const std::uintptr_t start = info->dlpi_addr + segment.p_vaddr;
        if (segment.p_type == PT_LOAD && wanted->address >= start &&
            wanted->address - start < segment.p_memsz) {
            wanted->file = info->dlpi_name;
            return 1;
        }
    }
    return 0;
}

// The kit library's file, its links resolved. The loader's list of objects is asked which one
// holds this code: unlike asking for the symbol at an address, that reads no symbol table.
// The kit is always a shared library, so its object has a name.
std::string kitLibraryPath() {
    ObjectOfAddress kit{reinterpret_cast<std::uintptr_t>(&findInstallLocation)};
    if (::dl_iterate_phdr(findObjectOf, &kit) == 0 || kit.file == nullptr || *kit.file == '\0') {
        return {};
    }
    char* resolved = ::realpath(kit.file, nullptr);
    if (resolved == nullptr) return kit.file;
    std::string path(resolved);
    std::free(resolved);
    return path;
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
        return installedUnder(environmentPrefix, InstallLocation::Kind::Environment);
    }
    const std::string_view libFolder = folderOf(kitLibrary);
    const std::string_view prefix = prefixOf(libFolder);
    // Only the one layout that is found is made in full.
    if (pathExists(installedHostBundle(prefix))) {
        return installedUnder(prefix, InstallLocation::Kind::Installed);
    }
    const std::string_view root = folderOf(libFolder);
    if (lastPart(libFolder) == "lib" && pathExists(joined(root, {"CMakeCache.txt"}))) {
        return buildTree(root);
    }
    return installedUnder(prefix, InstallLocation::Kind::Guessed);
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
