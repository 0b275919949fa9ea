/*
 * Finds ICC profiles on disk by name and reads what they say of themselves through LittleCMS.
 * findProfile walks the folders in the order given, such as the list standardProfileFolders
 * builds, and within a folder compares file names before it reads descriptions. Those reads go
 * through readProfileHeader, which keeps its results in one map for the process, shared between
 * threads under cacheLock. An entry serves as long as the file's modification time and size stay
 * the same.
 */
#include "proof/ProfileFiles.h"

#include <lcms2.h>
#include <sys/stat.h>

#include <algorithm>
#include <cctype>
#include <cstdlib>
#include <filesystem>
#include <map>
#include <mutex>

namespace proof {

const char* const kGhostscriptProfileFolder = "/usr/share/color/icc/ghostscript";

namespace {

// LittleCMS reports errors through its context; the first one is kept as the reason.
void keepFirstError(cmsContext context, cmsUInt32Number, const char* text) {
    auto* reason = static_cast<std::string*>(cmsGetContextUserData(context));
    if (reason != nullptr && reason->empty() && text != nullptr) *reason = text;
}

ProfileHeader readHeaderNow(const std::string& path) {
    ProfileHeader header;
    struct stat info {};
    // A folder or a pipe is turned away here, before LittleCMS tries to open it.
    if (::stat(path.c_str(), &info) != 0 || !S_ISREG(info.st_mode)) {
        header.error = "no readable file";
        return header;
    }
    std::string reason;
    // A context for this call alone keeps its errors apart from those of other threads. It holds a
    // pointer to reason, so reason has to outlive it, and the profile opened in it is closed
    // before it is deleted.
    cmsContext context = cmsCreateContext(nullptr, &reason);
    cmsSetLogErrorHandlerTHR(context, keepFirstError);
    cmsHPROFILE profile = cmsOpenProfileFromFileTHR(context, path.c_str(), "r");
    if (profile == nullptr) {
        header.error = reason.empty() ? "not an ICC profile" : "not an ICC profile: " + reason;
    } else {
        header.colorSpace = cmsGetColorSpace(profile);
        header.pcs = cmsGetPCS(profile);
        header.deviceClass = cmsGetDeviceClass(profile);
        char text[512] = {0};
        if (cmsGetProfileInfoASCII(profile, cmsInfoDescription, "en", "US", text, sizeof text) >
            0) {
            header.description = text;
        }
        cmsCloseProfile(profile);
    }
    cmsDeleteContext(context);
    return header;
}

// Reading every profile's description for each render would cost more than the render's
// colour work; a file is read again only when it changed.
struct CachedHeader {
    long long modified = 0;
    long long size = 0;
    ProfileHeader header;
};
std::mutex cacheLock;
// Callers hold cacheLock for as long as they use the map or an iterator into it.
std::map<std::string, CachedHeader>& headerCache() {
    static std::map<std::string, CachedHeader> cache;
    return cache;
}

bool isProfileFileName(const std::filesystem::path& p) {
    std::string ext = p.extension().string();
    for (char& c : ext) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return ext == ".icc" || ext == ".icm";
}

}  // namespace

// The order decides which profile wins when two folders hold the same name. A folder listed here
// need not exist, as findProfile passes over what is not a directory.
std::vector<std::string> standardProfileFolders(const std::optional<std::string>& printerFolder) {
    std::vector<std::string> folders;
    if (printerFolder && !printerFolder->empty()) folders.push_back(*printerFolder);
    if (const char* home = std::getenv("HOME"); home != nullptr && *home != '\0') {
        folders.push_back(std::string(home) + "/.local/share/icc");
    }
    folders.push_back("/usr/share/color/icc");
    return folders;
}

ProfileHeader readProfileHeader(const std::string& path) {
    struct stat info {};
    // Without a time and size there is nothing to match an entry by, so such a path bypasses the
    // cache and gets its error from the direct read.
    if (::stat(path.c_str(), &info) != 0) return readHeaderNow(path);
    const long long modified =
        static_cast<long long>(info.st_mtim.tv_sec) * 1000000000LL + info.st_mtim.tv_nsec;
    {
        std::lock_guard<std::mutex> hold(cacheLock);
        auto it = headerCache().find(path);
        if (it != headerCache().end() && it->second.modified == modified &&
            it->second.size == static_cast<long long>(info.st_size)) {
            return it->second.header;
        }
    }
    // The lock is free during the read, so other threads are not held up; two may read the same
    // file, and the later store replaces the earlier. Time and size were taken before the read, so
    // a file changed in between fails the match next time. Failed reads are kept too, which spares
    // a search from parsing the same bad file again.
    ProfileHeader header = readHeaderNow(path);
    std::lock_guard<std::mutex> hold(cacheLock);
    headerCache()[path] = {modified, static_cast<long long>(info.st_size), header};
    return header;
}

std::optional<std::string> findProfile(const std::string& name,
                                       const std::vector<std::string>& folders) {
    if (name.empty()) return std::nullopt;
    namespace fs = std::filesystem;
    for (const std::string& folder : folders) {
        std::error_code error;
        if (!fs::is_directory(folder, error)) continue;
        std::vector<fs::path> files;
        // A few levels deep: the system folder keeps each package's profiles in a folder of
        // their own (ghostscript/, colord/).
        fs::recursive_directory_iterator walk(folder, fs::directory_options::skip_permission_denied,
                                              error);
        for (; !error && walk != fs::recursive_directory_iterator(); walk.increment(error)) {
            // Entries of the folder itself have depth 0: a/b/x.icc, at depth 2, is still taken,
            // while a/b/c/x.icc is not, and folders at depth 3 are not entered.
            if (walk.depth() > 2) {
                walk.disable_recursion_pending();
                continue;
            }
            std::error_code kindError;
            if (walk->is_regular_file(kindError)) files.push_back(walk->path());
        }
        // Directory order is unspecified; sorting makes the choice between two matches in one
        // folder repeatable.
        std::sort(files.begin(), files.end());
        for (const fs::path& file : files) {
            const std::string base = file.filename().string();
            // "press.icc" matches by its full name and "press" by its stem, but "press" does not
            // match press.txt. Only the extension ignores case.
            if (base == name || (isProfileFileName(file) && file.stem().string() == name)) {
                return file.string();
            }
        }
        // Descriptions come second because they mean opening files. This pass still precedes the
        // next folder, so a description here wins over a file name there.
        for (const fs::path& file : files) {
            if (!isProfileFileName(file)) continue;
            ProfileHeader header = readProfileHeader(file.string());
            if (header.error.empty() && header.description == name) return file.string();
        }
    }
    return std::nullopt;
}

}  // namespace proof
