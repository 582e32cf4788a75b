#pragma once
// A 32-bit DIB section selected into a memory DC: GDI draws into it exactly, and tests read its pixels
// back as colour values 0x00BBGGRR.
#include <windows.h>

#include <cstdint>
#include <vector>

#include "host/ColorTranslation.h"
#include "host/UniqueHandle.h"

namespace tarvo::testing {

class DibCanvas {
public:
    DibCanvas(int width, int height);
    DibCanvas(const DibCanvas&) = delete;
    DibCanvas& operator=(const DibCanvas&) = delete;
    ~DibCanvas();

    HDC Dc() const noexcept { return dc_.Get(); }
    RECT Client() const noexcept { return RECT{0, 0, width_, height_}; }
    int Width() const noexcept { return width_; }
    int Height() const noexcept { return height_; }

    host::OleColor Pixel(int x, int y) const;
    // Every pixel, row by row, for comparing whole pictures.
    std::vector<host::OleColor> Pixels() const;

private:
    int width_;
    int height_;
    host::UniqueMemoryDc dc_;
    host::UniqueBitmap bitmap_;
    HGDIOBJ previous_ = nullptr;
    const std::uint32_t* bits_ = nullptr;
};

}  // namespace tarvo::testing
