#pragma once
// The Command button's drawing primitives beyond the ones it shares with the progress bar
// (FillRectColor, FrameRectColor, DrawLine of ProgressGdi.h): each makes and deletes its own GDI
// objects around the call.
#include <windows.h>

#include <cstdint>
#include <string>

#include "host/ColorTranslation.h"

namespace tarvo::controls {

// Outlines (x, y, x + w, y + h) with a solid brush (FrameRect).
void DrawFrame(HDC dc, std::int32_t x, std::int32_t y, std::int32_t w, std::int32_t h, host::OleColor color);
// Sets (1, 1), (1, H - 2), (W - 2, 1) and (W - 2, H - 2).
void SetCornerPixels(HDC dc, SIZE size, host::OleColor color);

// The part of rect that drawing on the DC can reach (its clipping box); empty when none.
RECT VisiblePart(HDC dc, const RECT& rect);

// The directions the styles draw their gradients in.
enum class GradientDirection : std::int32_t { LeftToRight = 0, TopToBottom = 1 };

// Fills w x h pixels at (x, y): n = w - 1 (left to right) or h - 1 (top to bottom) integer steps,
// step i = from + (to - from) x i \ n per channel; n = 0 gives the sum of the channels' halves. Only
// the part inside the surface (0, 0, surface) and the DC's clipping box is built, as one 32-bit
// bottom-up DIB copied 1:1 with one StretchDIBits. Nothing for w or h of 0 or less.
void DrawGradient(HDC dc, SIZE surface, std::int32_t x, std::int32_t y, std::int32_t w, std::int32_t h, host::OleColor from,
                  host::OleColor to, GradientDirection direction);

// The caption in rect moved by (dx, dy), DT_CENTER | DT_WORDBREAK (| DT_RTLREADING), in the colour;
// the DC's text colour is restored afterwards. "&" marks the access key, "&&" draws one ampersand.
void DrawCaptionText(HDC dc, const std::wstring& caption, RECT rect, host::OleColor color, std::int32_t dx, std::int32_t dy,
                     bool rightToLeft);

}  // namespace tarvo::controls
