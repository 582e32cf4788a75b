#include "controls/button/ButtonColors.h"

#include <algorithm>
#include <cmath>

namespace tarvo::controls {

namespace {

// numerator / denominator (denominator > 0) rounded half to even.
std::int64_t DivideHalfEven(std::int64_t numerator, std::int64_t denominator) {
    std::int64_t quotient = numerator / denominator;
    std::int64_t remainder = numerator % denominator;
    if (remainder < 0) {  // floor division
        quotient -= 1;
        remainder += denominator;
    }
    const std::int64_t twice = remainder * 2;
    if (twice > denominator || (twice == denominator && quotient % 2 != 0)) quotient += 1;
    return quotient;
}

std::uint32_t Channel(std::int64_t value) { return static_cast<std::uint32_t>(std::clamp<std::int64_t>(value, 0, 255)); }

}  // namespace

host::OleColor Rgb(host::OleColor color) noexcept { return host::TranslateColor(color) & 0xFFFFFFu; }

host::OleColor ShiftColor(host::OleColor color, double amount) noexcept {
    constexpr std::int64_t kScale = 10000;
    const auto steps = static_cast<std::int64_t>(std::llround(std::clamp(amount, -1.0, 1.0) * kScale));
    const auto shift = [steps](std::uint32_t channel) {
        return Channel(DivideHalfEven(static_cast<std::int64_t>(channel) * kScale + steps * 255, kScale));
    };
    return host::MakeColor(shift(host::RedOf(color)), shift(host::GreenOf(color)), shift(host::BlueOf(color)));
}

host::OleColor AverageColors(host::OleColor a, host::OleColor b) noexcept {
    const auto mean = [](std::uint32_t x, std::uint32_t y) { return Channel(DivideHalfEven(x + y, 2)); };
    return host::MakeColor(mean(host::RedOf(a), host::RedOf(b)), mean(host::GreenOf(a), host::GreenOf(b)),
                           mean(host::BlueOf(a), host::BlueOf(b)));
}

}  // namespace tarvo::controls
