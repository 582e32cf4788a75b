#include "controls/progress/BackBuffer.h"

#include <utility>

namespace tarvo::controls {

BackBuffer::BackBuffer(DisplayDcSource source) : source_(std::move(source)) {
    if (!source_) source_ = [] { return CreateDCW(L"DISPLAY", nullptr, nullptr, nullptr); };
}

HDC BackBuffer::Ensure(std::int32_t width, std::int32_t height) {
    if (memory_) {
        if (height_ < height || width_ < width) Create(width, height);
    } else if (width > 0 && height > 0) {
        Create(width, height);
    }
    return memory_.Get();
}

void BackBuffer::Create(std::int32_t width, std::int32_t height) {
    Free();
    const host::UniqueMemoryDc display(source_());
    if (!display) return;
    memory_.Reset(CreateCompatibleDC(display.Get()));
    if (memory_) bitmap_.Reset(CreateCompatibleBitmap(display.Get(), width, height));
    if (bitmap_) previousBitmap_ = SelectObject(memory_.Get(), bitmap_.Get());
    if (!previousBitmap_ || previousBitmap_ == HGDI_ERROR) {
        previousBitmap_ = nullptr;
        Free();
        return;
    }
    width_ = width;
    height_ = height;
}

void BackBuffer::Free() noexcept {
    if (previousBitmap_) SelectObject(memory_.Get(), std::exchange(previousBitmap_, nullptr));
    bitmap_.Reset();
    memory_.Reset();
    width_ = 0;
    height_ = 0;
}

void BackBuffer::Blit(HDC target, std::int32_t xSrc, std::int32_t ySrc, std::int32_t width, std::int32_t height,
                      std::int32_t xDest, std::int32_t yDest) const {
    if (!memory_) return;
    if (width < 1) width = width_;
    if (height < 1) height = height_;
    BitBlt(target, xDest, yDest, width, height, memory_.Get(), xSrc, ySrc, SRCCOPY);
}

}  // namespace tarvo::controls
