#pragma once
// Helpers the control tests share: system colours as colour values, plain pictures, a button redraw
// into a DIB canvas, and running the thread's queued messages.
#include <windows.h>

#include <cstdint>
#include <memory>
#include <vector>

#include "controls/button/ButtonPainter.h"
#include "controls/progress/DibCanvas.h"
#include "host/StdPicture.h"

namespace tarvo::testing {

inline host::OleColor SysColor(int index) { return static_cast<host::OleColor>(GetSysColor(index)); }

// A w x h picture of one DIB pixel value (0xAARRGGBB).
inline std::shared_ptr<host::StdPicture> SolidPicture(int w, int h, std::uint32_t pixel,
                                                      host::PictureType type = host::PictureType::Bitmap) {
    return std::make_shared<host::StdPicture>(w, h, std::vector<std::uint32_t>(static_cast<std::size_t>(w) * h, pixel), type);
}

// Redraws the button over the whole canvas as its window would.
inline controls::ButtonPaintResult DrawButton(const DibCanvas& canvas, controls::ButtonModel& model,
                                              controls::ButtonVisualState visual = {}) {
    return controls::Redraw(canvas.Dc(), SIZE{canvas.Width(), canvas.Height()}, model, visual);
}

// Dispatches everything queued for this thread.
inline void Pump() {
    MSG message{};
    while (PeekMessageW(&message, nullptr, 0, 0, PM_REMOVE)) {
        TranslateMessage(&message);
        DispatchMessageW(&message);
    }
}

}  // namespace tarvo::testing
