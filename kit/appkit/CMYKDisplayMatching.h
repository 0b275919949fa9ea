#pragma once

#include <array>
#include <map>
#include <memory>
#include <mutex>
#include <optional>
#include <set>
#include <string>

#include "kit/appkit/AppKitTypes.h"

namespace kit {

class CMYKProfileTransform;

// How device CMYK colours show on a screen: through a CMYK profile of a press into sRGB, so
// that a swatch looks like the ink it stands for. The profile is the file that the user
// default "CMYKDisplayProfile" names (a string, the file's path), else the SWOP press profile
// that Debian's libgs-common ships.
//
// Each profile is read and made into a transform once and kept for the process; a profile
// that cannot be used (missing, unreadable, damaged, not CMYK) is logged once, and while it is
// the one named, colours take the naive formula (1 - c)(1 - k) per channel instead.
//
// Process-wide, one object. The kit runs on one thread, but a front end may paint from
// another: every call takes one mutex, so the kept transforms and colours are never touched
// by two threads at once.
class CMYKDisplayMatching {
  public:
    static constexpr const char* kProfileDefaultsKey = "CMYKDisplayProfile";
    static constexpr const char* kDefaultProfilePath =
        "/usr/share/color/icc/ghostscript/default_cmyk.icc";

    static CMYKDisplayMatching& shared();

    // sRGB red, green and blue (0 to 1) of a device CMYK colour; inks outside 0 to 1 count as
    // their nearest end.
    std::array<CGFloat, 3> sRGBComponentsOfDeviceCMYK(CGFloat c, CGFloat m, CGFloat y, CGFloat k);

    // The naive formula, (1 - c)(1 - k) and so on, with the inks limited to 0 to 1.
    static std::array<CGFloat, 3> naiveRGBComponentsOfDeviceCMYK(CGFloat c, CGFloat m, CGFloat y,
                                                                 CGFloat k);

    // The profile in use now; nothing while the naive formula stands in.
    std::optional<std::string> profilePathInUse();

    // Tests only: forget every transform, every logged profile and the default last read.
    void resetForTesting();
    // Benchmarks only: forget the colours every transform has kept, keeping the transforms, so
    // that colours are converted afresh.
    void forgetKeptColorsForTesting();

  private:
    CMYKDisplayMatching();
    ~CMYKDisplayMatching();
    // Follows the user default: makes or finds the transform of the profile it names.
    void followDefaults();

    std::mutex _mutex;
    bool _followed = false;
    unsigned long _defaultsChangeCount = 0;
    CMYKProfileTransform* _current = nullptr;  // nullptr: the naive formula
    std::optional<std::string> _currentPath;
    std::map<std::string, std::unique_ptr<CMYKProfileTransform>> _transforms;
    std::set<std::string> _unusable;
};

}  // namespace kit
