#include "kit/appkit/CMYKProfileTransform.h"

#include <lcms2.h>
#include <sys/stat.h>

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <vector>

namespace kit {

namespace {

// A profile of a press is a few hundred kilobytes; anything far beyond is no profile.
constexpr long kLargestProfileBytes = 64L * 1024 * 1024;

// LittleCMS reports its errors through the context; the first one is the reason given.
void keepFirstError(cmsContext context, cmsUInt32Number /*code*/, const char* text) {
    auto* reason = static_cast<std::string*>(cmsGetContextUserData(context));
    if (reason != nullptr && reason->empty() && text != nullptr) *reason = text;
}

bool readFile(const std::string& path, std::vector<unsigned char>& bytes, std::string& reason) {
    std::FILE* file = std::fopen(path.c_str(), "rb");
    if (file == nullptr) {
        reason = std::strerror(errno);
        return false;
    }
    struct stat status {};
    if (::fstat(::fileno(file), &status) != 0 || !S_ISREG(status.st_mode)) {
        std::fclose(file);
        reason = "the path names no file";
        return false;
    }
    bool ok = std::fseek(file, 0, SEEK_END) == 0;
    const long size = ok ? std::ftell(file) : -1;
    ok = ok && size >= 0 && std::fseek(file, 0, SEEK_SET) == 0;
    if (!ok) {
        reason = "the file cannot be read";
    } else if (size > kLargestProfileBytes) {
        reason = "the file is too large for a profile";
        ok = false;
    } else {
        bytes.resize(static_cast<std::size_t>(size));
        ok = std::fread(bytes.data(), 1, bytes.size(), file) == bytes.size();
        if (!ok) reason = "the file cannot be read";
    }
    std::fclose(file);
    return ok;
}

}  // namespace

// The LittleCMS objects behind one transform. The context carries the error text of the
// profile's reading, so it outlives everything made in it.
struct CMYKProfileTransform::Handles {
    std::string errorText;
    cmsContext context = nullptr;
    cmsHTRANSFORM transform = nullptr;

    Handles() : context(cmsCreateContext(nullptr, &errorText)) {
        if (context != nullptr) cmsSetLogErrorHandlerTHR(context, keepFirstError);
    }
    ~Handles() {
        if (transform != nullptr) cmsDeleteTransform(transform);
        if (context != nullptr) cmsDeleteContext(context);
    }
    Handles(const Handles&) = delete;
    Handles& operator=(const Handles&) = delete;
};

std::unique_ptr<CMYKProfileTransform> CMYKProfileTransform::transformWithProfileAtPath(
    const std::string& path, std::string& reason) {
    reason.clear();
    std::vector<unsigned char> bytes;
    if (!readFile(path, bytes, reason)) return nullptr;

    auto handles = std::make_unique<Handles>();
    if (handles->context == nullptr) {
        reason = "no colour management context could be made";
        return nullptr;
    }
    const auto withLibraryText = [&](const std::string& what) {
        return handles->errorText.empty() ? what : what + " (" + handles->errorText + ")";
    };

    cmsHPROFILE cmyk = cmsOpenProfileFromMemTHR(handles->context, bytes.data(),
                                                static_cast<cmsUInt32Number>(bytes.size()));
    if (cmyk == nullptr) {
        reason = withLibraryText("the file is no ICC profile");
        return nullptr;
    }
    if (cmsGetColorSpace(cmyk) != cmsSigCmykData) {
        cmsCloseProfile(cmyk);
        reason = "the profile is not for CMYK colours";
        return nullptr;
    }
    cmsHPROFILE srgb = cmsCreate_sRGBProfileTHR(handles->context);
    if (srgb != nullptr) {
        handles->transform = cmsCreateTransformTHR(
            handles->context, cmyk, TYPE_CMYK_16, srgb, TYPE_RGB_16,
            INTENT_RELATIVE_COLORIMETRIC, cmsFLAGS_BLACKPOINTCOMPENSATION);
        cmsCloseProfile(srgb);
    }
    cmsCloseProfile(cmyk);
    if (handles->transform == nullptr) {
        reason = withLibraryText("the profile cannot convert to sRGB");
        return nullptr;
    }
    return std::unique_ptr<CMYKProfileTransform>(new CMYKProfileTransform(std::move(handles)));
}

CMYKProfileTransform::CMYKProfileTransform(std::unique_ptr<Handles> handles)
    : _handles(std::move(handles)) {}

CMYKProfileTransform::~CMYKProfileTransform() = default;

namespace {
// Room for 16,384 colours before the table grows: the editor's three standard libraries fit.
constexpr int kFirstKeptBits = 15;

std::size_t slotOf(std::uint64_t inks, int bits) {
    // Fibonacci hashing: the ink values differ mostly in their low bits.
    return static_cast<std::size_t>((inks * 0x9E3779B97F4A7C15ull) >> (64 - bits));
}
}  // namespace

void CMYKProfileTransform::forgetKeptColors() {
    std::fill(_kept.begin(), _kept.end(), Slot{});
    _keptCount = 0;
}

void CMYKProfileTransform::growKept() {
    std::vector<Slot> old = std::move(_kept);
    _keptBits = _keptBits == 0 ? kFirstKeptBits : _keptBits + 1;
    _kept.assign(std::size_t{1} << _keptBits, Slot{});
    _keptCount = 0;
    for (const Slot& slot : old) {
        if (slot.rgb != 0) keep(slot.inks, slot.rgb);
    }
}

void CMYKProfileTransform::keep(std::uint64_t inks, std::uint64_t rgb) {
    const std::size_t mask = _kept.size() - 1;
    std::size_t at = slotOf(inks, _keptBits);
    while (_kept[at].rgb != 0) at = (at + 1) & mask;
    _kept[at] = Slot{inks, rgb};
    ++_keptCount;
}

CMYKProfileTransform::SRGB CMYKProfileTransform::convert(const DeviceCMYK& cmyk) {
    const std::uint64_t inks = (std::uint64_t{cmyk[0]} << 48) | (std::uint64_t{cmyk[1]} << 32) |
                               (std::uint64_t{cmyk[2]} << 16) | std::uint64_t{cmyk[3]};
    if (!_kept.empty()) {
        const std::size_t mask = _kept.size() - 1;
        for (std::size_t at = slotOf(inks, _keptBits); _kept[at].rgb != 0; at = (at + 1) & mask) {
            if (_kept[at].inks == inks) {
                const std::uint64_t v = _kept[at].rgb;
                return {static_cast<std::uint16_t>(v >> 32), static_cast<std::uint16_t>(v >> 16),
                        static_cast<std::uint16_t>(v)};
            }
        }
    }
    SRGB rgb{};
    cmsDoTransform(_handles->transform, cmyk.data(), rgb.data(), 1);
    if (_keptCount >= kMostKeptColors) forgetKeptColors();
    if (2 * (_keptCount + 1) > _kept.size()) growKept();
    keep(inks, kKept | (std::uint64_t{rgb[0]} << 32) | (std::uint64_t{rgb[1]} << 16) | rgb[2]);
    return rgb;
}

}  // namespace kit
