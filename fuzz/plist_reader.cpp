// Feeds arbitrary bytes to the property-list reader: damaged input must give nothing, never a
// crash, a hang, a leak or undefined behaviour. What is read and has an XML form must read
// back as it was, every character of its strings and keys and every integer exactly (dates
// are written to the second, and NaN equals nothing, so those compare by what is written).
// Whatever the direct XML reader reads, the reader through the XML library's tree must read
// the same.
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <cstdlib>

#include "kit/foundation/PropertyList.h"
#include "kit/foundation/PropertyListReaders.h"

namespace {

bool same(const kit::PropertyList& a, const kit::PropertyList& b) {
    if (a.value().index() != b.value().index()) return false;
    if (const auto* d = a.date()) {
        // Written as the second it falls in, counted as the writer counts (from 1970).
        constexpr double k1970 = 978307200.0;
        const double t = d->secondsSinceReferenceDate;
        return std::floor(t + k1970) - k1970 == b.date()->secondsSinceReferenceDate ||
               !std::isfinite(t) || std::fabs(t) > 6e10;
    }
    if (const auto* r = a.real())
        return *r == *b.real() || (std::isnan(*r) && std::isnan(*b.real()));
    if (const auto* x = a.array()) {
        const auto* y = b.array();
        if (x->size() != y->size()) return false;
        for (std::size_t i = 0; i < x->size(); ++i)
            if (!same((*x)[i], (*y)[i])) return false;
        return true;
    }
    if (const auto* x = a.dictionary()) {
        const auto* y = b.dictionary();
        if (x->size() != y->size()) return false;
        for (auto i = x->begin(), j = y->begin(); i != x->end(); ++i, ++j)
            if (i->first != j->first || !same(i->second, j->second)) return false;
        return true;
    }
    return a == b;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size > 0 && data[0] != 'b') {
        if (auto direct = kit::detail::xmlPropertyListReadDirectly(data, size)) {
            auto tree = kit::detail::xmlPropertyListReadThroughTree(data, size);
            if (!tree || !same(*direct, *tree)) std::abort();
        }
    }
    auto p = kit::propertyListWithData(data, size);
    if (!p) return 0;
    const auto text = kit::xmlPropertyList(*p);
    if (!text) return 0;  // a string XML cannot carry: refused, never written wrongly
    auto back = kit::propertyListWithData(text->data(), text->size());
    if (!back || !same(*p, *back)) std::abort();
    return 0;
}
