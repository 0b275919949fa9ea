#pragma once

#include <array>
#include <cstdint>
#include <string>

#include "kit/appkit/AppKitTypes.h"

namespace kit {

class NSColorSpace;

// A colour. Colours are values: copying one copies the colour. Device CMYK colours are what the
// pane's swatches and fields show; the white/black and catalogue colours are the toolkit's
// named colours (a catalogue colour compares equal only to the same catalogue colour). What a
// screen shows of any colour is its sRGB form (colorUsingColorSpace).
class NSColor {
  public:
    enum class ColorSpace : std::uint8_t { DeviceCMYK, DeviceWhite, DeviceRGB, SRGB, Catalog };

    // Black (device white 0, alpha 1).
    NSColor();

    static NSColor colorWithDeviceCyan(CGFloat c, CGFloat m, CGFloat y, CGFloat k, CGFloat alpha);
    static NSColor colorWithDeviceWhite(CGFloat white, CGFloat alpha);
    static NSColor colorWithDeviceRed(CGFloat r, CGFloat g, CGFloat b, CGFloat alpha);
    static NSColor colorWithSRGBRed(CGFloat r, CGFloat g, CGFloat b, CGFloat alpha);

    static NSColor blackColor();
    static NSColor whiteColor();
    static NSColor clearColor();
    // Catalogue colours. The secondary selected control colour is the highlight of a selected
    // row in a table that is not the key view; the alternate selected control colour is the
    // highlight in the key table (selectedControlColor is the highlight of selected text).
    static NSColor secondarySelectedControlColor();
    static NSColor alternateSelectedControlColor();
    static NSColor selectedControlColor();
    static NSColor controlBackgroundColor();
    static NSColor textColor();
    static NSColor alternateSelectedControlTextColor();

    ColorSpace colorSpace() const { return _space; }
    // The catalogue name ("secondarySelectedControlColor"); empty for device colours.
    const std::string& catalogName() const;

    // Components of a device CMYK colour; NSInvalidArgumentException for a colour of another
    // space (convert with colorUsingDeviceCMYK first).
    CGFloat cyanComponent() const;
    CGFloat magentaComponent() const;
    CGFloat yellowComponent() const;
    CGFloat blackComponent() const;
    // Component of a device white colour; NSInvalidArgumentException otherwise.
    CGFloat whiteComponent() const;
    // Components of a device RGB or sRGB colour; NSInvalidArgumentException otherwise (convert
    // with colorUsingColorSpace first).
    CGFloat redComponent() const;
    CGFloat greenComponent() const;
    CGFloat blueComponent() const;
    CGFloat alphaComponent() const { return _alpha; }

    // The same colour in device CMYK (naive conversion for white and RGB; catalogue colours by
    // their device value).
    NSColor colorUsingDeviceCMYK() const;

    // The same colour in the space: in sRGB, device CMYK colours go through the press profile
    // of the colour management (CMYKDisplayMatching), device white and device RGB keep their
    // values (device RGB is taken to be sRGB), and catalogue colours, which are the
    // interface's own colours, take the naive formula of their device value. In device CMYK,
    // as colorUsingDeviceCMYK. Alpha is kept. Every colour converts, so there is always an
    // answer.
    NSColor colorUsingColorSpace(const NSColorSpace& space) const;

    // Makes this the current fill and stroke colour of the current graphics context; nothing
    // when there is none.
    void set() const;
    void setFill() const;

    // "DeviceCMYK 0.1 0.2 0.3 0.4 1", "sRGB 0 0.68 0.94 1", "Catalog
    // secondarySelectedControlColor", for test output.
    std::string description() const;

    bool operator==(const NSColor& other) const;

  private:
    // A colour is held in 48 bytes: lists of swatches hold one per item, so the name of a
    // catalogue colour is an index into the fixed catalogue rather than a string of its own.
    NSColor(ColorSpace space, std::array<CGFloat, 4> c, CGFloat alpha, std::uint8_t catalogIndex);
    static NSColor catalogColor(std::uint8_t index);

    std::array<CGFloat, 4> _c{};  // CMYK, or white, or RGB; catalogue: the device CMYK value
    CGFloat _alpha = 1;
    ColorSpace _space = ColorSpace::DeviceWhite;
    std::uint8_t _catalogIndex = 0;  // for catalogue colours; 0 for the others
};

}  // namespace kit
