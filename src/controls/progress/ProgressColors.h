#pragma once
// Colour arithmetic of the progress bar's styles.
#include <cstdint>

#include "host/ColorTranslation.h"

namespace tarvo::controls {

// Each channel moves toward white: a + ((255 - a) * channel) \ 255, capped at 255. The colour is split
// as it is, without resolving a system colour. LightenColor(c, 0) is c, LightenColor(c, 255) white.
host::OleColor LightenColor(host::OleColor color, std::int32_t amount);

// Resolves both colours, then each channel is round((255 - a) * channel2 / 255 + a * channel1 / 255).
// BlendColor(c, black, a) darkens c to a/255 of its brightness.
host::OleColor BlendColor(host::OleColor color1, host::OleColor color2, std::int32_t amount);

}  // namespace tarvo::controls
