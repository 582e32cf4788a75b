#include "controls/button/ButtonPainter.h"

namespace tarvo::controls {

ButtonPaintResult Paint(HDC /*dc*/, SIZE /*size*/, const ButtonModel& /*model*/, const ButtonVisualState& /*state*/) {
    return {};
}

ButtonPaintResult Redraw(HDC dc, SIZE size, ButtonModel& model, ButtonVisualState& state) {
    if (model.Checked() && model.Style() != CommandStyle::Standard && model.Style() != CommandStyle::Plastic) {
        state.state = ButtonState::Down;
    }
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
