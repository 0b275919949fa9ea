/*
 * Writes a CMYK-to-CMYK device link, from a source profile to a press profile, that keeps pure
 * black as black ink alone. A request first becomes a key from both files' state, the intent and
 * the black point setting. Link bytes made earlier under that key are reused; otherwise Little CMS
 * builds them and they are kept in memory for the life of the process. Either way the bytes then
 * go to the caller's path.
 */
#include "proof/CmykLinks.h"

#include <lcms2.h>
#include <sys/stat.h>

#include <cstdio>
#include <map>
#include <mutex>
#include <vector>

namespace proof {

namespace {

// A file as it is now: its path, its time of change and its size.
std::string fileKey(const std::string& path) {
    // A file changed in place gets a new key, so its old link is no longer found: `p.icc` changed
    // at 100 s and 5 ns with 2048 bytes gives `p.icc|100.5|2048`.
    struct stat info {};
    if (::stat(path.c_str(), &info) != 0) return path;
    return path + "|" + std::to_string(info.st_mtim.tv_sec) + "." +
           std::to_string(info.st_mtim.tv_nsec) + "|" + std::to_string(info.st_size);
}

// Held only to look up or store, not while a link is made, so two threads may build the same link
// and the later one replaces the earlier.
std::mutex linksLock;
std::map<std::string, std::vector<unsigned char>>& links() {
    static std::map<std::string, std::vector<unsigned char>> made;
    return made;
}

bool makeLink(const SourceColour& cmyk, const std::string& press,
              std::vector<unsigned char>& bytes) {
    cmsUInt32Number intent;
    switch (cmyk.intent) {
        case Intent::Perceptual: intent = INTENT_PRESERVE_K_ONLY_PERCEPTUAL; break;
        case Intent::RelativeColorimetric:
            intent = INTENT_PRESERVE_K_ONLY_RELATIVE_COLORIMETRIC;
            break;
        case Intent::Saturation: intent = INTENT_PRESERVE_K_ONLY_SATURATION; break;
        // Returns before a profile is opened, so there is nothing to close.
        default: return false;
    }
    cmsHPROFILE source = cmsOpenProfileFromFile(cmyk.profile.c_str(), "r");
    cmsHPROFILE output = cmsOpenProfileFromFile(press.c_str(), "r");
    cmsHTRANSFORM transform =
        source != nullptr && output != nullptr
            ? cmsCreateTransform(source, TYPE_CMYK_16, output, TYPE_CMYK_16, intent,
                                 cmyk.blackPointCompensation ? cmsFLAGS_BLACKPOINTCOMPENSATION : 0)
            : nullptr;
    cmsHPROFILE link = transform != nullptr ? cmsTransform2DeviceLink(transform, 4.3, 0) : nullptr;
    cmsUInt32Number size = 0;
    // The call without a buffer only asks for the size.
    bool ok = link != nullptr && cmsSaveProfileToMem(link, nullptr, &size) && size > 0;
    if (ok) {
        bytes.resize(size);
        ok = cmsSaveProfileToMem(link, bytes.data(), &size);
    }
    if (link != nullptr) cmsCloseProfile(link);
    if (transform != nullptr) cmsDeleteTransform(transform);
    if (source != nullptr) cmsCloseProfile(source);
    if (output != nullptr) cmsCloseProfile(output);
    return ok;
}

}  // namespace

bool writeKPreservingLink(const SourceColour& cmyk, const std::string& pressProfile,
                          const std::string& path) {
    const std::string key = fileKey(cmyk.profile) + "\n" + fileKey(pressProfile) + "\n" +
                            std::to_string(static_cast<int>(cmyk.intent)) +
                            (cmyk.blackPointCompensation ? "b" : "");
    std::vector<unsigned char> bytes;
    {
        std::lock_guard<std::mutex> hold(linksLock);
        auto it = links().find(key);
        if (it != links().end()) bytes = it->second;
    }
    // Empty means not found, since makeLink succeeds only with a size above zero.
    if (bytes.empty()) {
        if (!makeLink(cmyk, pressProfile, bytes)) return false;
        std::lock_guard<std::mutex> hold(linksLock);
        links()[key] = bytes;
    }
    std::FILE* file = std::fopen(path.c_str(), "wb");
    if (file == nullptr) return false;
    const bool written = std::fwrite(bytes.data(), 1, bytes.size(), file) == bytes.size();
    // Closing comes first so that the file is closed after a short write too, and a failed final
    // flush counts as failure.
    return std::fclose(file) == 0 && written;
}

}  // namespace proof
