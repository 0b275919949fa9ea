/*
 * Builds each colour space once, on first use, and hands out references that last until program
 * exit.
 */
#include "kit/appkit/NSColorSpace.h"

namespace kit {

const NSColorSpace& NSColorSpace::sRGBColorSpace() {
    static const NSColorSpace space(Model::RGB, "sRGB IEC61966-2.1");
    return space;
}

const NSColorSpace& NSColorSpace::deviceCMYKColorSpace() {
    static const NSColorSpace space(Model::CMYK, "Device CMYK");
    return space;
}

}  // namespace kit
