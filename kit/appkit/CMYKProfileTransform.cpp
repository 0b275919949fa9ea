#include "kit/appkit/CMYKProfileTransform.h"

#include <fcntl.h>
#include <lcms2.h>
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

// The 16-bit sRGB value of linear light given in steps of the table. Single precision is
// ample: the grid's own values are held to 1/16384, far finer than the answer's 1/65535.
// Without branches: light beyond the gamut, on either side, is common in strong colours, and a
// branch on it would be guessed wrong often, so the limits are taken on integers (where they
// compile to conditional moves). Below 0 the entry is the first and the result, negative, is
// limited to 0; at or above the top it is the last, which is doubled so as to read 1.
std::uint64_t encoded(const float* table, float steps) {
    const int i = std::clamp(static_cast<int>(steps), 0, kEncodingSteps);
    const float v = table[i] + (steps - static_cast<float>(i)) * (table[i + 1] - table[i]);
    // Below 0 the value is clamped to 0 either way, and from 0 on adding a half and cutting
    // rounds as lround does; the drawn colours are made of exactly this rounding.
    // NOLINTNEXTLINE(bugprone-incorrect-roundings)
    return static_cast<std::uint64_t>(std::clamp(static_cast<int>(v * 65535.0f + 0.5f), 0, 65535));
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
        transform =
            cmsCreateTransformTHR(context.get(), cmyk, TYPE_CMYK_FLT, linear, TYPE_RGB_FLT,
                                  INTENT_RELATIVE_COLORIMETRIC, cmsFLAGS_BLACKPOINTCOMPENSATION);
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

    // One point more than the grid holds: see interpolate.
    std::vector<GridPoint> grid(points + 1);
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

CMYKProfileTransform::CMYKProfileTransform(std::vector<GridPoint> grid)
    : _grid(std::move(grid)), _encoding(sRGBEncoding().data()) {}

CMYKProfileTransform::~CMYKProfileTransform() = default;

std::uint64_t CMYKProfileTransform::interpolate(const DeviceCMYK& cmyk) const {
    constexpr int n = kGridPoints;
    constexpr float kPointsPerValue = static_cast<float>((n - 1) / 65535.0);
    int cell[4];
    float f[4];
    for (std::size_t a = 0; a < 4; ++a) {
        const float x = static_cast<float>(cmyk[a]) * kPointsPerValue;
        const int i = std::min(static_cast<int>(x), n - 2);
        cell[a] = i;
        f[a] = x - static_cast<float>(i);
    }
    // Strides of cyan, magenta and yellow; black's is 1.
    constexpr std::ptrdiff_t sc = std::ptrdiff_t{n} * n * n, sm = std::ptrdiff_t{n} * n, sy = n;
    const GridPoint* p0 =
        &_grid[static_cast<std::size_t>(cell[0] * sc + cell[1] * sm + cell[2] * sy + cell[3])];
    // The tetrahedron of the cube that holds the colour: from the corner p0 along the inks in
    // the order of their fractions, largest first, to the far corner p3. The order is looked up
    // from the three comparisons of the fractions rather than branched on: colours come in no
    // order, so such branches would be guessed wrong about every other time.
    struct Tetrahedron {
        std::uint8_t first, second, third;  // the inks, largest fraction first
        std::int32_t d1, d2;                // offsets of the corners p1 and p2 from p0
    };
    static constexpr Tetrahedron kTetrahedra[8] = {
        // bit 0: c >= m, bit 1: m >= y, bit 2: c >= y
        {2, 1, 0, sy, sm + sy},  // y > m > c
        {2, 0, 1, sy, sc + sy},  // y > c >= m
        {1, 2, 0, sm, sm + sy},  // m >= y > c
        {0, 0, 0, 0, 0},         // c >= m >= y, yet y > c: cannot be
        {0, 0, 0, 0, 0},         // m > c >= y, yet y > m: cannot be
        {0, 2, 1, sc, sc + sy},  // c >= y > m
        {1, 0, 2, sm, sc + sm},  // m > c >= y
        {0, 1, 2, sc, sc + sm},  // c >= m >= y
    };
    const Tetrahedron& t =
        kTetrahedra[(f[0] >= f[1] ? 1 : 0) | (f[1] >= f[2] ? 2 : 0) | (f[0] >= f[2] ? 4 : 0)];
    const std::ptrdiff_t d1 = t.d1, d2 = t.d2;
    const float w1 = f[t.first], w2 = f[t.second], w3 = f[t.third];
    // As weights of the four corners, so that each channel is one sum of products.
    const float a0 = 1 - w1, a1 = w1 - w2, a2 = w2 - w3, a3 = w3;
    const GridPoint* p1 = p0 + d1;
    const GridPoint* p2 = p0 + d2;
    const GridPoint* p3 = p0 + (sc + sm + sy);
    // Each corner's two black neighbours lie side by side: red, green and blue at black k,
    // then at k + 1. They are read as two short vectors, (r0 g0 b0 r1) and (g1 b1 - -), and
    // weighted at once; the grid is one point longer than it need be, so that the second
    // read of the last corner stays within it.
    using Shorts = std::int16_t __attribute__((vector_size(8)));
    using Floats = float __attribute__((vector_size(16)));
    const float fk = f[3], nk = 1 - fk;
    Floats low{}, high{};
    const GridPoint* const corners[4] = {p0, p1, p2, p3};
    const float weights[4] = {a0, a1, a2, a3};
    for (std::size_t i = 0; i < 4; ++i) {
        Shorts s[2];
        std::memcpy(s, corners[i], sizeof s);
        const float atK = weights[i] * nk, atNextK = weights[i] * fk;
        low += __builtin_convertvector(s[0], Floats) * Floats{atK, atK, atK, atNextK};
        high += __builtin_convertvector(s[1], Floats) * Floats{atNextK, atNextK, 0, 0};
    }
    constexpr float kStepsPerUnit = static_cast<float>(kEncodingSteps / kLinearUnits);
    return encoded(_encoding, (low[0] + low[3]) * kStepsPerUnit) |
           encoded(_encoding, (low[1] + high[0]) * kStepsPerUnit) << 16 |
           encoded(_encoding, (low[2] + high[1]) * kStepsPerUnit) << 32;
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
            if (_keptTags[at] == tag && _kept[at].inks == inks) return unpacked(_kept[at].rgb);
        }
    }
    const std::uint64_t rgb = interpolate(cmyk);
    if (_keptCount >= kMostKeptColors) forgetKeptColors();
    if (2 * (_keptCount + 1) > _kept.size()) growKept();
    keep(hash, inks, rgb);
    return unpacked(rgb);
}

}  // namespace kit
