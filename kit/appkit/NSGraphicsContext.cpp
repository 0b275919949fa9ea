#include "kit/appkit/NSGraphicsContext.h"

#include <algorithm>
#include <vector>

namespace kit {

namespace {
// Never destroyed, so that a context that outlives the end of main can still leave it.
std::vector<NSGraphicsContext*>& contextStack() {
    static auto* stack = new std::vector<NSGraphicsContext*>();
    return *stack;
}
}  // namespace

NSGraphicsContext::~NSGraphicsContext() {
    // A context that goes away must not stay current.
    auto& stack = contextStack();
    stack.erase(std::remove(stack.begin(), stack.end(), this), stack.end());
}

NSGraphicsContext* NSGraphicsContext::currentContext() {
    auto& stack = contextStack();
    return stack.empty() ? nullptr : stack.back();
}

void NSGraphicsContext::setCurrentContext(NSGraphicsContext* context) {
    auto& stack = contextStack();
    if (context == nullptr) {
        stack.clear();
    } else if (stack.empty()) {
        stack.push_back(context);
    } else {
        stack.back() = context;
    }
}

void NSGraphicsContext::pushContext(NSGraphicsContext* context) {
    if (context != nullptr) contextStack().push_back(context);
}

void NSGraphicsContext::popContext() {
    auto& stack = contextStack();
    if (!stack.empty()) stack.pop_back();
}

void NSRectFill(const NSRect& rect) {
    if (NSGraphicsContext* ctx = NSGraphicsContext::currentContext()) {
        ctx->fillRect(rect, ctx->fillColor());
    }
}

}  // namespace kit
