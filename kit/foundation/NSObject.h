#pragma once

namespace kit {

// The root of every kit object that is handed around as an untyped object ("id"): notification
// senders and observers, targets of actions, owners of nibs, table data sources and delegates.
// Identity is the address; kind tests are dynamic_cast.
class NSObject {
  public:
    NSObject() = default;
    NSObject(const NSObject&) = delete;
    NSObject& operator=(const NSObject&) = delete;
    virtual ~NSObject() = default;
};

}  // namespace kit
