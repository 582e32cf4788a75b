#pragma once
// The pieces Paint puts together: one context for a redraw, the foreground shared by every style,
// and one procedure per family of styles.
#include <windows.h>

#include <cstdint>
#include <optional>

#include "controls/button/ButtonColors.h"
#include "controls/button/ButtonGdi.h"
#include "controls/button/ButtonModel.h"
#include "controls/button/ButtonPainter.h"
#include "host/UniqueHandle.h"

namespace tarvo::controls::detail {

struct ButtonContext {
    HDC dc;
    std::int32_t w;  // W
    std::int32_t h;  // H
    const ButtonModel& model;
    const ButtonVisualState& visual;
    ButtonState state;  // the state drawn
    bool enabled;
    bool checked;        // a toggle or option button whose Value is True
    host::OleColor bg;   // c(BackColor)
    host::OleColor fore; // c(ForeColor), or the style's own caption colour
    ButtonPaintResult& result;

    SIZE Size() const noexcept { return SIZE{w, h}; }
    bool Is(ButtonState s) const noexcept { return state == s; }
    // The button has the focus or is the container's default button.
    bool FocusOrDefault() const noexcept { return visual.hasFocus || visual.displayAsDefault; }

    // The primitives on this surface.
    void Fill(const RECT& rect, host::OleColor color) const;
    void FillClient(host::OleColor color) const { Fill(RECT{0, 0, w, h}, color); }
    void Frame(std::int32_t x, std::int32_t y, std::int32_t fw, std::int32_t fh, host::OleColor color) const;
    void OuterFrame(host::OleColor color) const { Frame(0, 0, w, h, color); }
    void InnerFrame(host::OleColor color) const { Frame(1, 1, w - 2, h - 2, color); }
    void Line(std::int32_t x1, std::int32_t y1, std::int32_t x2, std::int32_t y2, host::OleColor color) const;
    void Corners(host::OleColor color) const { SetCornerPixels(dc, Size(), color); }
    void Vertical(std::int32_t x, std::int32_t y, std::int32_t gw, std::int32_t gh, host::OleColor from, host::OleColor to) const;
    void Horizontal(std::int32_t x, std::int32_t y, std::int32_t gw, std::int32_t gh, host::OleColor from, host::OleColor to) const;
    void Edge(UINT edge, const RECT& rect) const;
    void FocusRect(const RECT& rect) const;
    // UpdateRegion: the region the style asks for goes to the result.
    void UpdateRegion() const;
};

// round(value), halves to even (the layout's round()).
std::int32_t Round(double value);

// The layout and drawing after a style's background: picture, caption, caption effect, drop-down
// symbol and separator. Fills the result's three rectangles.
void DrawForeground(const ButtonContext& c);
// The resting face several styles share: the style's region, the flat background, the foreground.
void DrawPlainFace(const ButtonContext& c);

// A 32-bit top-down copy of a block of the surface that the pictures of one redraw are blended into,
// read with one BitBlt and written back with one.
class SurfaceBlock {
public:
    SurfaceBlock(HDC surface, const RECT& block);
    SurfaceBlock(const SurfaceBlock&) = delete;
    SurfaceBlock& operator=(const SurfaceBlock&) = delete;
    ~SurfaceBlock();

    const RECT& Area() const noexcept { return block_; }
    int Width() const noexcept { return block_.right - block_.left; }
    int Height() const noexcept { return block_.bottom - block_.top; }
    // Null when the block is empty or the surface could not be read.
    std::uint32_t* Pixels() const noexcept { return pixels_; }
    void WriteBack() const;

private:
    HDC surface_;
    RECT block_;
    host::UniqueMemoryDc memory_;
    host::UniqueBitmap bitmap_;
    HGDIOBJ previous_ = nullptr;
    std::uint32_t* pixels_ = nullptr;
};

// DrawPicture at rect into the block: the picture, or with a silhouette colour its shape in that colour.
void DrawPicture(const ButtonContext& c, const SurfaceBlock& target, const host::StdPicture* picture, RECT rect,
                 std::optional<host::OleColor> silhouette = std::nullopt);

// Style procedures.
void DrawGlass(const ButtonContext& c);          // 3
void DrawRoundedBlue(const ButtonContext& c);    // 2
void DrawSoftBlue(const ButtonContext& c);       // 7
void DrawTintedGradient(const ButtonContext& c); // 9
void DrawToolbarBox(const ButtonContext& c);     // 4
void DrawOrangeGradient(const ButtonContext& c); // 5
void DrawPlastic(const ButtonContext& c);        // 6
void DrawOrangeGlow(const ButtonContext& c);     // 8
void DrawGlossyWhite(const ButtonContext& c);    // 10
void DrawClassicFamily(const ButtonContext& c);  // 0, 1, 11, 12
void DrawSystemTheme(const ButtonContext& c);    // 13

}  // namespace tarvo::controls::detail
