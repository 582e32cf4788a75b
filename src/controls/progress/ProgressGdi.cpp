#include "controls/progress/ProgressGdi.h"

#include <algorithm>

#include "host/UniqueHandle.h"
#include "host/VbMath.h"

namespace tarvo::controls {

using host::OleColor;

namespace {

// A plain RGB colour (no system-colour, palette-index or palette-relative flag in the top byte):
// one a pen and a solid brush draw alike on a true-colour surface.
bool IsPlainRgb(COLORREF color) { return (color >> 24) == 0; }

// The DC's own brush set to `color`: a fill without making, selecting or deleting a brush, which
// costs more than the fill itself for the thin rectangles a redraw is made of.
HBRUSH DcBrush(HDC dc, COLORREF color) {
    SetDCBrushColor(dc, color);
    return static_cast<HBRUSH>(GetStockObject(DC_BRUSH));
}

// The pixels a one-pixel solid line covers when it is level or upright: from its start up to, not
// including, its end, in either direction. False for a slanted line or a single point.
bool StraightLineRect(std::int32_t x1, std::int32_t y1, std::int32_t x2, std::int32_t y2, RECT& pixels) {
    if (y1 == y2 && x1 != x2) {
        pixels = x1 < x2 ? RECT{x1, y1, x2, y1 + 1} : RECT{x2 + 1, y1, x1 + 1, y1 + 1};
        return true;
    }
    if (x1 == x2 && y1 != y2) {
        pixels = y1 < y2 ? RECT{x1, y1, x1 + 1, y2} : RECT{x1, y2 + 1, x1 + 1, y1 + 1};
        return true;
    }
    return false;
}

}  // namespace

void FillRectColor(HDC dc, const RECT& rect, OleColor color) {
    const COLORREF rgb = host::ResolveColor(color);
    if (IsPlainRgb(rgb)) {
        FillRect(dc, &rect, DcBrush(dc, rgb));
        return;
    }
    const host::UniqueBrush brush(CreateSolidBrush(rgb));
    if (brush) FillRect(dc, &rect, brush.Get());
}

void FrameRectColor(HDC dc, const RECT& rect, OleColor color) {
    if (IsPlainRgb(color)) {
        FrameRect(dc, &rect, DcBrush(dc, color));
        return;
    }
    const host::UniqueBrush brush(CreateSolidBrush(color));
    if (brush) FrameRect(dc, &rect, brush.Get());
}

void DrawLine(HDC dc, std::int32_t x1, std::int32_t y1, std::int32_t x2, std::int32_t y2, OleColor color) {
    const COLORREF rgb = host::ResolveColor(color);
    RECT pixels{};
    if (IsPlainRgb(rgb) && StraightLineRect(x1, y1, x2, y2, pixels)) {
        FillRect(dc, &pixels, DcBrush(dc, rgb));
        return;
    }
    const host::UniquePen pen(CreatePen(PS_SOLID, 1, rgb));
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
    // Neighbouring lines of one colour are filled as one rectangle (each line covers one row or
    // column of pixels, so the union is exact); the fill uses the DC's own brush, selected once.
    const host::SelectedObject dcBrush(dc, GetStockObject(DC_BRUSH));
    RECT run{};
    OleColor runColor = 0;
    bool inRun = false;
    const auto flush = [&] {
        if (!inRun) return;
        SetDCBrushColor(dc, runColor);
        PatBlt(dc, run.left, run.top, run.right - run.left, run.bottom - run.top, PATCOPY);
        inRun = false;
    };
    for (std::int64_t i = 0; i <= count; ++i) {
        // Single-precision operands, double-precision arithmetic, rounded half to even.
        std::uint32_t channel[3];
        for (int c = 0; c < 3; ++c) {
            const double value = static_cast<double>(start[c]) + static_cast<double>(step[c]) * static_cast<double>(i);
            channel[c] = static_cast<std::uint32_t>(std::clamp(host::VbRound(value), 0, 255));
        }
        const OleColor color = host::MakeColor(channel[0], channel[1], channel[2]);
        const auto offset = static_cast<std::int32_t>(i);
        RECT line{};
        const bool drawn = across ? StraightLineRect(x + offset, y, x + offset, q, line)
                                  : StraightLineRect(x, y + offset, p, y + offset, line);
        if (!drawn) continue;  // a line from a point to itself leaves no pixel
        if (inRun && color == runColor) {
            run.right = std::max(run.right, line.right);
            run.bottom = std::max(run.bottom, line.bottom);
            continue;
        }
        flush();
        run = line;
        runColor = color;
        inRun = true;
    }
    flush();
}

}  // namespace tarvo::controls
