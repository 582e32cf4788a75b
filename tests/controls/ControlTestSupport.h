#pragma once
// Helpers the control tests share: system colours as colour values, plain pictures, a button redraw
// into a DIB canvas, pixels checked from a short text, and running the thread's queued messages.
#include <windows.h>

#include <gtest/gtest.h>

#include <cstdint>
#include <cstdio>
#include <memory>
#include <sstream>
#include <string>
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

// Checks pixels of a canvas `width` wide given as "x,y=BBGGRR" (a colour value as the tables write it)
// or "x,y=Sn" (system colour n), space apart.
inline void ExpectPixels(const std::vector<host::OleColor>& pixels, int width, const char* probes, const char* what = "") {
    std::istringstream list(probes);
    for (std::string probe; list >> probe;) {
        int x = 0, y = 0;
        char kind = 0;
        unsigned value = 0;
        ASSERT_EQ(std::sscanf(probe.c_str(), "%d,%d=%c", &x, &y, &kind), 3) << probe;
        std::sscanf(probe.c_str() + probe.find('=') + (kind == 'S' ? 2 : 1), kind == 'S' ? "%u" : "%x", &value);
        const host::OleColor expected = kind == 'S' ? static_cast<host::OleColor>(GetSysColor(static_cast<int>(value))) : value;
        EXPECT_EQ(pixels[static_cast<std::size_t>(y * width + x)], expected) << what << " " << probe;
    }
}

inline void ExpectPixels(const DibCanvas& canvas, const char* probes, const char* what = "") {
    ExpectPixels(canvas.Pixels(), canvas.Width(), probes, what);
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
