#pragma once
// The host's picture object: a bitmap kept as 32-bit top-down pixels (0xAARRGGBB, as a DIB section
// holds them) that yields a native HBITMAP. The pixels are the picture's content, so a picture can be
// saved in a property bag and read back exactly. Its type says how the pixels are meant: an ordinary
// bitmap (the alpha byte is not used), a 32-bit bitmap with per-pixel alpha, or an icon (alpha is
// its transparency).
#include <windows.h>

#include <cstdint>
#include <memory>
#include <vector>

#include "host/UniqueHandle.h"

namespace tarvo::host {

enum class PictureType : std::int32_t { Bitmap = 0, AlphaBitmap = 1, Icon = 2 };

class StdPicture {
public:
    // Throws std::invalid_argument when the pixel count is not width x height, a side is not positive
    // or the type is unknown.
    StdPicture(int width, int height, std::vector<std::uint32_t> pixels, PictureType type = PictureType::Bitmap);

    // A copy of a native bitmap's pixels; nullptr when the bitmap cannot be read.
    static std::shared_ptr<StdPicture> FromBitmap(HBITMAP bitmap);

    int Width() const noexcept { return width_; }
    int Height() const noexcept { return height_; }
    PictureType Type() const noexcept { return type_; }
    const std::vector<std::uint32_t>& Pixels() const noexcept { return pixels_; }

    // A DIB section with the pixels, owned by this object and made on first use; nullptr on failure.
    HBITMAP Handle() const;

private:
    int width_;
    int height_;
    std::vector<std::uint32_t> pixels_;
    PictureType type_;
    mutable UniqueBitmap handle_;
};

}  // namespace tarvo::host
