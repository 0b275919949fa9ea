#pragma once

// Not part of the kit's interface.

#include <locale.h>

namespace kit::detail {

// The "C" locale, made once: numbers are read and written with a full stop whatever the
// process locale is.
inline locale_t cLocale() {
    static const locale_t loc = newlocale(LC_ALL_MASK, "C", static_cast<locale_t>(nullptr));
    return loc;
}

}  // namespace kit::detail
