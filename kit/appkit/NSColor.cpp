#include "kit/appkit/NSColor.h"

#include <algorithm>

#include "kit/appkit/CMYKDisplayMatching.h"
#include "kit/appkit/NSColorSpace.h"
#include "kit/appkit/NSGraphicsContext.h"
#include "kit/appkit/NumberText.h"
#include "kit/foundation/Exception.h"

namespace kit {

NSColor::NSColor() = default;

NSColor::NSColor(ColorSpace space, std::array<CGFloat, 4> c, CGFloat alpha, std::string catalogName)
    : _space(space), _c(c), _alpha(alpha), _catalogName(std::move(catalogName)) {}

NSColor NSColor::colorWithDeviceCyan(CGFloat c, CGFloat m, CGFloat y, CGFloat k, CGFloat alpha) {
    return NSColor(ColorSpace::DeviceCMYK, {c, m, y, k}, alpha, "");
}
NSColor NSColor::colorWithDeviceWhite(CGFloat white, CGFloat alpha) {
    return NSColor(ColorSpace::DeviceWhite, {white, 0, 0, 0}, alpha, "");
}
NSColor NSColor::colorWithDeviceRed(CGFloat r, CGFloat g, CGFloat b, CGFloat alpha) {
    return NSColor(ColorSpace::DeviceRGB, {r, g, b, 0}, alpha, "");
}

NSColor NSColor::colorWithSRGBRed(CGFloat r, CGFloat g, CGFloat b, CGFloat alpha) {
    return NSColor(ColorSpace::SRGB, {r, g, b, 0}, alpha, "");
}

NSColor NSColor::blackColor() { return colorWithDeviceWhite(0, 1); }
NSColor NSColor::whiteColor() { return colorWithDeviceWhite(1, 1); }
NSColor NSColor::clearColor() { return colorWithDeviceWhite(0, 0); }

// Catalogue colours keep a device CMYK value for drawing and conversion.
NSColor NSColor::secondarySelectedControlColor() {
    return NSColor(ColorSpace::Catalog, {0, 0, 0, 0.17}, 1, "secondarySelectedControlColor");
}
NSColor NSColor::alternateSelectedControlColor() {
    return NSColor(ColorSpace::Catalog, {0.9, 0.45, 0, 0.15}, 1, "alternateSelectedControlColor");
}
NSColor NSColor::selectedControlColor() {
    return NSColor(ColorSpace::Catalog, {0.3, 0.12, 0, 0}, 1, "selectedControlColor");
}
NSColor NSColor::controlBackgroundColor() {
    return NSColor(ColorSpace::Catalog, {0, 0, 0, 0}, 1, "controlBackgroundColor");
}
NSColor NSColor::textColor() { return NSColor(ColorSpace::Catalog, {0, 0, 0, 1}, 1, "textColor"); }
NSColor NSColor::alternateSelectedControlTextColor() {
    return NSColor(ColorSpace::Catalog, {0, 0, 0, 0}, 1, "alternateSelectedControlTextColor");
}

namespace {
[[noreturn]] void wrongSpace(const char* component, const NSColor& color) {
    throw NSInvalidArgumentException(std::string("*** -") + component +
                                     " not valid for the NSColor " + color.description());
}
}  // namespace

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
        case ColorSpace::Catalog: return colorWithDeviceCyan(_c[0], _c[1], _c[2], _c[3], _alpha);
        case ColorSpace::DeviceWhite: return colorWithDeviceCyan(0, 0, 0, 1 - _c[0], _alpha);
        case ColorSpace::DeviceRGB:
        case ColorSpace::SRGB: {
            CGFloat k = 1 - std::max({_c[0], _c[1], _c[2]});
            if (k >= 1) return colorWithDeviceCyan(0, 0, 0, 1, _alpha);
            return colorWithDeviceCyan((1 - _c[0] - k) / (1 - k), (1 - _c[1] - k) / (1 - k),
                                       (1 - _c[2] - k) / (1 - k), k, _alpha);
        }
    }
    return *this;
}

NSColor NSColor::colorUsingColorSpace(const NSColorSpace& space) const {
    if (space.colorSpaceModel() == NSColorSpace::Model::CMYK) return colorUsingDeviceCMYK();
    switch (_space) {
        case ColorSpace::SRGB: return *this;
        case ColorSpace::DeviceRGB: return colorWithSRGBRed(_c[0], _c[1], _c[2], _alpha);
        case ColorSpace::DeviceWhite: return colorWithSRGBRed(_c[0], _c[0], _c[0], _alpha);
        case ColorSpace::DeviceCMYK: {
            const auto rgb = CMYKDisplayMatching::shared().sRGBComponentsOfDeviceCMYK(
                _c[0], _c[1], _c[2], _c[3]);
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
    if (NSGraphicsContext* ctx = NSGraphicsContext::currentContext()) ctx->setFillColor(*this);
}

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
            return "sRGB " + numberText(_c[0]) + " " + numberText(_c[1]) + " " +
                   numberText(_c[2]) + " " + numberText(_alpha);
        case ColorSpace::Catalog: return "Catalog " + _catalogName;
    }
    return "";
}

bool NSColor::operator==(const NSColor& other) const {
    if (_space != other._space) return false;
    if (_space == ColorSpace::Catalog) return _catalogName == other._catalogName;
    return _c == other._c && _alpha == other._alpha;
}

}  // namespace kit
