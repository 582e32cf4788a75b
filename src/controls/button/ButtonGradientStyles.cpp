// The rectangular gradient styles ToolbarBox (4), OrangeGradient (5), OrangeGlow (8), and the
// rounded Plastic (6) and GlossyWhite (10).
#include "controls/button/ButtonStyles.h"

namespace tarvo::controls::detail {

namespace {

constexpr host::OleColor kWhite = 0xFFFFFFu;
constexpr host::OleColor kOrangeFrame = 0x800000u;

}  // namespace

void DrawToolbarBox(const ButtonContext& c) {
    struct Highlight {
        host::OleColor fill;
        host::OleColor border;
    };
    constexpr Highlight kSchemes[3] = {{0xEED2C1, 0xC56A31}, {0xBAD6D4, 0x70A093}, {0xE3DFE0, 0xBFB4B2}};
    const std::int32_t scheme = c.model.ColorScheme();
    const Highlight highlight = scheme >= 0 && scheme <= 2 ? kSchemes[scheme] : Highlight{c.bg, ShiftColor(c.bg, -0.12)};
    if (c.checked) {
        c.FillClient(ShiftColor(highlight.fill, -0.05));
        c.OuterFrame(highlight.border);
        if (c.visual.cursorInside) {
            c.FillClient(ShiftColor(highlight.fill, -0.01));
            c.OuterFrame(highlight.border);
        }
        DrawForeground(c);
        return;
    }
    switch (c.state) {
    case ButtonState::Normal: c.FillClient(c.bg); break;
    case ButtonState::Hot: c.FillClient(ShiftColor(highlight.fill, 0.03)); break;
    case ButtonState::Down: c.FillClient(ShiftColor(highlight.fill, -0.08)); break;
    }
    DrawForeground(c);
    if (!c.Is(ButtonState::Normal)) c.OuterFrame(highlight.border);
}

void DrawOrangeGradient(const ButtonContext& c) {
    if (c.checked) {
        if (c.visual.cursorInside) {
            c.Vertical(0, 0, c.w, c.h, 0x4E91FE, 0x8ED3FF);
        } else {
            c.Vertical(0, 0, c.w, c.h, 0x8CD5FF, 0x55ADFF);
        }
        DrawForeground(c);
        c.OuterFrame(kOrangeFrame);
        return;
    }
    switch (c.state) {
    case ButtonState::Normal: {
        const std::int32_t half = Round(c.h / 2.0);
        c.UpdateRegion();
        c.Vertical(0, 0, c.w, half, AverageColors(kWhite, ShiftColor(c.bg, 0.08)), c.bg);
        c.Vertical(0, half, c.w, Round(c.h / 2.0 + 1), c.bg, ShiftColor(c.bg, -0.15));
        DrawForeground(c);
        return;
    }
    case ButtonState::Hot: c.Vertical(0, 0, c.w, c.h, 0xCCF4FF, 0x91D0FF); break;
    case ButtonState::Down: c.Vertical(0, 0, c.w, c.h, 0x4E91FE, 0x8ED3FF); break;
    }
    DrawForeground(c);
    c.OuterFrame(kOrangeFrame);
}

void DrawPlastic(const ButtonContext& c) {
    const std::int32_t w = c.w;
    const std::int32_t h = c.h;
    if (c.checked && !c.Is(ButtonState::Down)) {  // pressed while checked shows the pressed look
        c.FillClient(0xFEFEFE);
        DrawForeground(c);
        c.OuterFrame(0xAF987A);
        c.Corners(ShiftColor(0xC1B3A0, -0.2));
        if (c.Is(ButtonState::Hot)) {
            c.Line(w - 2, 2, w - 2, h - 2, 0xEDF0F2);
            c.Line(2, h - 2, w - 2, h - 2, 0xD8DEE4);
            c.Line(1, h - 3, w - 1, h - 3, 0xE8ECEF);
            c.Line(1, h - 4, w - 1, h - 4, 0xF8F9FA);
        }
        return;
    }
    switch (c.state) {
    case ButtonState::Normal: DrawPlainFace(c); break;
    case ButtonState::Hot: {
        const std::int32_t half = Round(h / 2.0);
        c.Vertical(0, 0, w, half, 0xFDFEFE, 0xEEF4F4);
        c.Vertical(0, half, w, half, 0xEEF4F4, 0xEAF1F1);
        DrawForeground(c);
        c.Line(w - 2, 2, w - 2, h - 2, 0xE0E7EA);
        c.Line(w - 3, 2, w - 3, h - 2, 0xEAF0F0);
        c.Line(0, h - 4, w, h - 4, 0xE5EDEE);
        c.Line(0, h - 3, w, h - 3, 0xD6E1E4);
        c.Line(0, h - 2, w, h - 2, 0xC6D2D7);
        c.OuterFrame(0xC3CECE);
        c.Corners(ShiftColor(0xC9D4D4, -0.05));
        break;
    }
    case ButtonState::Down:
        c.FillClient(0xDDE4E5);
        DrawForeground(c);
        c.Line(1, 1, w - 2, 1, ShiftColor(0xD1DADC, -0.02));
        c.Line(1, 2, w - 2, 2, ShiftColor(0xDAE1E3, -0.02));
        c.Line(1, h - 3, w - 2, h - 3, ShiftColor(0xDEE5E6, 0.02));
        c.Line(1, h - 2, w - 2, h - 2, ShiftColor(0xE5EAEB, 0.02));
        c.OuterFrame(0x929D9D);
        c.Corners(ShiftColor(0xABB4B5, -0.2));
        break;
    }
}

void DrawOrangeGlow(const ButtonContext& c) {
    const std::int32_t split = Round(c.h / 2.7);
    const std::int32_t lowerHeight = Round(c.h - c.h / 2.7);
    const host::OleColor frame = ShiftColor(c.bg, -0.34);
    const auto pair = [&](host::OleColor upperFrom, host::OleColor upperTo, host::OleColor lowerFrom, host::OleColor lowerTo) {
        c.Vertical(0, 0, c.w, split, upperFrom, upperTo);
        c.Vertical(0, split, c.w, lowerHeight, lowerFrom, lowerTo);
    };
    const auto pressed = [&] { pair(0x58C1FF, 0x51AFFF, 0x468FFF, 0x5FD3FF); };
    if (c.checked) {
        pair(0xA9D9FF, 0x6FC0FF, 0x3FABFF, 0x75E1FF);
        c.OuterFrame(frame);
        if (c.visual.cursorInside) {
            pressed();
            c.OuterFrame(frame);
        }
        DrawForeground(c);
        return;
    }
    switch (c.state) {
    case ButtonState::Normal:
        c.FillClient(c.bg);
        pair(AverageColors(ShiftColor(c.bg, 0.09), kWhite), AverageColors(ShiftColor(c.bg, 0.07), c.bg), c.bg, ShiftColor(c.bg, 0.03));
        break;
    case ButtonState::Hot: pair(0xE1FFFF, 0xACEAFF, 0x67D7FF, 0x99E4FF); break;
    case ButtonState::Down: pressed(); break;
    }
    DrawForeground(c);
    c.OuterFrame(frame);
}

void DrawGlossyWhite(const ButtonContext& c) {
    struct Look {
        double fill, s1, s2, s3, s4, s5;  // fill: the shift of bg that fills the client rectangle
    };
    constexpr Look kDisabled{0.0, 0.05, -0.02, 0.08, -0.2, -0.23};
    constexpr Look kByState[3] = {
        {-0.03, 0.1, -0.05, 0.1, -0.33, -0.36},   // Normal
        {-0.03, 0.15, -0.05, 0.2, -0.28, -0.36},  // Hot
        {-0.03, 0.1, -0.08, 0.05, -0.36, -0.36},  // Down
    };
    const Look look = c.enabled ? kByState[static_cast<int>(c.state)] : kDisabled;
    if (c.enabled && c.Is(ButtonState::Normal)) c.UpdateRegion();
    const host::OleColor bg = c.bg;
    const host::OleColor a = AverageColors(bg, kWhite);
    c.FillClient(ShiftColor(bg, look.fill));
    c.Vertical(0, 0, c.w, 5, ShiftColor(a, look.s1), bg);
    c.Vertical(0, 6, c.w, c.h - 1, ShiftColor(bg, look.s2), AverageColors(kWhite, ShiftColor(bg, look.s3)));
    DrawForeground(c);
    c.OuterFrame(ShiftColor(bg, look.s4));
    c.Corners(ShiftColor(bg, look.s5));
}

}  // namespace tarvo::controls::detail
