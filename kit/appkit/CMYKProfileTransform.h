#pragma once

#include <array>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace kit {

// One CMYK output profile made into a transform to sRGB, relative colorimetric with black
// point compensation: how the press's inks look on a screen. The transform is made once, when
// the profile is read, and every colour it has converted is kept, so that a colour seen before
// is a lookup.
//
// Colours enter as 16-bit device values (0 to 65535 per ink), which is also what the transform
// itself works in, so the kept colours are exactly what the transform would answer again.
// Not safe for use from two threads at once: CMYKDisplayMatching serialises its callers.
class CMYKProfileTransform {
  public:
    using DeviceCMYK = std::array<std::uint16_t, 4>;
    using SRGB = std::array<std::uint16_t, 3>;

    // nullptr, with the reason in `reason`, when the file cannot be read or holds no usable
    // CMYK profile (damaged, another colour space, a kind that cannot convert to sRGB).
    static std::unique_ptr<CMYKProfileTransform> transformWithProfileAtPath(
        const std::string& path, std::string& reason);

    CMYKProfileTransform(const CMYKProfileTransform&) = delete;
    CMYKProfileTransform& operator=(const CMYKProfileTransform&) = delete;
    ~CMYKProfileTransform();

    SRGB convert(const DeviceCMYK& cmyk);

    // Colours kept so far; forgetting them leaves the transform as it is.
    std::size_t keptColorCount() const { return _keptCount; }
    void forgetKeptColors();

  private:
    struct Handles;
    explicit CMYKProfileTransform(std::unique_ptr<Handles> handles);

    // Past this many kept colours the store starts afresh, so that a process that meets an
    // endless stream of colours does not grow without bound; every library the editor shows
    // fits well below it.
    static constexpr std::size_t kMostKeptColors = std::size_t{1} << 18;

    // The kept colours: an open-addressed table of (inks, sRGB | kKept) slots, a power of two
    // long and at most half full, so that finding a colour costs one or two probes and keeping
    // one allocates nothing as a rule.
    static constexpr std::uint64_t kKept = std::uint64_t{1} << 63;
    struct Slot {
        std::uint64_t inks = 0;
        std::uint64_t rgb = 0;  // 0: an empty slot
    };
    void keep(std::uint64_t inks, std::uint64_t rgb);
    void growKept();

    std::unique_ptr<Handles> _handles;
    std::vector<Slot> _kept;
    std::size_t _keptCount = 0;
    int _keptBits = 0;
};

}  // namespace kit
