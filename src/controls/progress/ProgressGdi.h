#pragma once
// The drawing primitives of the progress bar: filled and framed rectangles, one-pixel lines and
// line-by-line gradients. Plain RGB colours fill with the DC's own brush (a level or upright line is
// the rectangle of pixels it covers); any other colour value gets its own pen or brush, made and
// deleted around the call.
#include <windows.h>

#include <cstdint>

#include "host/ColorTranslation.h"

namespace tarvo::controls {

// FillRect with a solid brush of the resolved colour.
void FillRectColor(HDC dc, const RECT& rect, host::OleColor color);
// FrameRect (1-pixel border) with a solid brush of the colour as given.
void FrameRectColor(HDC dc, const RECT& rect, host::OleColor color);
// A 1-pixel line from (x1, y1) to (x2, y2), the end point excluded, in the resolved colour.
void DrawLine(HDC dc, std::int32_t x1, std::int32_t y1, std::int32_t x2, std::int32_t y2, host::OleColor color);

// n + 1 lines from color1 to color2 with single-precision channel steps. Across: n = p, vertical lines
// x = x + i from y to q. Otherwise: n = q, horizontal lines y = y + i from x to p. With n = 0 one line
// in color1; with n below 0 none. The colours are resolved in place (the caller sees the RGB values).
void DrawGradient(HDC dc, host::OleColor& color1, host::OleColor& color2, std::int32_t x, std::int32_t y, std::int32_t p,
                  std::int32_t q, bool across);

}  // namespace tarvo::controls
