#include "controls/button/ButtonColors.h"

#include <algorithm>
#include <cmath>

#include "host/VbMath.h"

namespace tarvo::controls {

namespace {

std::uint32_t Channel(std::int32_t value) { return static_cast<std::uint32_t>(std::clamp(value, 0, 255)); }

}  // namespace

host::OleColor Rgb(host::OleColor color) noexcept { return host::TranslateColor(color) & 0xFFFFFFu; }

host::OleColor ShiftColor(host::OleColor color, double amount) noexcept {
    // The amount taken to four decimals: channel + amount x 255 is then an exact number of ten
    // thousandths, and its double is the nearest one, so ties are seen as ties and round to even.
    constexpr std::int64_t kScale = 10000;
    const auto steps = static_cast<std::int64_t>(std::llround(std::clamp(amount, -1.0, 1.0) * kScale));
    const auto shift = [steps](std::uint32_t channel) {
        return Channel(host::VbRound(static_cast<double>(static_cast<std::int64_t>(channel) * kScale + steps * 255) / kScale));
    };
    return host::MakeColor(shift(host::RedOf(color)), shift(host::GreenOf(color)), shift(host::BlueOf(color)));
}

host::OleColor AverageColors(host::OleColor a, host::OleColor b) noexcept {
    const auto mean = [](std::uint32_t x, std::uint32_t y) { return Channel(host::VbRound((x + y) / 2.0)); };
    return host::MakeColor(mean(host::RedOf(a), host::RedOf(b)), mean(host::GreenOf(a), host::GreenOf(b)),
                           mean(host::BlueOf(a), host::BlueOf(b)));
}

}  // namespace tarvo::controls
