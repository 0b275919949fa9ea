#pragma once

#include <stdexcept>

namespace kit {

// A failed script: it ran out while a window was open, met a window it did not expect, or could
// not do a step (no such control, a disabled one). The message names the windows involved.
// Not a toolkit exception (kit::Exception), so handlers that drop toolkit exceptions let it
// pass to the test.
class ScriptFailure : public std::runtime_error {
  public:
    using std::runtime_error::runtime_error;
};

}  // namespace kit
