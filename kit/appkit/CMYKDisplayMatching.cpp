/*
 * Converts device CMYK inks to sRGB fractions for drawing. Each public query takes the lock, lets
 * followDefaults bring the chosen transform up to date, then answers from that state. With a
 * transform chosen, inks go to it as 16-bit values and come back as 16-bit channels. Otherwise the
 * plain formula answers, so a bad profile changes the colours but never fails the call.
 */
#include "kit/appkit/CMYKDisplayMatching.h"

#include <algorithm>
#include <cmath>

#include "kit/appkit/CMYKProfileTransform.h"
#include "kit/foundation/NSLog.h"
#include "kit/foundation/NSUserDefaults.h"

namespace kit {

namespace {

CGFloat limited(CGFloat ink) {
    if (!(ink > 0)) return 0;  // also NaN
    return ink < 1 ? ink : 1;
}

// Limiting comes first because casting NaN or an out-of-range number to an integer is undefined.
// An ink of 0.5 gives 32767.5 + 0.5, so 32768.
std::uint16_t deviceValue(CGFloat ink) {
    // The value is from 0 to 65535, where adding a half and cutting rounds as lround does; the
    // drawn colours are made of exactly this rounding.
    // NOLINTNEXTLINE(bugprone-incorrect-roundings)
    return static_cast<std::uint16_t>(limited(ink) * 65535.0 + 0.5);
}

}  // namespace

CMYKDisplayMatching& CMYKDisplayMatching::shared() {
    static CMYKDisplayMatching matching;
    return matching;
}

CMYKDisplayMatching::CMYKDisplayMatching() = default;
CMYKDisplayMatching::~CMYKDisplayMatching() = default;

// Black scales all three channels: c = 0.2 with k = 0.5 gives red 0.8 * 0.5 = 0.4.
std::array<CGFloat, 3> CMYKDisplayMatching::naiveRGBComponentsOfDeviceCMYK(CGFloat c, CGFloat m,
                                                                           CGFloat y, CGFloat k) {
    const CGFloat white = 1 - limited(k);
    return {(1 - limited(c)) * white, (1 - limited(m)) * white, (1 - limited(y)) * white};
}

// Callers must hold _mutex; this method does not take it.
void CMYKDisplayMatching::followDefaults() {
    const NSUserDefaults& defaults = NSUserDefaults::standardUserDefaults();
    // While the defaults are unchanged the last outcome stands, failure included, so painting
    // touches no file. _followed forces the first pass, whatever the count is.
    if (_followed && defaults.changeCount() == _defaultsChangeCount) return;
    _followed = true;
    _defaultsChangeCount = defaults.changeCount();

    std::string path = kDefaultProfilePath;
    std::string problem;
    if (std::optional<PropertyList> named = defaults.objectForKey(kProfileDefaultsKey)) {
        if (const std::string* text = named->string()) {
            path = *text;
        } else {
            // Without this the built-in path would be loaded in place of the bad setting.
            path.clear();
            problem =
                "the user default \"" + std::string(kProfileDefaultsKey) + "\" is no file path";
        }
    }
    if (path.empty() && problem.empty()) problem = "the user default names no file";

    // Cleared first, so that each return below without a transform leaves the plain formula in
    // force.
    _current = nullptr;
    _currentPath.reset();
    if (problem.empty()) {
        if (auto kept = _transforms.find(path); kept != _transforms.end()) {
            _current = kept->second.get();
            _currentPath = path;
            return;
        }
        if (_unusable.count(path) != 0) return;  // said once already
        if (std::unique_ptr<CMYKProfileTransform> made =
                CMYKProfileTransform::transformWithProfileAtPath(path, problem)) {
            // Taken before the move empties `made`; the map then owns the object, whose address
            // stays the same.
            _current = made.get();
            _currentPath = path;
            _transforms.emplace(path, std::move(made));
            return;
        }
    }
    // Said once for each value of the default that cannot be used (a value that is no path
    // counts as the empty path).
    if (!_unusable.insert(path).second) return;
    NSLog("Colour management: the CMYK profile " +
          (path.empty() ? std::string() : "\"" + path + "\" ") + "cannot be used: " + problem +
          ". Device CMYK colours show by the plain formula (1 - c)(1 - k) instead.");
}

std::array<CGFloat, 3> CMYKDisplayMatching::sRGBComponentsOfDeviceCMYK(CGFloat c, CGFloat m,
                                                                       CGFloat y, CGFloat k) {
    // Held through convert too, since that call writes to the transform's table of kept colours.
    std::lock_guard<std::mutex> lock(_mutex);
    followDefaults();
    if (_current == nullptr) return naiveRGBComponentsOfDeviceCMYK(c, m, y, k);
    const CMYKProfileTransform::SRGB rgb =
        _current->convert({deviceValue(c), deviceValue(m), deviceValue(y), deviceValue(k)});
    constexpr CGFloat kUnit = 1.0 / 65535.0;
    return {rgb[0] * kUnit, rgb[1] * kUnit, rgb[2] * kUnit};
}

std::optional<std::string> CMYKDisplayMatching::profilePathInUse() {
    std::lock_guard<std::mutex> lock(_mutex);
    followDefaults();
    return _currentPath;
}

void CMYKDisplayMatching::resetForTesting() {
    std::lock_guard<std::mutex> lock(_mutex);
    _followed = false;
    // _current points into _transforms, so it is dropped before the map is cleared.
    _current = nullptr;
    _currentPath.reset();
    _transforms.clear();
    _unusable.clear();
}

void CMYKDisplayMatching::forgetKeptColorsForTesting() {
    std::lock_guard<std::mutex> lock(_mutex);
    for (auto& [path, transform] : _transforms) transform->forgetKeptColors();
}

}  // namespace kit
