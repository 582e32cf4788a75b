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

void DrawGradient(HDC dc, SIZE surface, std::int32_t x, std::int32_t y, std::int32_t w, std::int32_t h, host::OleColor from,
                  host::OleColor to, GradientDirection direction) {
    if (w <= 0 || h <= 0) return;
    // The visible part, in 64 bits: x + w may pass the 32-bit range.
    const std::int64_t left = std::max<std::int64_t>(x, 0);
    const std::int64_t top = std::max<std::int64_t>(y, 0);
    const std::int64_t right = std::min<std::int64_t>(static_cast<std::int64_t>(x) + w, surface.cx);
    const std::int64_t bottom = std::min<std::int64_t>(static_cast<std::int64_t>(y) + h, surface.cy);
    if (left >= right || top >= bottom) return;
    const auto visibleW = static_cast<int>(right - left);
    const auto visibleH = static_cast<int>(bottom - top);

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
    for (int row = 0; row < visibleH; ++row) {
        const std::int64_t py = top + row - y;  // counted from the gradient's own top
        std::uint32_t* line = pixels.data() + static_cast<std::size_t>(visibleH - 1 - row) * static_cast<std::size_t>(visibleW);
        for (int column = 0; column < visibleW; ++column) {
            const std::int64_t px = left + column - x;
            std::int64_t i = 0;
            switch (direction) {
            case GradientDirection::LeftToRight: i = px; break;
            case GradientDirection::TopToBottom: i = py; break;
            case GradientDirection::DownRight: i = px + py; break;
            case GradientDirection::UpRight: i = px + (h - 1 - py); break;
            }
            line[column] = pixelOf(i);
        }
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
