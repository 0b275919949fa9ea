/*
 * Reads an object value in the form a caller asks for, whatever kind it holds. Each conversion
 * tries the kinds in turn through the typed accessors, which give null for a kind not held, and
 * ends in a fallback. integerValue builds on doubleValue, and attributedStringValue on
 * stringValue.
 */
#include "kit/appkit/ObjectValue.h"

#include <cmath>
#include <limits>

#include "kit/appkit/NSImage.h"
#include "kit/appkit/NumberText.h"

namespace kit {

ObjectValue ObjectValue::fromOptional(const std::optional<std::string>& s) {
    return s ? ObjectValue(*s) : ObjectValue();
}

// The first get() opens the shared box, the second the shared_ptr in it. The pointer is borrowed;
// sharedImage gives one that keeps the image alive.
const NSImage* ObjectValue::image() const {
    const auto* p = std::get_if<Held<std::shared_ptr<NSImage>>>(&_value);
    return p ? p->get().get() : nullptr;
}

std::shared_ptr<NSImage> ObjectValue::sharedImage() const {
    const auto* p = std::get_if<Held<std::shared_ptr<NSImage>>>(&_value);
    return p ? p->get() : nullptr;
}

std::string ObjectValue::stringValue() const {
    if (const auto* s = string()) return *s;
    if (const auto* a = attributedString()) return a->string();
    if (const auto* d = number()) return detail::numberText(*d);
    return std::string();
}

NSAttributedString ObjectValue::attributedStringValue() const {
    if (const auto* a = attributedString()) return *a;
    return NSAttributedString(stringValue());
}

double ObjectValue::doubleValue() const {
    if (const auto* d = number()) return *d;
    if (const auto* s = string()) return detail::leadingNumber(*s);
    if (const auto* a = attributedString()) return detail::leadingNumber(a->string());
    return 0;
}

NSInteger ObjectValue::integerValue() const {
    double d = doubleValue();
    if (std::isnan(d)) return 0;
    // With a 64-bit NSInteger, hi rounds up to 2^63, one past the largest integer, so the test
    // below must be >= to keep the cast in range. "1e30" gives the maximum, "-2.7" gives -2.
    constexpr auto lo = static_cast<double>(std::numeric_limits<NSInteger>::min());
    constexpr auto hi = static_cast<double>(std::numeric_limits<NSInteger>::max());
    if (d <= lo) return std::numeric_limits<NSInteger>::min();
    if (d >= hi) return std::numeric_limits<NSInteger>::max();
    return static_cast<NSInteger>(d);
}

// The kinds must match first: the number 3 and the string "3" differ. Images are equal only when
// they are the same object.
bool ObjectValue::operator==(const ObjectValue& other) const { return _value == other._value; }

static_assert(sizeof(ObjectValue) == 16, "an object value is a kind and one pointer");

}  // namespace kit
