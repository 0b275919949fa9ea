#pragma once

#include <stdexcept>

namespace kit {

// A modal run that cannot work: no driver is installed, or the driver returned without the run
// being stopped. Not a toolkit exception (kit::Exception): handlers that drop toolkit
// exceptions must not swallow it.
class ModalRunError : public std::logic_error {
  public:
    using std::logic_error::logic_error;
};

}  // namespace kit
