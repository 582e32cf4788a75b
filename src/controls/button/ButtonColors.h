#pragma once
// Colour arithmetic of the Command button's styles. Colours are 0x00BBGGRR RGB values (translate a
// system-colour reference first with Rgb).
#include <cstdint>

#include "host/ColorTranslation.h"

namespace tarvo::controls {

// c(x): the RGB of a colour value through the platform's colour translation. A value that cannot be
// translated (-1) draws as its low 24 bits, white, as its channels split.
host::OleColor Rgb(host::OleColor color) noexcept;

// Each channel moves by amount x 255 and is rounded half to even, then kept within 0..255. The amount
// is taken exactly to four decimals, so 0.1 moves a channel by exactly 25.5 and ties round to even.
host::OleColor ShiftColor(host::OleColor color, double amount) noexcept;

// Each channel is the mean of the two, rounded half to even.
host::OleColor AverageColors(host::OleColor a, host::OleColor b) noexcept;

}  // namespace tarvo::controls
