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
    if (w <= 0 || h <= 0) return;
    // The visible part, in 64 bits: x + w may pass the 32-bit range.
    std::int64_t left = std::max<std::int64_t>(x, 0);
    std::int64_t top = std::max<std::int64_t>(y, 0);
    const std::int64_t right = std::min<std::int64_t>(static_cast<std::int64_t>(x) + w, surface.cx);
    const std::int64_t bottom = std::min<std::int64_t>(static_cast<std::int64_t>(y) + h, surface.cy);
    if (left >= right || top >= bottom) return;
    const RECT visible = VisiblePart(dc, RECT{static_cast<LONG>(left), static_cast<LONG>(top), static_cast<LONG>(right),
                                              static_cast<LONG>(bottom)});
    if (visible.left >= visible.right || visible.top >= visible.bottom) return;
    left = visible.left;
    top = visible.top;
    const auto visibleW = static_cast<int>(visible.right - visible.left);
    const auto visibleH = static_cast<int>(visible.bottom - visible.top);

    std::int64_t steps = 0;
    switch (direction) {
    case GradientDirection::LeftToRight: steps = static_cast<std::int64_t>(w) - 1; break;
    case GradientDirection::TopToBottom: steps = static_cast<std::int64_t>(h) - 1; break;
    default: steps = static_cast<std::int64_t>(w) + h - 2; break;
    }
    const std::int64_t start[3] = {host::RedOf(from), host::GreenOf(from), host::BlueOf(from)};
    const std::int64_t delta[3] = {static_cast<std::int64_t>(host::RedOf(to)) - start[0],
                                   static_cast<std::int64_t>(host::GreenOf(to)) - start[1],
                                   static_cast<std::int64_t>(host::BlueOf(to)) - start[2]};
    // The DIB's 0x00RRGGBB of step i.
    const auto pixelOf = [&](std::int64_t i) -> std::uint32_t {
        std::int64_t channel[3];
        for (int c = 0; c < 3; ++c) {
            channel[c] = steps == 0 ? start[c] / 2 + (start[c] + delta[c]) / 2 : start[c] + delta[c] * i / steps;
        }
        return static_cast<std::uint32_t>((channel[0] << 16) | (channel[1] << 8) | channel[2]);
    };

    std::vector<std::uint32_t> pixels(static_cast<std::size_t>(visibleW) * static_cast<std::size_t>(visibleH));
    // The step of a pixel is its column, its row or their sum: the colours of one row are a run of
    // consecutive steps, so each row copies from one table of the steps it spans.
    const std::int64_t firstPx = left - x;
    const std::int64_t firstPy = top - y;
    std::vector<std::uint32_t> stepColors;
    std::int64_t stepBase = 0;  // the step of stepColors[0]
    if (direction == GradientDirection::TopToBottom) {
        stepBase = firstPy;
        for (int row = 0; row < visibleH; ++row) stepColors.push_back(pixelOf(stepBase + row));
    } else {
        const std::int64_t low = direction == GradientDirection::LeftToRight ? firstPx
                                 : direction == GradientDirection::DownRight ? firstPx + firstPy
                                                                             : firstPx + (h - 1 - (firstPy + visibleH - 1));
        const std::int64_t count = visibleW + (direction == GradientDirection::LeftToRight ? 0 : visibleH - 1);
        stepBase = low;
        for (std::int64_t i = 0; i < count; ++i) stepColors.push_back(pixelOf(low + i));
    }
    for (int row = 0; row < visibleH; ++row) {
        const std::int64_t py = firstPy + row;  // counted from the gradient's own top
        std::uint32_t* line = pixels.data() + static_cast<std::size_t>(visibleH - 1 - row) * static_cast<std::size_t>(visibleW);
        std::int64_t rowStart = 0;  // the step of the row's first pixel
        switch (direction) {
        case GradientDirection::TopToBottom:
            std::fill(line, line + visibleW, stepColors[static_cast<std::size_t>(row)]);
            continue;
        case GradientDirection::LeftToRight: rowStart = firstPx; break;
        case GradientDirection::DownRight: rowStart = firstPx + py; break;
        case GradientDirection::UpRight: rowStart = firstPx + (h - 1 - py); break;
        }
        std::copy_n(stepColors.begin() + (rowStart - stepBase), visibleW, line);
    }
    BITMAPINFO info{};
    info.bmiHeader.biSize = sizeof info.bmiHeader;
    info.bmiHeader.biWidth = visibleW;
    info.bmiHeader.biHeight = visibleH;  // bottom-up
    info.bmiHeader.biPlanes = 1;
    info.bmiHeader.biBitCount = 32;
    info.bmiHeader.biCompression = BI_RGB;
    StretchDIBits(dc, static_cast<int>(left), static_cast<int>(top), visibleW, visibleH, 0, 0, visibleW, visibleH, pixels.data(),
                  &info, DIB_RGB_COLORS, SRCCOPY);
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
