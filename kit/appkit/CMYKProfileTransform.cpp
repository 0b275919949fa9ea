#include "kit/appkit/CMYKProfileTransform.h"

#include <lcms2.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cmath>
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
    // Opened without blocking, so a FIFO named as the profile is refused below instead of
    // hanging the pane; a regular file reads the same either way.
    const int fd = ::open(path.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
    std::FILE* file = fd >= 0 ? ::fdopen(fd, "rb") : nullptr;
    if (file == nullptr) {
        reason = std::strerror(errno);
        if (fd >= 0) ::close(fd);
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

namespace {

// A LittleCMS context for reading one profile; it keeps the first error text that LittleCMS
// reports while the profile is read and the transform made.
class Context {
  public:
    Context() : _context(cmsCreateContext(nullptr, &_errorText)) {
        if (_context != nullptr) cmsSetLogErrorHandlerTHR(_context, keepFirstError);
    }
    ~Context() {
        if (_context != nullptr) cmsDeleteContext(_context);
    }
    Context(const Context&) = delete;
    Context& operator=(const Context&) = delete;

    cmsContext get() const { return _context; }
    std::string withLibraryText(const std::string& what) const {
        return _errorText.empty() ? what : what + " (" + _errorText + ")";
    }

  private:
    std::string _errorText;
    cmsContext _context;
};

// sRGB with sRGB's white and primaries, as LittleCMS makes its own, but with linear curves.
cmsHPROFILE createLinearSRGBProfile(cmsContext context) {
    cmsCIExyY white;
    cmsWhitePointFromTemp(&white, 6504);
    const cmsCIExyYTRIPLE primaries = {{0.64, 0.33, 1.0}, {0.30, 0.60, 1.0}, {0.15, 0.06, 1.0}};
    cmsToneCurve* linear = cmsBuildGamma(context, 1.0);
    if (linear == nullptr) return nullptr;
    cmsToneCurve* curves[3] = {linear, linear, linear};
    cmsHPROFILE profile = cmsCreateRGBProfileTHR(context, &white, &primaries, curves);
    cmsFreeToneCurve(linear);
    return profile;
}

// sRGB's encoding of linear light in 0 to 1, tabulated so finely that linear interpolation
// between entries is off by less than 1/50,000.
constexpr int kEncodingSteps = 4096;
const std::vector<float>& sRGBEncoding() {
    static const std::vector<float> table = [] {
        std::vector<float> t(kEncodingSteps + 2);
        for (int i = 0; i <= kEncodingSteps; ++i) {
            const double light = static_cast<double>(i) / kEncodingSteps;
            t[static_cast<std::size_t>(i)] = static_cast<float>(
                light <= 0.0031308 ? 12.92 * light : 1.055 * std::pow(light, 1 / 2.4) - 0.055);
        }
        t[kEncodingSteps + 1] = t[kEncodingSteps];
        return t;
    }();
    return table;
}

std::uint16_t encoded(double light) {
    if (!(light > 0)) return 0;
    if (light >= 1) return 65535;
    const std::vector<float>& table = sRGBEncoding();
    const double at = light * kEncodingSteps;
    const auto i = static_cast<std::size_t>(at);
    const double v = table[i] + (at - static_cast<double>(i)) * (table[i + 1] - table[i]);
    return static_cast<std::uint16_t>(std::clamp(v, 0.0, 1.0) * 65535.0 + 0.5);
}

}  // namespace

std::unique_ptr<CMYKProfileTransform> CMYKProfileTransform::transformWithProfileAtPath(
    const std::string& path, std::string& reason) {
    reason.clear();
    std::vector<unsigned char> bytes;
    if (!readFile(path, bytes, reason)) return nullptr;

    Context context;
    if (context.get() == nullptr) {
        reason = "no colour management context could be made";
        return nullptr;
    }
    cmsHPROFILE cmyk = cmsOpenProfileFromMemTHR(context.get(), bytes.data(),
                                                static_cast<cmsUInt32Number>(bytes.size()));
    if (cmyk == nullptr) {
        reason = context.withLibraryText("the file is no ICC profile");
        return nullptr;
    }
    if (cmsGetColorSpace(cmyk) != cmsSigCmykData) {
        cmsCloseProfile(cmyk);
        reason = "the profile is not for CMYK colours";
        return nullptr;
    }
    cmsHTRANSFORM transform = nullptr;
    if (cmsHPROFILE linear = createLinearSRGBProfile(context.get())) {
        transform = cmsCreateTransformTHR(context.get(), cmyk, TYPE_CMYK_FLT, linear,
                                          TYPE_RGB_FLT, INTENT_RELATIVE_COLORIMETRIC,
                                          cmsFLAGS_BLACKPOINTCOMPENSATION);
        cmsCloseProfile(linear);
    }
    cmsCloseProfile(cmyk);
    if (transform == nullptr) {
        reason = context.withLibraryText("the profile cannot convert to sRGB");
        return nullptr;
    }

    // Every grid point at once; LittleCMS takes floating-point inks in per cent.
    constexpr int n = kGridPoints;
    constexpr std::size_t points = std::size_t{n} * n * n * n;
    std::vector<float> inks;
    inks.reserve(points * 4);
    for (int c = 0; c < n; ++c)
        for (int m = 0; m < n; ++m)
            for (int y = 0; y < n; ++y)
                for (int k = 0; k < n; ++k)
                    for (int ink : {c, m, y, k}) inks.push_back(100.0f * ink / (n - 1));
    std::vector<float> light(points * 3);
    cmsDoTransform(transform, inks.data(), light.data(), static_cast<cmsUInt32Number>(points));
    cmsDeleteTransform(transform);

    std::vector<GridPoint> grid(points);
    for (std::size_t i = 0; i < points; ++i) {
        for (std::size_t j = 0; j < 3; ++j) {
            // Far beyond the gamut a point only needs to stay beyond it.
            const double v = light[i * 3 + j];
            const double units =
                std::isfinite(v) ? std::clamp(v * kLinearUnits, -32767.0, 32767.0) : 0.0;
            grid[i][j] = static_cast<std::int16_t>(std::lround(units));
        }
    }
    return std::unique_ptr<CMYKProfileTransform>(new CMYKProfileTransform(std::move(grid)));
}

CMYKProfileTransform::CMYKProfileTransform(std::vector<GridPoint> grid) : _grid(std::move(grid)) {}

CMYKProfileTransform::~CMYKProfileTransform() = default;

CMYKProfileTransform::SRGB CMYKProfileTransform::interpolate(const DeviceCMYK& cmyk) const {
    constexpr int n = kGridPoints;
    int cell[4];
    double f[4];
    for (std::size_t a = 0; a < 4; ++a) {
        const double x = cmyk[a] * ((n - 1) / 65535.0);
        const int i = std::min(static_cast<int>(x), n - 2);
        cell[a] = i;
        f[a] = x - i;
    }
    // Strides of cyan, magenta and yellow; black's is 1.
    constexpr std::ptrdiff_t sc = n * n * n, sm = n * n, sy = n;
    const GridPoint* p0 =
        &_grid[static_cast<std::size_t>(cell[0] * sc + cell[1] * sm + cell[2] * sy + cell[3])];
    // The tetrahedron of the cube that holds the colour: from the corner p0 along the inks in
    // the order of their fractions, largest first, to the far corner p3.
    const double fc = f[0], fm = f[1], fy = f[2];
    std::ptrdiff_t d1 = 0, d2 = 0;
    double w1 = 0, w2 = 0, w3 = 0;
    if (fc >= fm) {
        if (fm >= fy) {
            d1 = sc, d2 = sc + sm, w1 = fc, w2 = fm, w3 = fy;
        } else if (fc >= fy) {
            d1 = sc, d2 = sc + sy, w1 = fc, w2 = fy, w3 = fm;
        } else {
            d1 = sy, d2 = sc + sy, w1 = fy, w2 = fc, w3 = fm;
        }
    } else if (fc >= fy) {
        d1 = sm, d2 = sc + sm, w1 = fm, w2 = fc, w3 = fy;
    } else if (fm >= fy) {
        d1 = sm, d2 = sm + sy, w1 = fm, w2 = fy, w3 = fc;
    } else {
        d1 = sy, d2 = sm + sy, w1 = fy, w2 = fm, w3 = fc;
    }
    const GridPoint* p1 = p0 + d1;
    const GridPoint* p2 = p0 + d2;
    const GridPoint* p3 = p0 + (sc + sm + sy);
    SRGB rgb{};
    for (std::size_t j = 0; j < 3; ++j) {
        double slices[2];
        for (std::size_t black = 0; black < 2; ++black) {
            const double v0 = p0[black][j], v1 = p1[black][j], v2 = p2[black][j],
                         v3 = p3[black][j];
            slices[black] = v0 + w1 * (v1 - v0) + w2 * (v2 - v1) + w3 * (v3 - v2);
        }
        const double units = slices[0] + f[3] * (slices[1] - slices[0]);
        rgb[j] = encoded(units / kLinearUnits);
    }
    return rgb;
}

namespace {
// Room for 16,384 colours before the table grows: the editor's three standard libraries fit.
constexpr int kFirstKeptBits = 15;

// Fibonacci hashing: the ink values differ mostly in their low bits.
std::uint64_t hashOfInks(std::uint64_t inks) { return inks * 0x9E3779B97F4A7C15ull; }
}  // namespace

void CMYKProfileTransform::forgetKeptColors() {
    std::fill(_keptTags.begin(), _keptTags.end(), std::uint8_t{0});
    _keptCount = 0;
}

void CMYKProfileTransform::growKept() {
    const std::vector<Slot> oldSlots = std::move(_kept);
    const std::vector<std::uint8_t> oldTags = std::move(_keptTags);
    _keptBits = _keptBits == 0 ? kFirstKeptBits : _keptBits + 1;
    _kept.assign(std::size_t{1} << _keptBits, Slot{});
    _keptTags.assign(_kept.size(), 0);
    _keptCount = 0;
    for (std::size_t i = 0; i < oldSlots.size(); ++i) {
        if (oldTags[i] != 0) keep(hashOfInks(oldSlots[i].inks), oldSlots[i].inks, oldSlots[i].rgb);
    }
}

void CMYKProfileTransform::keep(std::uint64_t hash, std::uint64_t inks, std::uint64_t rgb) {
    const std::size_t mask = _kept.size() - 1;
    std::size_t at = slotOfHash(hash);
    while (_keptTags[at] != 0) at = (at + 1) & mask;
    _keptTags[at] = tagOfHash(hash);
    _kept[at] = Slot{inks, rgb};
    ++_keptCount;
}

CMYKProfileTransform::SRGB CMYKProfileTransform::convert(const DeviceCMYK& cmyk) {
    const std::uint64_t inks = (std::uint64_t{cmyk[0]} << 48) | (std::uint64_t{cmyk[1]} << 32) |
                               (std::uint64_t{cmyk[2]} << 16) | std::uint64_t{cmyk[3]};
    const std::uint64_t hash = hashOfInks(inks);
    if (!_kept.empty()) {
        const std::size_t mask = _kept.size() - 1;
        const std::uint8_t tag = tagOfHash(hash);
        for (std::size_t at = slotOfHash(hash); _keptTags[at] != 0; at = (at + 1) & mask) {
            if (_keptTags[at] == tag && _kept[at].inks == inks) {
                const std::uint64_t v = _kept[at].rgb;
                return {static_cast<std::uint16_t>(v >> 32), static_cast<std::uint16_t>(v >> 16),
                        static_cast<std::uint16_t>(v)};
            }
        }
    }
    const SRGB rgb = interpolate(cmyk);
    if (_keptCount >= kMostKeptColors) forgetKeptColors();
    if (2 * (_keptCount + 1) > _kept.size()) growKept();
    keep(hash, inks, (std::uint64_t{rgb[0]} << 32) | (std::uint64_t{rgb[1]} << 16) | rgb[2]);
    return rgb;
}

}  // namespace kit
