#pragma once
// The pieces Paint puts together, one file per family of styles.
#include <windows.h>

#include <cstdint>

#include "controls/progress/ProgressModel.h"

namespace tarvo::controls::detail {

struct PaintContext {
    HDC dc;
    std::int32_t width;   // W
    std::int32_t height;  // H
    const ProgressModel& model;
    host::OleColor color;  // C, the drawing colour
    double fraction;       // f = stored Value / Max as is (0 when Max is not positive)
};

// A computed coordinate rounded half to even; kept inside a range GDI accepts, so an extreme Value
// cannot overflow a redraw.
std::int32_t Coordinate(double value);

// Styles 0, 1, 2 and every unlisted value: geometry, fill, block separators, frame.
void DrawClassicStyle(const PaintContext& context);
// The grey frame with rounded corners of the classic styles and Glossy.
void DrawXPFrame(HDC dc, std::int32_t width, std::int32_t height);
// Styles 3 to 9; returns false for any other value.
bool DrawExtraStyle(const PaintContext& context);
// The caption centred on the bar; returns its rectangle.
RECT DrawCaption(const PaintContext& context);

}  // namespace tarvo::controls::detail
