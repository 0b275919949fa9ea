#pragma once

#include <functional>
#include <vector>

#include "kit/appkit/NSControl.h"

// A target that remembers who sent it an action, and what the sender showed at that moment.
class ActionRecorder : public kit::NSObject {
  public:
    void act(kit::NSObject* sender) {
        senders.push_back(sender);
        auto* control = dynamic_cast<kit::NSControl*>(sender);
        values.push_back(control ? control->stringValue() : std::string());
        if (onAction) onAction(sender);
    }
    kit::Selector selector() { return kit::Selector::make("act:", &ActionRecorder::act); }
    void wire(kit::NSControl& control) {
        control.setTarget(this);
        control.setAction(selector());
    }

    std::vector<kit::NSObject*> senders;
    std::vector<std::string> values;  // the sender's string value when the action arrived
    std::function<void(kit::NSObject*)> onAction;
};
