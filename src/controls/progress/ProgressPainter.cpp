#include "controls/progress/ProgressPainter.h"

#include <algorithm>
#include <cmath>

#include "controls/progress/ProgressGdi.h"
#include "controls/progress/ProgressStyles.h"
#include "host/VbMath.h"

namespace tarvo::controls {

namespace detail {

std::int32_t Coordinate(double value) {
    constexpr double kLimit = 1 << 27;  // far beyond any screen, well inside GDI's coordinate space
    if (std::isnan(value)) return 0;
    return host::VbRound(std::clamp(value, -kLimit, kLimit));
}

}  // namespace detail

RECT Paint(HDC dc, const RECT& client, const ProgressModel& model, host::OleColor drawColor) {
    // The classic styles treat a negative fraction as 0; Flat to Glossy and the caption take it as it
    // is (Coordinate keeps every position in range).
    const detail::PaintContext context{dc, client.right, client.bottom, model, drawColor, model.Fraction()};
    const bool dark = model.Scrolling() == static_cast<std::int32_t>(ScrollingStyle::Dark);
    FillRectColor(dc, RECT{0, 0, client.right, client.bottom}, dark ? 0x000000u : 0xFFFFFFu);
    if (!detail::DrawExtraStyle(context)) detail::DrawClassicStyle(context);
    return detail::DrawCaption(context);
}

RECT Redraw(HDC dc, const RECT& client, ProgressModel& model) {
    const host::OleColor drawColor = model.DrawingColor();
    model.CapValue();
    return Paint(dc, client, model, drawColor);
}

}  // namespace tarvo::controls
