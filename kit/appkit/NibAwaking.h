#pragma once

namespace kit {

// Objects that want to hear when their nib has been loaded and connected.
class NibAwaking {
  public:
    virtual ~NibAwaking() = default;
    virtual void awakeFromNib() {}
};

}  // namespace kit
