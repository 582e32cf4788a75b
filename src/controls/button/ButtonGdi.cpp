#include "controls/button/ButtonGdi.h"

#include <algorithm>
#include <vector>

#include "controls/progress/ProgressGdi.h"

namespace tarvo::controls {

void DrawFrame(HDC dc, std::int32_t x, std::int32_t y, std::int32_t w, std::int32_t h, host::OleColor color) {
    FrameRectColor(dc, RECT{x, y, x + w, y + h}, color);
}

void SetCornerPixels(HDC dc, SIZE size, host::OleColor color) {
    const auto w = static_cast<int>(size.cx);
    const auto h = static_cast<int>(size.cy);
    SetPixelV(dc, 1, 1, color);
    SetPixelV(dc, 1, h - 2, color);
    SetPixelV(dc, w - 2, 1, color);
    SetPixelV(dc, w - 2, h - 2, color);
}

RECT VisiblePart(HDC dc, const RECT& rect) {
    RECT clip{};
    RECT visible{};
    const int kind = GetClipBox(dc, &clip);
    if (kind == ERROR) return rect;
    if (kind == NULLREGION || !IntersectRect(&visible, &rect, &clip)) return RECT{};
    return visible;
}

void DrawGradient(HDC dc, SIZE surface, std::int32_t x, std::int32_t y, std::int32_t w, std::int32_t h, host::OleColor from,
                  host::OleColor to, GradientDirection direction) {
    // The visible part, in 64 bits: x + w may pass the 32-bit range. Empty for w or h of 0 or less.
    const RECT visible = VisiblePart(
        dc, RECT{static_cast<LONG>(std::max<std::int64_t>(x, 0)), static_cast<LONG>(std::max<std::int64_t>(y, 0)),
                 static_cast<LONG>(std::min<std::int64_t>(std::int64_t{x} + w, surface.cx)),
                 static_cast<LONG>(std::min<std::int64_t>(std::int64_t{y} + h, surface.cy))});
    if (IsRectEmpty(&visible)) return;
    const int visibleW = visible.right - visible.left;
    const int visibleH = visible.bottom - visible.top;

    const bool down = direction == GradientDirection::TopToBottom;
    const std::int64_t steps = down ? std::int64_t{h} - 1 : std::int64_t{w} - 1;
    // Channel c of step i, as the DIB's 0x00RRGGBB: from + (to - from) x i \ steps; with no steps
    // the sum of the two halves.
    const auto channel = [steps](std::uint32_t from, std::uint32_t to, std::int64_t i) {
        const std::int64_t a = from;
        const std::int64_t b = to;
        return static_cast<std::uint32_t>(steps == 0 ? a / 2 + b / 2 : a + (b - a) * i / steps);
    };
    // The visible part's steps: its rows top to bottom, else its columns, counted from the gradient's corner.
    std::int64_t step = down ? visible.top - y : visible.left - x;
    std::vector<std::uint32_t> stepColors(static_cast<std::size_t>(down ? visibleH : visibleW));
    std::ranges::generate(stepColors, [&] {
        const std::int64_t i = step++;
        return channel(host::RedOf(from), host::RedOf(to), i) << 16 | channel(host::GreenOf(from), host::GreenOf(to), i) << 8 |
               channel(host::BlueOf(from), host::BlueOf(to), i);
    });

    std::vector<std::uint32_t> pixels(static_cast<std::size_t>(visibleW) * static_cast<std::size_t>(visibleH));
    for (int row = 0; row < visibleH; ++row) {
        const auto line = pixels.begin() + static_cast<std::ptrdiff_t>(visibleH - 1 - row) * visibleW;  // bottom-up
        if (down) {
            std::fill_n(line, visibleW, stepColors[static_cast<std::size_t>(row)]);
        } else {
            std::copy(stepColors.begin(), stepColors.end(), line);
        }
    }
    BITMAPINFO info{};
    info.bmiHeader.biSize = sizeof info.bmiHeader;
    info.bmiHeader.biWidth = visibleW;
    info.bmiHeader.biHeight = visibleH;  // bottom-up
    info.bmiHeader.biPlanes = 1;
    info.bmiHeader.biBitCount = 32;
    info.bmiHeader.biCompression = BI_RGB;
    StretchDIBits(dc, visible.left, visible.top, visibleW, visibleH, 0, 0, visibleW, visibleH, pixels.data(), &info,
                  DIB_RGB_COLORS, SRCCOPY);
}

void DrawCaptionText(HDC dc, const std::wstring& caption, RECT rect, host::OleColor color, std::int32_t dx, std::int32_t dy,
                     bool rightToLeft) {
    const COLORREF previous = SetTextColor(dc, color);
    OffsetRect(&rect, dx, dy);
    DrawTextW(dc, caption.c_str(), static_cast<int>(caption.size()), &rect,
              DT_CENTER | DT_WORDBREAK | (rightToLeft ? DT_RTLREADING : 0u));
    SetTextColor(dc, previous);
}

}  // namespace tarvo::controls
