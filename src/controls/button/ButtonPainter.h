#pragma once
// Draws a Command button into any device context: no window, no globals, so tests draw into a DIB
// section. The surface is (0, 0, size.cx, size.cy); whatever the DC had is drawn over.
#include <windows.h>

#include <cstdint>

#include "controls/button/ButtonModel.h"
#include "controls/button/ButtonVisualState.h"
#include "host/UniqueHandle.h"

namespace tarvo::controls {

// The layout rectangles a redraw computes and the window region it asks for.
struct ButtonPaintResult {
    RECT captionRect{};
    RECT pictureRect{};
    RECT dropDownRect{};
    // Set when the redraw ran UpdateRegion (or got the theme's background region): the host hands it
    // to the window with SetWindowRgn, which then owns it. Handing over an equal region again would
    // only invalidate the window for another paint, so a host compares first (EqualRgn).
    host::UniqueRegion region;
};

// Everything of one redraw except the two changes Redraw makes to its inputs: clears the surface,
// draws the style for the state, the foreground, the border. Style 13 without an active theme is
// drawn as style 2 here (the model is not changed).
ButtonPaintResult Paint(HDC dc, SIZE size, const ButtonModel& model, const ButtonVisualState& state);

// One redraw as the control makes it: a checked toggle or option button is put Down (except styles
// 0 and 6), and style 13 without an active theme switches the model to style 2, scheme 0, recoloured
// (the property stays changed); then Paint.
ButtonPaintResult Redraw(HDC dc, SIZE size, ButtonModel& model, ButtonVisualState& state);

// UpdateRegion's shape: rounded (0, 0, W + 1, H + 1) with corner ellipse 3 for styles 2, 3, 7, 9,
// 4 for styles 6 and 10, else the rectangle (0, 0, W, H). Null when the platform refuses.
host::UniqueRegion MakeButtonRegion(std::int32_t buttonStyle, SIZE size);

}  // namespace tarvo::controls
