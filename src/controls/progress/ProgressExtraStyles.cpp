// Styles Flat to Glossy: each draws across the whole width whatever Orientation says.
#include "controls/progress/ProgressColors.h"
#include "controls/progress/ProgressGdi.h"
#include "controls/progress/ProgressStyles.h"
#include "host/UniqueHandle.h"

namespace tarvo::controls::detail {

namespace {

using host::OleColor;

constexpr OleColor kBlack = 0x000000;
constexpr OleColor kWhite = 0xFFFFFF;
constexpr OleColor kSilver = 0xC0C0C0;

// The whole client area, (0, 0) to (W, H), as the frames and edges take it.
RECT ClientOf(const PaintContext& c) { return RECT{0, 0, c.width, c.height}; }

// Takes the colours by value, so DrawGradient, which resolves them through references, can be
// given computed colours without changing anything of the caller's.
void Gradient(const PaintContext& c, OleColor from, OleColor to, std::int32_t x, std::int32_t y, std::int32_t p,
              std::int32_t q, bool across) {
    DrawGradient(c.dc, from, to, x, y, p, q, across);
}

// A light frame round the client, then a solid fill from (1, 1) to f·W, H − 1; with W = 200 and f
// = 0.5 the fill stops before x = 100, and at f = 1 it reaches W over the frame's right column.
void DrawStyleFlat(const PaintContext& c) {
    FrameRectColor(c.dc, ClientOf(c), LightenColor(c.color, 100));
    FillRectColor(c.dc, RECT{1, 1, Coordinate(c.fraction * c.width), c.height - 1}, LightenColor(c.color, 180));
}

// After the etched edge, vertical lines x = 2 … 2 + n with n = f·(W − 4), from y = 2 up to H − 3
// excluded, fading from lighten 140 to 200; W = 104 and f = 0.5 give 51 lines, x = 2 to 52.
void DrawStyleEtched(const PaintContext& c) {
    RECT client = ClientOf(c);
    DrawEdge(c.dc, &client, EDGE_ETCHED, BF_RECT);
    Gradient(c, LightenColor(c.color, 140), LightenColor(c.color, 200), 2, 2, Coordinate(c.fraction * (c.width - 4)),
             c.height - 3, true);
}

void DrawStyleShaded(const PaintContext& c) {
    FrameRectColor(c.dc, ClientOf(c), LightenColor(c.color, 10));
    const std::int32_t barRight = Coordinate(c.fraction * c.width);
    Gradient(c, c.color, LightenColor(c.color, 100), 2, 2, c.width - 2, c.height - 5, false);  // background band
    // The bar: horizontal lines y = 3 … H − 3 from x = 3 to barRight, shading from nearly white at
    // the top down to C.
    Gradient(c, LightenColor(c.color, 250), c.color, 3, 3, barRight, c.height - 6, false);
    // A one-column mark at the bar's end, rows 2 to H − 3, drawn over both bands.
    DrawLine(c.dc, barRight, 2, barRight, c.height - 2, LightenColor(c.color, 25));
}

// Paint has filled this style's background black; the frame is C at 200/255 of its brightness, and
// the bar fades across from black to C dimmed to 100/255 and lightened by 10, over n = f·(W − 5)
// vertical lines from y = 2 to H − 2 excluded.
void DrawStyleDark(const PaintContext& c) {
    FrameRectColor(c.dc, ClientOf(c), BlendColor(c.color, kBlack, 200));
    const OleColor endColor = LightenColor(host::ResolveColor(BlendColor(c.color, kBlack, 100)), 10);
    Gradient(c, kBlack, endColor, 2, 2, Coordinate(c.fraction * (c.width - 5)), c.height - 2, true);
}

void DrawStyleHatched(const PaintContext& c) {
    RECT client = ClientOf(c);
    DrawEdge(c.dc, &client, EDGE_BUMP, BF_RECT);
    const RECT bar{2, 2, Coordinate(c.fraction * c.width), c.height - 2};
    // The hatch lines take the resolved C in the model's BrushStyle; when no brush can be made,
    // only the edge is drawn.
    const host::UniqueBrush brush(CreateHatchBrush(c.model.BrushStyle(), host::ResolveColor(c.color)));
    // The gaps take this colour only while the DC is in opaque mode: the caption of an earlier
    // redraw into the same DC has left it transparent.
    SetBkColor(c.dc, LightenColor(c.color, 140));
    if (brush) FillRect(c.dc, &bar, brush.Get());
}

void DrawStylePattern(const PaintContext& c) {
    RECT client = ClientOf(c);
    DrawEdge(c.dc, &client, BDR_SUNKENOUTER, BF_RECT);
    const auto& image = c.model.Image();
    // Without an image or a pattern brush, only the sunken edge shows.
    if (!image) return;
    const host::UniqueBrush brush(CreatePatternBrush(image->Handle()));
    if (!brush) return;
    // Declared after the brush, so it is destroyed before the brush is.
    const host::SelectedObject selected(c.dc, brush.Get());
    // PatBlt takes a width, so the pattern spans x = 2 to 2 + f·W and rows 2 to H − 3.
    PatBlt(c.dc, 2, 2, Coordinate(c.fraction * c.width), c.height - 4, PATCOPY);
}

void DrawStyleGlossy(const PaintContext& c) {
    // Half the inner height, rounded half to even: H = 24 gives 21 / 2 = 10.5, so h = 10.
    const std::int32_t h = Coordinate((c.height - 3) / 2.0);
    const std::int32_t barRight = Coordinate(c.fraction * (c.width - 4));
    Gradient(c, kWhite, kWhite, 2, 2, c.width - 3, h, false);
    // The upper band covers rows 2 to 2 + h and the lower rows h to 2h; the lower is drawn later
    // and wins where they overlap (rows 10 to 12 for h = 10); the bar's two halves repeat this
    // split.
    Gradient(c, kWhite, kSilver, 2, h, c.width - 3, h, false);
    Gradient(c, LightenColor(c.color, 150), BlendColor(c.color, kBlack, 180), 2, 2, barRight, h, false);
    Gradient(c, BlendColor(c.color, kBlack, 190), c.color, 2, h, barRight, h, false);
    // The frame goes on last, over the bands and the bar.
    DrawXPFrame(c.dc, c.width, c.height);
}

}  // namespace

bool DrawExtraStyle(const PaintContext& context) {
    // Scrolling is a plain integer; only 3 to 9 are drawn here, and false sends Paint to the
    // classic styles.
    switch (static_cast<ScrollingStyle>(context.model.Scrolling())) {
    case ScrollingStyle::Flat: DrawStyleFlat(context); return true;
    case ScrollingStyle::Etched: DrawStyleEtched(context); return true;
    case ScrollingStyle::Shaded: DrawStyleShaded(context); return true;
    case ScrollingStyle::Dark: DrawStyleDark(context); return true;
    case ScrollingStyle::Hatched: DrawStyleHatched(context); return true;
    case ScrollingStyle::Pattern: DrawStylePattern(context); return true;
    case ScrollingStyle::Glossy: DrawStyleGlossy(context); return true;
    default: return false;
    }
}

}  // namespace tarvo::controls::detail
