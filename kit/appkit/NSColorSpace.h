#pragma once

#include <string>
#include <utility>

namespace kit {

// A colour space that a colour can be converted into (NSColor::colorUsingColorSpace). The
// kit knows the two that the pane's colours meet: sRGB, the space of the screen, and device
// CMYK, the space of the press's inks. Colour spaces are values and compare by what they are.
class NSColorSpace {
  public:
    enum class Model { RGB, CMYK };

    // sRGB IEC61966-2.1: what a window shows. Device CMYK colours reach it through the
    // colour management (CMYKDisplayMatching).
    static const NSColorSpace& sRGBColorSpace();
    static const NSColorSpace& deviceCMYKColorSpace();

    Model colorSpaceModel() const { return _model; }
    // The space's name as a person reads it ("sRGB IEC61966-2.1", "Device CMYK").
    const std::string& localizedName() const { return _name; }
    // Components of a colour in this space, alpha not counted.
    int numberOfColorComponents() const { return _model == Model::RGB ? 3 : 4; }

    bool operator==(const NSColorSpace& other) const { return _model == other._model; }

  private:
    NSColorSpace(Model model, std::string name) : _model(model), _name(std::move(name)) {}

    Model _model;
    std::string _name;
};

}  // namespace kit
