#pragma once
// The host language's arithmetic where behaviour depends on it: rounding half to even into a 32-bit
// integer, integer division truncating toward zero, and mod with the sign of the dividend.
// Overflow and division by zero throw, as the host raises them.
#include <cstdint>

namespace tarvo::host {

// Rounds half to even; throws std::overflow_error outside the 32-bit range (or for NaN).
std::int32_t VbRound(double value);

// a \ b: both operands rounded half to even, then divided truncating toward zero.
// Throws std::domain_error when the rounded divisor is 0, std::overflow_error for MIN \ -1.
std::int32_t VbIntDiv(double dividend, double divisor);

// a Mod b: both operands rounded half to even; the result has the sign of the dividend.
// Throws std::domain_error when the rounded divisor is 0.
std::int32_t VbMod(double dividend, double divisor);

// Device pixels for a length in twips (1440 to the inch) at the given dots per inch.
std::int32_t TwipsToPixels(double twips, int dpi);

}  // namespace tarvo::host
