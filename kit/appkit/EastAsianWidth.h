#pragma once

namespace kit::detail {

// Whether a character is drawn a full em wide: the wide and full-width characters of East
// Asian scripts (ideographs, kana, hangul, full-width forms, wide symbols). Every other
// character, ambiguous ones included, counts as narrow.
bool isWideCharacter(char32_t c);

}  // namespace kit::detail
