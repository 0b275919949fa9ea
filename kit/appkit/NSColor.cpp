/*
 * Implements a colour as a small value: four components, an alpha, a tag for the colour space and
 * a catalogue index. The tag decides what the components mean, so the accessors check it before
 * reading and throw on a mismatch, while the conversions switch on it and return a new colour.
 * Catalogue colours copy their CMYK numbers out of a fixed table when they are made; conversions
 * then work from the copy, while naming and equality go by the index.
 */
#include "kit/appkit/NSColor.h"

#include <algorithm>
#include <iterator>

#include "kit/appkit/CMYKDisplayMatching.h"
#include "kit/appkit/NSColorSpace.h"
#include "kit/appkit/NSGraphicsContext.h"
#include "kit/appkit/NumberText.h"
#include "kit/foundation/Exception.h"

namespace kit {

NSColor::NSColor() = default;

namespace {

// The catalogue: its names and the device CMYK value each is drawn and converted with. Index 0
// is no catalogue colour (the name of a device colour is empty).
struct CatalogEntry {
    std::string name;
    std::array<CGFloat, 4> cmyk;
};
// The table is built on the first call and then kept, so callers may hold the returned reference;
// catalogName() hands out a reference into it. An index past the end falls back to entry 0: with
// seven entries, index 7 gives the empty name.
const CatalogEntry& catalogEntry(std::uint8_t index) {
    // Positions matter: the named factories below pass them as plain numbers, so an entry inserted
    // in the middle would shift the colours after it.
    static const CatalogEntry entries[] = {
        {"", {0, 0, 0, 0}},
        {"secondarySelectedControlColor", {0, 0, 0, 0.17}},
        {"alternateSelectedControlColor", {0.9, 0.45, 0, 0.15}},
        {"selectedControlColor", {0.3, 0.12, 0, 0}},
        {"controlBackgroundColor", {0, 0, 0, 0}},
        {"textColor", {0, 0, 0, 1}},
        {"alternateSelectedControlTextColor", {0, 0, 0, 0}},
    };
    return entries[index < std::size(entries) ? index : 0];
}

}  // namespace

NSColor::NSColor(ColorSpace space, std::array<CGFloat, 4> c, CGFloat alpha,
                 std::uint8_t catalogIndex)
    : _c(c), _alpha(alpha), _space(space), _catalogIndex(catalogIndex) {}

NSColor NSColor::catalogColor(std::uint8_t index) {
    return NSColor(ColorSpace::Catalog, catalogEntry(index).cmyk, 1, index);
}

// The index counts only under the Catalog tag; colours of other spaces are sent to entry 0 and its
// empty name.
const std::string& NSColor::catalogName() const {
    return catalogEntry(_space == ColorSpace::Catalog ? _catalogIndex : 0).name;
}

NSColor NSColor::colorWithDeviceCyan(CGFloat c, CGFloat m, CGFloat y, CGFloat k, CGFloat alpha) {
    return NSColor(ColorSpace::DeviceCMYK, {c, m, y, k}, alpha, 0);
}
// Unused components are set to zero because equality compares all four.
NSColor NSColor::colorWithDeviceWhite(CGFloat white, CGFloat alpha) {
    return NSColor(ColorSpace::DeviceWhite, {white, 0, 0, 0}, alpha, 0);
}
NSColor NSColor::colorWithDeviceRed(CGFloat r, CGFloat g, CGFloat b, CGFloat alpha) {
    return NSColor(ColorSpace::DeviceRGB, {r, g, b, 0}, alpha, 0);
}

NSColor NSColor::colorWithSRGBRed(CGFloat r, CGFloat g, CGFloat b, CGFloat alpha) {
    return NSColor(ColorSpace::SRGB, {r, g, b, 0}, alpha, 0);
}

NSColor NSColor::blackColor() { return colorWithDeviceWhite(0, 1); }
NSColor NSColor::whiteColor() { return colorWithDeviceWhite(1, 1); }
NSColor NSColor::clearColor() { return colorWithDeviceWhite(0, 0); }

// Catalogue colours keep a device CMYK value for drawing and conversion.
NSColor NSColor::secondarySelectedControlColor() { return catalogColor(1); }
NSColor NSColor::alternateSelectedControlColor() { return catalogColor(2); }
NSColor NSColor::selectedControlColor() { return catalogColor(3); }
NSColor NSColor::controlBackgroundColor() { return catalogColor(4); }
NSColor NSColor::textColor() { return catalogColor(5); }
NSColor NSColor::alternateSelectedControlTextColor() { return catalogColor(6); }

namespace {
// Being noreturn, it lets each accessor carry on to its return without an else branch.
[[noreturn]] void wrongSpace(const char* component, const NSColor& color) {
    throw NSInvalidArgumentException(std::string("*** -") + component +
                                     " not valid for the NSColor " + color.description());
}
}  // namespace

// A catalogue colour throws here too, although it holds CMYK numbers; convert it with
// colorUsingDeviceCMYK() first.
CGFloat NSColor::cyanComponent() const {
    if (_space != ColorSpace::DeviceCMYK) wrongSpace("cyanComponent", *this);
    return _c[0];
}
CGFloat NSColor::magentaComponent() const {
    if (_space != ColorSpace::DeviceCMYK) wrongSpace("magentaComponent", *this);
    return _c[1];
}
CGFloat NSColor::yellowComponent() const {
    if (_space != ColorSpace::DeviceCMYK) wrongSpace("yellowComponent", *this);
    return _c[2];
}
CGFloat NSColor::blackComponent() const {
    if (_space != ColorSpace::DeviceCMYK) wrongSpace("blackComponent", *this);
    return _c[3];
}
CGFloat NSColor::whiteComponent() const {
    if (_space != ColorSpace::DeviceWhite) wrongSpace("whiteComponent", *this);
    return _c[0];
}
// Red, green and blue can be read in both RGB spaces, with no conversion between them.
CGFloat NSColor::redComponent() const {
    if (_space != ColorSpace::DeviceRGB && _space != ColorSpace::SRGB) {
        wrongSpace("redComponent", *this);
    }
    return _c[0];
}
CGFloat NSColor::greenComponent() const {
    if (_space != ColorSpace::DeviceRGB && _space != ColorSpace::SRGB) {
        wrongSpace("greenComponent", *this);
    }
    return _c[1];
}
CGFloat NSColor::blueComponent() const {
    if (_space != ColorSpace::DeviceRGB && _space != ColorSpace::SRGB) {
        wrongSpace("blueComponent", *this);
    }
    return _c[2];
}

NSColor NSColor::colorUsingDeviceCMYK() const {
    switch (_space) {
        case ColorSpace::DeviceCMYK: return *this;
        // Same numbers under a new tag: the result has no catalogue name, and its CMYK components
        // can be read.
        case ColorSpace::Catalog: return colorWithDeviceCyan(_c[0], _c[1], _c[2], _c[3], _alpha);
        // Grey becomes black ink alone: white 0.25 gives K 0.75.
        case ColorSpace::DeviceWhite: return colorWithDeviceCyan(0, 0, 0, 1 - _c[0], _alpha);
        case ColorSpace::DeviceRGB:
        case ColorSpace::SRGB: {
            // Black is what the brightest channel lacks, and the other inks are scaled to the
            // rest. For RGB 0.5, 0.25, 0: K is 0.5, C is 0, M is 0.25 / 0.5 = 0.5 and Y is 0.5 /
            // 0.5 = 1.
            CGFloat k = 1 - std::max({_c[0], _c[1], _c[2]});
            // Pure black would make the divisor 1 - k zero below.
            if (k >= 1) return colorWithDeviceCyan(0, 0, 0, 1, _alpha);
            return colorWithDeviceCyan((1 - _c[0] - k) / (1 - k), (1 - _c[1] - k) / (1 - k),
                                       (1 - _c[2] - k) / (1 - k), k, _alpha);
        }
    }
    return *this;
}

// Only the model of the requested space is looked at: CMYK gives device CMYK, and any other model
// gives sRGB.
NSColor NSColor::colorUsingColorSpace(const NSColorSpace& space) const {
    if (space.colorSpaceModel() == NSColorSpace::Model::CMYK) return colorUsingDeviceCMYK();
    switch (_space) {
        case ColorSpace::SRGB: return *this;
        // The device numbers are taken over unchanged as sRGB.
        case ColorSpace::DeviceRGB: return colorWithSRGBRed(_c[0], _c[1], _c[2], _alpha);
        case ColorSpace::DeviceWhite: return colorWithSRGBRed(_c[0], _c[0], _c[0], _alpha);
        case ColorSpace::DeviceCMYK: {
            // Device CMYK goes through the shared display matching, whereas catalogue colours
            // below use the naive formula, so equal CMYK numbers need not give equal sRGB ones.
            const auto rgb = CMYKDisplayMatching::shared().sRGBComponentsOfDeviceCMYK(_c[0], _c[1],
                                                                                      _c[2], _c[3]);
            return colorWithSRGBRed(rgb[0], rgb[1], rgb[2], _alpha);
        }
        case ColorSpace::Catalog: {
            const auto rgb =
                CMYKDisplayMatching::naiveRGBComponentsOfDeviceCMYK(_c[0], _c[1], _c[2], _c[3]);
            return colorWithSRGBRed(rgb[0], rgb[1], rgb[2], _alpha);
        }
    }
    return *this;
}

void NSColor::set() const { setFill(); }

void NSColor::setFill() const {
    // Without a current context this does nothing, and the colour is not remembered for a later
    // one.
    if (NSGraphicsContext* ctx = NSGraphicsContext::currentContext()) ctx->setFillColor(*this);
}

// Reads the components directly, not through the checked accessors, since wrongSpace() calls this
// to build its message.
std::string NSColor::description() const {
    using detail::numberText;
    switch (_space) {
        case ColorSpace::DeviceCMYK:
            return "DeviceCMYK " + numberText(_c[0]) + " " + numberText(_c[1]) + " " +
                   numberText(_c[2]) + " " + numberText(_c[3]) + " " + numberText(_alpha);
        case ColorSpace::DeviceWhite:
            return "DeviceWhite " + numberText(_c[0]) + " " + numberText(_alpha);
        case ColorSpace::DeviceRGB:
            return "DeviceRGB " + numberText(_c[0]) + " " + numberText(_c[1]) + " " +
                   numberText(_c[2]) + " " + numberText(_alpha);
        case ColorSpace::SRGB:
            return "sRGB " + numberText(_c[0]) + " " + numberText(_c[1]) + " " + numberText(_c[2]) +
                   " " + numberText(_alpha);
        case ColorSpace::Catalog: return "Catalog " + catalogName();
    }
    return "";
}

// Nothing is converted before comparing: device white 0 and device CMYK 0, 0, 0, 1 are unequal,
// and so are device RGB and sRGB colours with the same numbers. Components are compared exactly,
// without tolerance.
bool NSColor::operator==(const NSColor& other) const {
    if (_space != other._space) return false;
    // The index is enough, as catalogColor() derives the components from it and fixes alpha at 1.
    if (_space == ColorSpace::Catalog) return _catalogIndex == other._catalogIndex;
    return _c == other._c && _alpha == other._alpha;
}

}  // namespace kit
