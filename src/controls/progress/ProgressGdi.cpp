#include "controls/progress/ProgressGdi.h"

#include <algorithm>

#include "host/UniqueHandle.h"
#include "host/VbMath.h"

namespace tarvo::controls {

using host::OleColor;

void FillRectColor(HDC dc, const RECT& rect, OleColor color) {
    const host::UniqueBrush brush(CreateSolidBrush(host::ResolveColor(color)));
    if (brush) FillRect(dc, &rect, brush.Get());
}

void FrameRectColor(HDC dc, const RECT& rect, OleColor color) {
    const host::UniqueBrush brush(CreateSolidBrush(color));
    if (brush) FrameRect(dc, &rect, brush.Get());
}

void DrawLine(HDC dc, std::int32_t x1, std::int32_t y1, std::int32_t x2, std::int32_t y2, OleColor color) {
    const host::UniquePen pen(CreatePen(PS_SOLID, 1, host::ResolveColor(color)));
    if (!pen) return;
    const host::SelectedObject selected(dc, pen.Get());
    MoveToEx(dc, x1, y1, nullptr);
    LineTo(dc, x2, y2);
}

void DrawGradient(HDC dc, OleColor& color1, OleColor& color2, std::int32_t x, std::int32_t y, std::int32_t p, std::int32_t q,
                  bool across) {
    color1 = host::ResolveColor(color1);
    color2 = host::ResolveColor(color2);
    const float start[3] = {static_cast<float>(host::RedOf(color1)), static_cast<float>(host::GreenOf(color1)),
                            static_cast<float>(host::BlueOf(color1))};
    const float end[3] = {static_cast<float>(host::RedOf(color2)), static_cast<float>(host::GreenOf(color2)),
                          static_cast<float>(host::BlueOf(color2))};
    const std::int32_t count = across ? p : q;
    // A count of 0 would divide by zero: the steps stay 0 and the single line takes color1.
    float step[3] = {0.0f, 0.0f, 0.0f};
    if (count != 0) {
        for (int c = 0; c < 3; ++c) step[c] = (end[c] - start[c]) / static_cast<float>(count);
    }
    for (std::int64_t i = 0; i <= count; ++i) {
        // Single-precision operands, double-precision arithmetic, rounded half to even.
        std::uint32_t channel[3];
        for (int c = 0; c < 3; ++c) {
            const double value = static_cast<double>(start[c]) + static_cast<double>(step[c]) * static_cast<double>(i);
            channel[c] = static_cast<std::uint32_t>(std::clamp(host::VbRound(value), 0, 255));
        }
        const OleColor color = host::MakeColor(channel[0], channel[1], channel[2]);
        const auto offset = static_cast<std::int32_t>(i);
        if (across) {
            DrawLine(dc, x + offset, y, x + offset, q, color);
        } else {
            DrawLine(dc, x, y + offset, p, y + offset, color);
        }
    }
}

}  // namespace tarvo::controls
