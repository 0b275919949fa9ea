#pragma once

#include "host/PrinterDescription.h"

namespace host {

// The press the host program runs on when it is given no printer description: plausible option
// values for every option of the colour pane, profile lists on the measurement and the ICC
// page, device-link, RGB input, tone curve and density adjustment files, a spot colour list of
// several libraries with a few hundred colours, and a destination address.
PrinterDescription samplePress();

}  // namespace host
