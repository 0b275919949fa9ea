#pragma once

#include <optional>
#include <string>

#include "kit/appkit/NSColor.h"

namespace ComNORVESTAX4MORAV1ProductionPress_Plugin {

// What a swatch cell asks of the object that knows the colours of its texts. The cell keeps no
// colour of its own: before every draw it asks for the colour of the text it is about to draw,
// so the swatch always matches the text shown.
//
// A pure interface (no kit base class), so that a window controller can take it on beside its
// own base without a second NSObject.
class IconProperty {
  public:
    virtual ~IconProperty() = default;

    // The swatch colour of a cell text. It should answer a colour for every text its column can
    // show; nothing means "no colour known", and the cell then leaves the swatch square empty
    // (the text keeps its place, so the column stays aligned).
    virtual std::optional<kit::NSColor> iconColorWithString(const std::string& text) = 0;

  protected:
    IconProperty() = default;
    IconProperty(const IconProperty&) = default;
    IconProperty& operator=(const IconProperty&) = default;
};

}  // namespace ComNORVESTAX4MORAV1ProductionPress_Plugin
