#include "DibCanvas.h"

#include <stdexcept>

namespace tarvo::testing {

DibCanvas::DibCanvas(int width, int height) : width_(width), height_(height), dc_(CreateCompatibleDC(nullptr)) {
    BITMAPINFO info{};
    info.bmiHeader.biSize = sizeof info.bmiHeader;
    info.bmiHeader.biWidth = width;
    info.bmiHeader.biHeight = -height;  // top-down
    info.bmiHeader.biPlanes = 1;
    info.bmiHeader.biBitCount = 32;
    info.bmiHeader.biCompression = BI_RGB;
    void* bits = nullptr;
    bitmap_.Reset(CreateDIBSection(dc_.Get(), &info, DIB_RGB_COLORS, &bits, nullptr, 0));
    if (!dc_ || !bitmap_ || !bits) throw std::runtime_error("DIB section not made");
    bits_ = static_cast<const std::uint32_t*>(bits);
    previous_ = SelectObject(dc_.Get(), bitmap_.Get());
}

DibCanvas::~DibCanvas() {
    if (previous_) SelectObject(dc_.Get(), previous_);
}

host::OleColor DibCanvas::Pixel(int x, int y) const {
    GdiFlush();
    const std::uint32_t bgra = bits_[static_cast<std::size_t>(y) * static_cast<std::size_t>(width_) + static_cast<std::size_t>(x)];
    // The DIB holds 0x00RRGGBB; colour values are 0x00BBGGRR.
    return host::MakeColor((bgra >> 16) & 0xFF, (bgra >> 8) & 0xFF, bgra & 0xFF);
}

std::vector<host::OleColor> DibCanvas::Pixels() const {
    std::vector<host::OleColor> pixels;
    pixels.reserve(static_cast<std::size_t>(width_) * static_cast<std::size_t>(height_));
    for (int y = 0; y < height_; ++y) {
        for (int x = 0; x < width_; ++x) pixels.push_back(Pixel(x, y));
    }
    return pixels;
}

}  // namespace tarvo::testing
