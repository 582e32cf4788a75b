#pragma once
// The off-screen bitmap a redraw paints into before one BitBlt puts it on the window. It is made
// once, compatible with the display, and replaced only when a larger size is asked for.
#include <windows.h>

#include <cstdint>
#include <functional>

#include "host/UniqueHandle.h"

namespace tarvo::controls {

class BackBuffer {
public:
    // Opens the display device context the buffer is made compatible with; the buffer deletes it.
    using DisplayDcSource = std::function<HDC()>;

    // Without a source the display is opened with CreateDC("DISPLAY").
    explicit BackBuffer(DisplayDcSource source = {});
    BackBuffer(const BackBuffer&) = delete;
    BackBuffer& operator=(const BackBuffer&) = delete;
    ~BackBuffer() { Free(); }

    // Makes the buffer when there is none and both sides are positive, or replaces it with one of
    // exactly w x h when it is narrower or lower than that. Returns its DC, nullptr when there is none.
    HDC Ensure(std::int32_t width, std::int32_t height);
    void Free() noexcept;

    HDC Dc() const noexcept { return memory_.Get(); }
    std::int32_t Width() const noexcept { return width_; }
    std::int32_t Height() const noexcept { return height_; }

    // BitBlt of the block at (xSrc, ySrc) to (xDest, yDest); a width or height below 1 means the
    // buffer's. Does nothing without a buffer.
    void Blit(HDC target, std::int32_t xSrc, std::int32_t ySrc, std::int32_t width, std::int32_t height, std::int32_t xDest,
              std::int32_t yDest) const;

private:
    void Create(std::int32_t width, std::int32_t height);

    DisplayDcSource source_;
    host::UniqueMemoryDc memory_;
    host::UniqueBitmap bitmap_;
    HGDIOBJ previousBitmap_ = nullptr;
    std::int32_t width_ = 0;
    std::int32_t height_ = 0;
};

}  // namespace tarvo::controls
