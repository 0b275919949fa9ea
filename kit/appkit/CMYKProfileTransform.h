#pragma once

#include <array>
#include <cstdint>
#include <cstring>
#include <memory>
#include <string>
#include <vector>

namespace kit {

// One CMYK output profile made into a transform to sRGB, relative colorimetric with black
// point compensation: how the press's inks look on a screen. The transform is made once, when
// the profile is read, and every colour it has converted is kept, so that a colour seen before
// is a lookup.
//
// Making it, LittleCMS evaluates the whole profile in floating point at the points of a grid
// of 17 per ink, into linear sRGB light without limiting it to the gamut. A colour is then
// interpolated in that grid (tetrahedral in cyan, magenta and yellow, linear in black), limited
// to the gamut and only then encoded for sRGB. Interpolating in linear light, before the gamut
// is cut, keeps strong cyans and greens (which lie outside sRGB) close to the exact answer,
// where interpolating values already cut to the gamut strays by many steps of 255.
//
// Colours enter as 16-bit device values (0 to 65535 per ink) and leave as 16-bit sRGB values.
// Not safe for use from two threads at once: CMYKDisplayMatching serialises its callers.
class CMYKProfileTransform {
  public:
    using DeviceCMYK = std::array<std::uint16_t, 4>;
    using SRGB = std::array<std::uint16_t, 3>;

    // nullptr, with the reason in `reason`, when the file cannot be read or holds no usable
    // CMYK profile (damaged, another colour space, a kind that cannot convert to sRGB).
    static std::unique_ptr<CMYKProfileTransform> transformWithProfileAtPath(const std::string& path,
                                                                            std::string& reason);

    CMYKProfileTransform(const CMYKProfileTransform&) = delete;
    CMYKProfileTransform& operator=(const CMYKProfileTransform&) = delete;
    ~CMYKProfileTransform();

    SRGB convert(const DeviceCMYK& cmyk);

    // Colours kept so far; forgetting them leaves the transform as it is.
    std::size_t keptColorCount() const { return _keptCount; }
    void forgetKeptColors();

    // The points per ink of the grid.
    static constexpr int kGridPoints = 17;

  private:
    // Linear sRGB light of a grid point, red, green and blue in units of 1/kLinearUnits.
    using GridPoint = std::array<std::int16_t, 3>;
    static constexpr double kLinearUnits = 16384.0;

    explicit CMYKProfileTransform(std::vector<GridPoint> grid);
    // Red, green and blue packed from bit 0 up, as the kept colours hold them: a whole word
    // in a register, and the very bytes of an SRGB, so that it is answered without storing
    // three halves and reading them back.
    std::uint64_t interpolate(const DeviceCMYK& cmyk) const;
    static SRGB unpacked(std::uint64_t rgb) {
        const std::uint16_t halves[3] = {static_cast<std::uint16_t>(rgb),
                                         static_cast<std::uint16_t>(rgb >> 16),
                                         static_cast<std::uint16_t>(rgb >> 32)};
        SRGB out;
        std::memcpy(out.data(), halves, sizeof halves);
        return out;
    }

    // Past this many kept colours the store starts afresh, so that a process that meets an
    // endless stream of colours does not grow without bound; every library the editor shows
    // fits well below it.
    static constexpr std::size_t kMostKeptColors = std::size_t{1} << 18;

    // The kept colours: an open-addressed table, a power of two long and at most half full,
    // so that finding a colour costs one or two probes and keeping one allocates nothing as a
    // rule. Beside it a byte for each slot (0: empty, else a few bits of the colour's hash) is
    // probed first: it is small enough to stay in the cache, so a colour not seen before is
    // told at once, without reading the large table.
    struct Slot {
        std::uint64_t inks = 0;
        std::uint64_t rgb = 0;
    };
    void keep(std::uint64_t hash, std::uint64_t inks, std::uint64_t rgb);
    void growKept();
    std::size_t slotOfHash(std::uint64_t hash) const { return hash >> (64 - _keptBits); }
    std::uint8_t tagOfHash(std::uint64_t hash) const {
        return static_cast<std::uint8_t>((hash >> (56 - _keptBits)) | 1);
    }

    // Indexed by ((c * 17 + m) * 17 + y) * 17 + k, so that the two black neighbours that every
    // interpolation reads lie side by side.
    std::vector<GridPoint> _grid;
    const float* _encoding;  // sRGB's encoding curve, tabulated once for the process
    std::vector<Slot> _kept;
    std::vector<std::uint8_t> _keptTags;
    std::size_t _keptCount = 0;
    int _keptBits = 0;
};

}  // namespace kit
