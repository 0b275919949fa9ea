#pragma once

#include "kit/appkit/NibAwaking.h"

namespace kit {

class NibConnections;

// A class whose objects can own a nib: it declares its outlets and actions.
class NibOwner : public NibAwaking {
  public:
    virtual const NibConnections& nibConnections() const = 0;
};

}  // namespace kit
