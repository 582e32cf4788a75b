#pragma once
// Draws the whole progress bar into any device context: no window, no globals, so tests draw into a
// DIB section. The client rectangle's right and bottom are the width W and height H (left and top 0).
#include <windows.h>

#include "controls/progress/ProgressModel.h"

namespace tarvo::controls {

// Background, the style's bar and frame, then the caption; drawColor is the colour this redraw uses
// (ProgressModel::DrawingColor taken before the Value was capped). Leaves the DC in transparent
// background mode, as the caption sets it. Returns the caption rectangle.
RECT Paint(HDC dc, const RECT& client, const ProgressModel& model, host::OleColor drawColor);

// One full redraw as the control makes it: drawing colour, Value capped at Max, Paint.
RECT Redraw(HDC dc, const RECT& client, ProgressModel& model);

}  // namespace tarvo::controls
