#include "controls/progress/ProgressColors.h"

#include <algorithm>

#include "host/VbMath.h"

namespace tarvo::controls {

using host::OleColor;

OleColor LightenColor(OleColor color, std::int32_t amount) {
    // The colour is a signed 32-bit number: division truncates toward zero and mod keeps the sign.
    const std::int64_t c = static_cast<std::int32_t>(color);
    const std::int64_t channels[3] = {c % 256, (c / 256) % 256, (c / 65536) % 256};
    std::int64_t result = 0;
    std::int64_t weight = 1;
    for (const std::int64_t channel : channels) {
        const std::int64_t lightened = std::min<std::int64_t>(amount + ((255 - amount) * channel) / 255, 255);
        result += lightened * weight;
        weight *= 256;
    }
    return static_cast<OleColor>(static_cast<std::uint64_t>(result) & 0xFFFFFFFFu);
}

OleColor BlendColor(OleColor color1, OleColor color2, std::int32_t amount) {
    const OleColor a = host::ResolveColor(color1);
    const OleColor b = host::ResolveColor(color2);
    const auto mix = [amount](std::uint32_t channel1, std::uint32_t channel2) {
        const double value = (255.0 - amount) * channel2 / 255.0 + static_cast<double>(amount) * channel1 / 255.0;
        return static_cast<std::uint32_t>(std::clamp(host::VbRound(value), 0, 255));
    };
    return host::MakeColor(mix(host::RedOf(a), host::RedOf(b)), mix(host::GreenOf(a), host::GreenOf(b)),
                           mix(host::BlueOf(a), host::BlueOf(b)));
}

}  // namespace tarvo::controls
