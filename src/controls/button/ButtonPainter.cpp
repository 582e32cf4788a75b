#include "controls/button/ButtonPainter.h"

#include <algorithm>

#include "controls/button/ButtonStyles.h"
#include "controls/progress/ProgressGdi.h"
#include "host/VbMath.h"

namespace tarvo::controls {

namespace {

constexpr host::OleColor kButtonFaceRef = 0x8000000Fu;
constexpr host::OleColor kButtonTextRef = 0x80000012u;
constexpr host::OleColor kWhite = 0xFFFFFFu;

// SaveDC / RestoreDC around a redraw: the font, text colour and background mode it sets go back.
class SavedDc {
public:
    explicit SavedDc(HDC dc) noexcept : dc_(dc), saved_(SaveDC(dc)) {}
    SavedDc(const SavedDc&) = delete;
    SavedDc& operator=(const SavedDc&) = delete;
    ~SavedDc() { RestoreDC(dc_, saved_); }  // 0 when SaveDC failed: restores nothing

private:
    HDC dc_;
    int saved_;
};

void DrawStyle(const detail::ButtonContext& c, CommandStyle style) {
    switch (style) {
    case CommandStyle::Standard:
    case CommandStyle::Flat:
    case CommandStyle::Classic:
    case CommandStyle::ClassicFlat: detail::DrawClassicFamily(c); break;
    case CommandStyle::RoundedBlue: detail::DrawRoundedBlue(c); break;
    case CommandStyle::Glass: detail::DrawGlass(c); break;
    case CommandStyle::ToolbarBox: detail::DrawToolbarBox(c); break;
    case CommandStyle::OrangeGradient: detail::DrawOrangeGradient(c); break;
    case CommandStyle::Plastic: detail::DrawPlastic(c); break;
    case CommandStyle::SoftBlue: detail::DrawSoftBlue(c); break;
    case CommandStyle::OrangeGlow: detail::DrawOrangeGlow(c); break;
    case CommandStyle::TintedGradient: detail::DrawTintedGradient(c); break;
    case CommandStyle::GlossyWhite: detail::DrawGlossyWhite(c); break;
    case CommandStyle::SystemTheme: detail::DrawSystemTheme(c); break;
    }
}

}  // namespace

namespace detail {

std::int32_t Round(double value) { return host::VbRound(std::clamp(value, -1e9, 1e9)); }

void ButtonContext::Fill(const RECT& rect, host::OleColor color) const { FillRectColor(dc, rect, color); }

void ButtonContext::Frame(std::int32_t x, std::int32_t y, std::int32_t fw, std::int32_t fh, host::OleColor color) const {
    DrawFrame(dc, x, y, fw, fh, color);
}

void ButtonContext::Line(std::int32_t x1, std::int32_t y1, std::int32_t x2, std::int32_t y2, host::OleColor color) const {
    DrawLine(dc, x1, y1, x2, y2, color);
}

void ButtonContext::Vertical(std::int32_t x, std::int32_t y, std::int32_t gw, std::int32_t gh, host::OleColor from,
                             host::OleColor to) const {
    DrawGradient(dc, Size(), x, y, gw, gh, from, to, GradientDirection::TopToBottom);
}

void ButtonContext::Horizontal(std::int32_t x, std::int32_t y, std::int32_t gw, std::int32_t gh, host::OleColor from,
                               host::OleColor to) const {
    DrawGradient(dc, Size(), x, y, gw, gh, from, to, GradientDirection::LeftToRight);
}

void ButtonContext::Edge(UINT edge, const RECT& rect) const {
    RECT r = rect;
    DrawEdge(dc, &r, edge, BF_RECT);
}

void ButtonContext::FocusRect(const RECT& rect) const { DrawFocusRect(dc, &rect); }

void ButtonContext::UpdateRegion() const { result.region = MakeButtonRegion(model.ButtonStyle(), Size()); }

}  // namespace detail

ButtonPaintResult Paint(HDC dc, SIZE size, const ButtonModel& model, const ButtonVisualState& visual) {
    ButtonPaintResult result;
    const std::int32_t w = std::max<std::int32_t>(size.cx, 0);
    const std::int32_t h = std::max<std::int32_t>(size.cy, 0);
    FillRectColor(dc, RECT{0, 0, w, h}, Rgb(kButtonFaceRef));  // clear the surface

    CommandStyle style = model.Style();
    if (style == CommandStyle::SystemTheme && !visual.themeActive) style = CommandStyle::RoundedBlue;
    host::OleColor fore = Rgb(model.ForeColor());
    if (style == CommandStyle::Plastic) fore = visual.state == ButtonState::Down ? kWhite : Rgb(kButtonTextRef);

    const SavedDc saved(dc);
    IntersectClipRect(dc, 0, 0, w, h);  // nothing a style draws lands outside the button
    SelectObject(dc, model.Font()->Handle());
    SetBkMode(dc, TRANSPARENT);
    SetTextColor(dc, fore);
    const detail::ButtonContext context{dc,      w,       h,     model, visual, visual.state, model.Enabled(), model.Checked(),
                                        Rgb(model.BackColor()), fore, result};
    DrawStyle(context, style);
    return result;
}

ButtonPaintResult Redraw(HDC dc, SIZE size, ButtonModel& model, ButtonVisualState& state) {
    const CommandStyle style = model.Style();
    if (model.Checked() && style != CommandStyle::Standard && style != CommandStyle::Plastic) state.state = ButtonState::Down;
    if (style == CommandStyle::SystemTheme && !state.themeActive) model.FallBackFromSystemTheme();
    if (style == CommandStyle::Plastic) model.StyleForeColor(state.state == ButtonState::Down ? kWhite : Rgb(kButtonTextRef));
    return Paint(dc, size, model, state);
}

host::UniqueRegion MakeButtonRegion(std::int32_t buttonStyle, SIZE size) {
    switch (static_cast<CommandStyle>(buttonStyle)) {
    case CommandStyle::RoundedBlue:
    case CommandStyle::Glass:
    case CommandStyle::SoftBlue:
    case CommandStyle::TintedGradient:
        return host::UniqueRegion(CreateRoundRectRgn(0, 0, size.cx + 1, size.cy + 1, 3, 3));
    case CommandStyle::Plastic:
    case CommandStyle::GlossyWhite:
        return host::UniqueRegion(CreateRoundRectRgn(0, 0, size.cx + 1, size.cy + 1, 4, 4));
    default:
        return host::UniqueRegion(CreateRectRgn(0, 0, size.cx, size.cy));
    }
}

}  // namespace tarvo::controls
