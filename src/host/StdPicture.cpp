#include "host/StdPicture.h"

#include <algorithm>
#include <stdexcept>

namespace tarvo::host {

namespace {

BITMAPINFO TopDown32(int width, int height) {
    BITMAPINFO info{};
    info.bmiHeader.biSize = sizeof info.bmiHeader;
    info.bmiHeader.biWidth = width;
    info.bmiHeader.biHeight = -height;
    info.bmiHeader.biPlanes = 1;
    info.bmiHeader.biBitCount = 32;
    info.bmiHeader.biCompression = BI_RGB;
    return info;
}

}  // namespace

StdPicture::StdPicture(int width, int height, std::vector<std::uint32_t> pixels, PictureType type)
    : width_(width), height_(height), pixels_(std::move(pixels)), type_(type) {
    if (type != PictureType::Bitmap && type != PictureType::AlphaBitmap && type != PictureType::Icon) {
        throw std::invalid_argument("unknown picture type");
    }
    if (width <= 0 || height <= 0 ||
        pixels_.size() != static_cast<std::size_t>(width) * static_cast<std::size_t>(height)) {
        throw std::invalid_argument("picture size does not match its pixels");
    }
}

std::shared_ptr<StdPicture> StdPicture::FromBitmap(HBITMAP bitmap) {
    BITMAP header{};
    if (!bitmap || GetObjectW(bitmap, sizeof header, &header) == 0 || header.bmWidth <= 0 || header.bmHeight <= 0) {
        return nullptr;
    }
    std::vector<std::uint32_t> pixels(static_cast<std::size_t>(header.bmWidth) * static_cast<std::size_t>(header.bmHeight));
    BITMAPINFO info = TopDown32(header.bmWidth, header.bmHeight);
    WindowDc screen(nullptr);
    if (!screen || GetDIBits(screen.Get(), bitmap, 0, static_cast<UINT>(header.bmHeight), pixels.data(), &info,
                             DIB_RGB_COLORS) != header.bmHeight) {
        return nullptr;
    }
    return std::make_shared<StdPicture>(header.bmWidth, header.bmHeight, std::move(pixels));
}

HBITMAP StdPicture::Handle() const {
    if (handle_) return handle_.Get();
    BITMAPINFO info = TopDown32(width_, height_);
    void* bits = nullptr;
    UniqueBitmap bitmap(CreateDIBSection(nullptr, &info, DIB_RGB_COLORS, &bits, nullptr, 0));
    if (!bitmap || !bits) return nullptr;
    std::copy(pixels_.begin(), pixels_.end(), static_cast<std::uint32_t*>(bits));
    handle_ = std::move(bitmap);
    return handle_.Get();
}

}  // namespace tarvo::host
