#include "host/VbMath.h"

#include <cmath>
#include <limits>
#include <stdexcept>

namespace tarvo::host {

std::int32_t VbRound(double value) {
    // nearbyint honours the current rounding mode; the program never changes it from to-nearest-even,
    // but a caller's DLL could, so round explicitly.
    const double floor = std::floor(value);
    const double fraction = value - floor;
    double rounded = floor;
    if (fraction > 0.5 || (fraction == 0.5 && std::fmod(floor, 2.0) != 0.0)) rounded = floor + 1.0;
    if (!(rounded >= static_cast<double>(std::numeric_limits<std::int32_t>::min()) &&
          rounded <= static_cast<double>(std::numeric_limits<std::int32_t>::max()))) {
        throw std::overflow_error("Overflow");
    }
    return static_cast<std::int32_t>(rounded);
}

std::int32_t VbIntDiv(double dividend, double divisor) {
    const std::int32_t a = VbRound(dividend);
    const std::int32_t b = VbRound(divisor);
    if (b == 0) throw std::domain_error("Division by zero");
    if (a == std::numeric_limits<std::int32_t>::min() && b == -1) throw std::overflow_error("Overflow");
    return a / b;  // C++ division truncates toward zero
}

std::int32_t VbMod(double dividend, double divisor) {
    const std::int32_t a = VbRound(dividend);
    const std::int32_t b = VbRound(divisor);
    if (b == 0) throw std::domain_error("Division by zero");
    if (b == -1) return 0;
    return a % b;  // C++ remainder takes the dividend's sign
}

std::int32_t TwipsToPixels(double twips, int dpi) { return VbRound(twips * dpi / 1440.0); }

}  // namespace tarvo::host
