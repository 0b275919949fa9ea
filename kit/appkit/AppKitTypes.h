#pragma once

#include <cstdint>

namespace kit {

// Integer and float types of the toolkit's interfaces: tags, indexes, row numbers, modal codes
// and coordinates.
using NSInteger = long;
using NSUInteger = unsigned long;
using CGFloat = double;

// "No such index": answered by index lookups that find nothing, and by `selectedRow` and
// `indexOfSelectedItem` when nothing is selected.
inline constexpr NSInteger NSNotFoundIndex = -1;

// Codes of modal runs.
inline constexpr NSInteger NSModalResponseStop = -1000;
inline constexpr NSInteger NSModalResponseAbort = -1001;

// Answers of NSRunAlertPanel.
inline constexpr NSInteger NSAlertDefaultReturn = 1;
inline constexpr NSInteger NSAlertAlternateReturn = 0;
inline constexpr NSInteger NSAlertOtherReturn = -1;

// Control states.
inline constexpr NSInteger NSControlStateValueMixed = -1;
inline constexpr NSInteger NSControlStateValueOff = 0;
inline constexpr NSInteger NSControlStateValueOn = 1;

}  // namespace kit
