// Blocks, Smooth and Searching (and every unlisted Scrolling value, drawn like Smooth), horizontal or
// vertical, inside the XP frame.
#include <array>

#include "controls/progress/ProgressColors.h"
#include "controls/progress/ProgressGdi.h"
#include "controls/progress/ProgressStyles.h"
#include "host/UniqueHandle.h"

namespace tarvo::controls::detail {

namespace {

using host::OleColor;

constexpr std::int32_t kBlockGap = 2;
constexpr std::int32_t kBarLeft = 3;
constexpr std::int32_t kSearchBlockPitch = 12;  // a 10-pixel block and the gap
constexpr std::int32_t kSearchShift = 45;       // fixed pixels, scaled by how far Value is below 100

struct Geometry {
    bool horizontal;
    std::int32_t blockSize;
    std::int32_t pitch;
    std::int32_t barRight;  // horizontal
    std::int32_t barTop;    // vertical
};

bool IsSearching(const PaintContext& c) { return c.model.Scrolling() == static_cast<std::int32_t>(ScrollingStyle::Searching); }
bool IsBlocks(const PaintContext& c) { return c.model.Scrolling() == static_cast<std::int32_t>(ScrollingStyle::Blocks); }

Geometry ComputeBarGeometry(const PaintContext& c) {
    Geometry g{};
    g.horizontal = c.model.Orientation() == 0;
    g.blockSize = IsBlocks(c) ? 6 : 0;
    g.pitch = g.blockSize + kBlockGap;
    // A negative fraction (or NaN) is an empty bar here; it is not capped at 1.
    const double fraction = c.fraction > 0.0 ? c.fraction : 0.0;
    if (g.horizontal) {
        const std::int32_t x = Coordinate((c.width - kBarLeft) * fraction + kBarLeft);
        g.barRight = std::max(x - (x - kBarLeft) % g.pitch, kBarLeft);
    } else {
        // Snap down to a whole number of pitches above the bottom (the remainder is not positive).
        const std::int32_t y = Coordinate(c.height * (1.0 - fraction));
        g.barTop = std::min(y - (y - c.height) % g.pitch, c.height);
    }
    return g;
}

void DrawSearchBlocks(const PaintContext& c, const Geometry& g) {
    for (std::int32_t i = 0; i < 3; ++i) {
        OleColor pale = LightenColor(c.color, 220 - 40 * i);
        OleColor deep = LightenColor(c.color, 200 - 40 * i);
        if (g.horizontal) {
            const double shift = c.model.Max() > 0 ? kSearchShift * (100.0 - c.model.Value()) / c.model.Max() : 0.0;
            const std::int32_t left = Coordinate(g.barRight + kSearchBlockPitch * i - shift);
            DrawGradient(c.dc, pale, deep, left, 3, 9, c.height - 2, true);
        } else {
            const std::int32_t top = g.barTop + kSearchBlockPitch * i;
            DrawGradient(c.dc, pale, deep, c.width - 2, top, 2, 9, false);
        }
    }
}

void DrawBarFill(const PaintContext& c, const Geometry& g) {
    if (IsSearching(c)) {
        DrawSearchBlocks(c, g);
        return;
    }
    const OleColor tint = LightenColor(c.color, 150);
    OleColor a = tint, b = c.color;
    if (g.horizontal) {
        const std::int32_t fillRight = g.barRight + 1 > c.width ? g.barRight - 4 : g.barRight;
        DrawGradient(c.dc, a, b, 4, 3, fillRight, 6, false);
        FillRectColor(c.dc, RECT{4, 8, fillRight, c.height - 8}, c.color);
        a = c.color, b = tint;
        DrawGradient(c.dc, a, b, 4, c.height - 10, fillRight, 6, false);
    } else {
        DrawGradient(c.dc, a, b, 4, g.barTop, 4, c.height, true);
        FillRectColor(c.dc, RECT{9, g.barTop, c.width - 8, c.height}, c.color);
        a = c.color, b = tint;
        DrawGradient(c.dc, a, b, c.width - 8, g.barTop, 4, c.height, true);
    }
}

void DrawBlockSeparators(const PaintContext& c, const Geometry& g) {
    const host::UniqueBrush white(CreateSolidBrush(0xFFFFFF));
    if (!white) return;
    if (g.horizontal) {
        for (std::int32_t x = kBarLeft + g.blockSize; x <= g.barRight; x += g.pitch) {
            const RECT stripe{x + 1, 0, x + 3, c.height};
            FillRect(c.dc, &stripe, white.Get());
        }
    } else {
        for (std::int32_t y = c.height; y >= g.barTop + g.blockSize; y -= g.pitch) {
            const RECT stripe{kBarLeft, y - 2, c.width, y};
            FillRect(c.dc, &stripe, white.Get());
        }
    }
}

struct FramePixel {
    bool fromRight;   // x counted from W instead of 0
    std::int32_t dx;  // x, or how far left of W
    bool fromBottom;
    std::int32_t dy;
    OleColor color;
};

// Left column first, top to bottom, then the right column.
constexpr std::array<FramePixel, 24> kCornerPixels{{
    {false, 0, false, 0, 0xFFFFFF}, {false, 0, false, 1, 0xA6ABAC}, {false, 0, false, 2, 0x7D7E7F},
    {false, 1, false, 0, 0xA7ABAC}, {false, 1, false, 1, 0x777777}, {false, 2, false, 0, 0x7D7E7F},
    {false, 2, false, 2, 0xBEBEBE}, {false, 0, true, 1, 0xFFFFFF},  {false, 1, true, 1, 0xA6ABAC},
    {false, 2, true, 1, 0x7D7E7F},  {false, 0, true, 3, 0x7D7E7F},  {false, 0, true, 2, 0xA7ABAC},
    {false, 1, true, 2, 0x777777},  {true, 1, false, 0, 0xFFFFFF},  {true, 1, false, 1, 0xBEBEBE},
    {true, 1, false, 2, 0x7D7E7F},  {true, 2, false, 2, 0xBEBEBE},  {true, 2, false, 1, 0x686868},
    {true, 1, true, 1, 0xFFFFFF},   {true, 1, true, 2, 0xBEBEBE},   {true, 1, true, 3, 0x7D7E7F},
    {true, 2, true, 2, 0x777777},   {true, 2, true, 1, 0xBEBEBE},   {true, 3, true, 1, 0x7D7E7F},
}};

}  // namespace

void DrawXPFrame(HDC dc, std::int32_t w, std::int32_t h) {
    DrawLine(dc, 2, 1, w - 2, 1, 0xBEBEBE);
    DrawLine(dc, 2, h - 2, w - 2, h - 2, 0xEFEFEF);
    DrawLine(dc, 1, 2, 1, h - 2, 0xBEBEBE);
    DrawLine(dc, 2, 2, 2, h - 2, 0xEFEFEF);
    DrawLine(dc, 2, 2, w - 2, 2, 0xEFEFEF);
    DrawLine(dc, w - 2, 2, w - 2, h - 2, 0xEFEFEF);
    FrameRectColor(dc, RECT{0, 0, w, h}, 0x686868);
    for (const FramePixel& p : kCornerPixels) {
        SetPixelV(dc, p.fromRight ? w - p.dx : p.dx, p.fromBottom ? h - p.dy : p.dy, p.color);
    }
}

void DrawClassicStyle(const PaintContext& context) {
    const Geometry geometry = ComputeBarGeometry(context);
    DrawBarFill(context, geometry);
    if (IsBlocks(context)) DrawBlockSeparators(context, geometry);
    DrawXPFrame(context.dc, context.width, context.height);
}

}  // namespace tarvo::controls::detail
