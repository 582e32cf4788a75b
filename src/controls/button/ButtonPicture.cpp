// DrawPicture: the picture blended pixel by pixel into a copy of the surface, with its effect,
// opacity, disabled look or as a silhouette. Only the part of the picture inside the copy is read and
// written, so a picture larger than the button or placed partly outside it stays within both buffers.
#include <algorithm>
#include <array>
#include <optional>
#include <vector>

#include "controls/button/ButtonStyles.h"
#include "host/UniqueHandle.h"

namespace tarvo::controls::detail {

namespace {

constexpr host::OleColor kIconKey = 0xC0C0C0u;
constexpr std::uint32_t kDisabledOpacity = 52;

// The DIB's 0x00RRGGBB as a colour value 0x00BBGGRR and back.
host::OleColor ColorOfDib(std::uint32_t pixel) { return host::MakeColor((pixel >> 16) & 0xFF, (pixel >> 8) & 0xFF, pixel & 0xFF); }
std::uint32_t DibOfColor(host::OleColor color) { return (host::RedOf(color) << 16) | (host::GreenOf(color) << 8) | host::BlueOf(color); }

// round(0.3 r + 0.59 g + 0.11 b), halves to even, in integers: at most 255.
std::uint32_t Grey(std::uint32_t r, std::uint32_t g, std::uint32_t b) {
    const std::uint32_t sum = 30 * r + 59 * g + 11 * b;
    std::uint32_t grey = sum / 100;
    const std::uint32_t rest = sum % 100;
    if (rest > 50 || (rest == 50 && grey % 2 != 0)) ++grey;
    return grey;
}

struct PictureLook {
    const std::array<std::uint8_t, 256>* table = nullptr;  // lighten or darken; null keeps the channels
    std::uint32_t opacity{};
    bool grey = false;
};

PictureLook LookOf(const ButtonContext& c) {
    const ButtonModel& m = c.model;
    PictureLook look;
    const auto effect = static_cast<PictureEffect>(c.Is(ButtonState::Hot)    ? m.PictureEffectOnOver()
                                                   : c.Is(ButtonState::Down) ? m.PictureEffectOnDown()
                                                                             : 0);
    if (effect == PictureEffect::Lighten) look.table = &m.LightenTable();
    if (effect == PictureEffect::Darken) look.table = &m.DarkenTable();
    if (c.enabled) {
        look.opacity = c.Is(ButtonState::Hot) ? m.PictureOpacityOnOver() : m.PictureOpacity();
    } else if (static_cast<DisabledPicture>(m.DisabledPictureMode()) == DisabledPicture::Faded) {
        look.opacity = kDisabledOpacity;
    } else {
        look.opacity = static_cast<std::uint32_t>(Round(m.PictureOpacity() * 0.75));
        look.grey = true;
    }
    return look;
}

// surface x (255 - o) + value x o, over 256; o = 255 writes the value.
std::uint32_t Blend(std::uint32_t surface, std::uint32_t value, std::uint32_t opacity) {
    return opacity >= 255 ? value : (surface * (255 - opacity) + value * opacity) / 256;
}

}  // namespace

SurfaceBlock::SurfaceBlock(HDC surface, const RECT& block) : surface_(surface), block_(block) {
    memory_.Reset(CreateCompatibleDC(surface));
    BITMAPINFO info{};
    info.bmiHeader.biSize = sizeof info.bmiHeader;
    info.bmiHeader.biWidth = Width();
    info.bmiHeader.biHeight = -Height();
    info.bmiHeader.biPlanes = 1;
    info.bmiHeader.biBitCount = 32;
    info.bmiHeader.biCompression = BI_RGB;
    void* bits = nullptr;
    // An empty block makes no bitmap.
    if (memory_) bitmap_.Reset(CreateDIBSection(memory_.Get(), &info, DIB_RGB_COLORS, &bits, nullptr, {}));
    if (!bitmap_ || !bits) return;
    previous_ = SelectObject(memory_.Get(), bitmap_.Get());
    if (BitBlt(memory_.Get(), 0, 0, Width(), Height(), surface_, block_.left, block_.top, SRCCOPY)) {
        GdiFlush();
        pixels_ = static_cast<std::uint32_t*>(bits);
    }
}

SurfaceBlock::~SurfaceBlock() {
    if (previous_) SelectObject(memory_.Get(), previous_);
}

void SurfaceBlock::WriteBack() const {
    if (pixels_) BitBlt(surface_, block_.left, block_.top, Width(), Height(), memory_.Get(), 0, 0, SRCCOPY);
}

void DrawPicture(const ButtonContext& c, const SurfaceBlock& target, const host::StdPicture* picture, RECT rect,
                 std::optional<host::OleColor> silhouette) {
    if (!picture) return;
    const PictureLook look = LookOf(c);
    const bool icon = picture->Type() == host::PictureType::Icon;
    const bool alpha = picture->Type() == host::PictureType::AlphaBitmap;
    const host::OleColor key = icon ? Rgb(kIconKey) : Rgb(c.model.MaskColor());
    const bool useMask = c.model.UseMaskColor();
    const bool palette = GetDeviceCaps(c.dc, RASTERCAPS) & RC_PALETTE;

    RECT block{};  // empty for a picture of no size
    if (!IntersectRect(&block, &rect, &target.Area())) return;
    std::uint32_t* const out = target.Pixels();
    if (!out) return;  // the surface cannot be read: draw nothing rather than garbage

    const std::vector<std::uint32_t>& source = picture->Pixels();
    const auto pictureWidth = static_cast<std::size_t>(picture->Width());
    const RECT& area = target.Area();
    for (LONG y = block.top; y < block.bottom; ++y) {
        const auto py = static_cast<std::size_t>(y - rect.top);
        for (LONG x = block.left; x < block.right; ++x) {
            const auto px = static_cast<std::size_t>(x - rect.left);
            const std::uint32_t pixel = source[py * pictureWidth + px];
            const std::uint32_t a = pixel >> 24;
            std::uint32_t rgb = pixel & 0xFFFFFFu;
            if (icon) {  // drawn over the key colour, as DrawIconEx onto a bitmap filled with it
                const std::uint32_t k = DibOfColor(key);
                std::uint32_t composed{};
                for (const int shift : {0, 8, 16}) {
                    const std::uint32_t s = (rgb >> shift) & 0xFF;
                    const std::uint32_t b = (k >> shift) & 0xFF;
                    composed |= ((s * a + b * (255 - a)) / 255) << shift;
                }
                rgb = composed;
            }
            host::OleColor color = ColorOfDib(rgb);
            if (palette) color = GetNearestColor(c.dc, color);
            if (useMask && color == key) continue;
            const std::uint32_t opacity = alpha ? a * look.opacity / 255 : look.opacity;
            if (opacity == 0) continue;

            std::uint32_t red = host::RedOf(color);
            std::uint32_t green = host::GreenOf(color);
            std::uint32_t blue = host::BlueOf(color);
            if (silhouette) {
                red = host::RedOf(*silhouette);
                green = host::GreenOf(*silhouette);
                blue = host::BlueOf(*silhouette);
            } else if (look.grey) {
                red = green = blue = Grey(red, green, blue);
            } else if (look.table) {
                red = (*look.table)[red];
                green = (*look.table)[green];
                blue = (*look.table)[blue];
            }
            std::uint32_t& dest = out[static_cast<std::size_t>(y - area.top) * static_cast<std::size_t>(target.Width()) +
                                      static_cast<std::size_t>(x - area.left)];
            const host::OleColor under = ColorOfDib(dest);
            dest = DibOfColor(host::MakeColor(Blend(host::RedOf(under), red, opacity), Blend(host::GreenOf(under), green, opacity),
                                              Blend(host::BlueOf(under), blue, opacity)));
        }
    }
}

}  // namespace tarvo::controls::detail
