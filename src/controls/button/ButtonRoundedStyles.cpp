// The rounded styles: Glass (3), RoundedBlue (2), SoftBlue (7) and TintedGradient (9).
#include <array>

#include "controls/button/ButtonStyles.h"

namespace tarvo::controls::detail {

namespace {

constexpr host::OleColor kWhite = 0xFFFFFFu;
constexpr host::OleColor kButtonFaceRef = 0x8000000Fu;

// The focus rectangle the rounded styles draw when the parent is active and ShowFocusRect is set.
bool ShowsFocusRect(const ButtonContext& c, bool onDefaultToo) {
    const bool focus = onDefaultToo ? c.FocusOrDefault() : c.visual.hasFocus;
    return c.visual.parentActive && c.model.ShowFocusRect() && focus;
}

// Glass's edge gradients 5 pixels wide at x 1 and their mirror images at x = W - 6.
void GlassEdges(const ButtonContext& c, host::OleColor upperOuter, host::OleColor upperInner, host::OleColor lowerOuter,
                host::OleColor lowerInner) {
    const std::int32_t half = Round(c.h / 2.0);
    const std::int32_t upperHeight = Round(c.h / 2.0 - 2);
    const std::int32_t lowerHeight = Round(c.h - c.h / 2.0 - 1);
    c.Horizontal(1, 3, 5, upperHeight, upperOuter, upperInner);
    c.Horizontal(1, half, 5, lowerHeight, lowerOuter, lowerInner);
    c.Horizontal(c.w - 6, 3, 5, upperHeight, upperInner, upperOuter);
    c.Horizontal(c.w - 6, half, 5, lowerHeight, lowerInner, lowerOuter);
}

}  // namespace

void DrawGlass(const ButtonContext& c) {
    const host::OleColor bg = c.bg;
    if (!c.enabled) {
        c.UpdateRegion();
        c.FillClient(ShiftColor(bg, 0.03));
        DrawForeground(c);
        c.OuterFrame(ShiftColor(bg, -0.25));
        c.InnerFrame(ShiftColor(bg, 0.25));
        c.Corners(ShiftColor(bg, -0.03));
        return;
    }
    const std::int32_t half = Round(c.h / 2.0);
    switch (c.state) {
    case ButtonState::Normal:
        c.UpdateRegion();
        c.Vertical(1, 1, c.w - 1, c.h, ShiftColor(bg, 0.05), bg);
        c.Vertical(1, half, c.w - 2, c.h - 2, ShiftColor(bg, -0.02), ShiftColor(bg, -0.15));
        DrawForeground(c);
        c.OuterFrame(0x707070);
        c.InnerFrame(kWhite);
        break;
    case ButtonState::Hot:
        c.Vertical(1, 1, c.w - 2, half, 0xFFF7E4, 0xFFF3DA);
        c.Vertical(1, half, c.w - 2, c.h - 2, 0xFFE9C1, 0xFDE1AE);
        GlassEdges(c, 0xFFEECD, 0xFFF7E4, 0xFAD68F, ShiftColor(0xFDE1AC, 0.01));
        DrawForeground(c);
        c.OuterFrame(0xA77532);
        c.InnerFrame(kWhite);
        break;
    case ButtonState::Down:
        c.Vertical(1, 1, c.w - 1, c.h, 0xF6E4C2, 0xF6E4C2);
        c.Vertical(1, half, c.w - 2, c.h - 2, 0xF0D29A, 0xF0D29A);
        c.OuterFrame(0x5C411D);
        c.Line(1, 1, c.w - 1, 1, 0xB39C71);
        c.Line(1, 2, c.w - 1, 2, 0xD6C6A9);
        c.Line(1, 3, c.w - 1, 3, 0xECD9B9);
        c.Line(1, 1, 1, Round(c.h / 2.0 - 1), 0xCFB073);
        c.Line(1, half, 1, Round(c.h - c.h / 2.0 - 1), 0xC5912B);
        GlassEdges(c, ShiftColor(0xE6C891, 0.02), 0xF6E4C2, 0xDCAB4E, ShiftColor(0xF0D29A, -0.01));
        DrawForeground(c);
        break;
    }
    if (c.visual.parentActive && c.Is(ButtonState::Normal) && c.FocusOrDefault()) {
        c.OuterFrame(0xA77532);
        c.InnerFrame(0xFBD848);
    }
    if (ShowsFocusRect(c, false)) c.FocusRect(RECT{2, 2, c.w - 2, c.h - 2});
    c.Corners(0xBE965F);
}

void DrawRoundedBlue(const ButtonContext& c) {
    const host::OleColor bg = c.bg;
    const std::int32_t w = c.w;
    const std::int32_t h = c.h;
    if (!c.enabled) {
        c.UpdateRegion();
        c.FillClient(AverageColors(Rgb(kButtonFaceRef), ShiftColor(bg, 0.1)));
        DrawForeground(c);
        c.OuterFrame(ShiftColor(bg, -0.1));
        c.Corners(ShiftColor(bg, -0.1));
        return;
    }
    const std::int32_t scheme = c.model.ColorScheme();
    const std::int32_t half = Round(h / 2.0);
    const auto normalGradients = [&] {
        if (scheme == 2) {
            c.Vertical(0, 0, w, half, ShiftColor(bg, 0.22), bg);
            c.Vertical(0, half, w, half, ShiftColor(bg, -0.01), ShiftColor(bg, -0.15));
        } else {
            c.Vertical(0, 0, w, h, ShiftColor(bg, 0.07), bg);
            c.Vertical(0, 0, w, 4, ShiftColor(bg, 0.1), ShiftColor(bg, 0.08));
        }
    };
    switch (c.state) {
    case ButtonState::Normal:
        c.UpdateRegion();
        normalGradients();
        DrawForeground(c);
        if (scheme == 2) {
            c.Line(w - 2, 2, w - 2, h - 2, kWhite);
            c.Line(1, 1, 1, h - 2, kWhite);
        } else {
            c.Line(1, h - 2, w - 2, h - 2, ShiftColor(bg, -0.09));
            c.Line(1, h - 3, w - 2, h - 3, ShiftColor(bg, -0.05));
            c.Line(1, h - 4, w - 2, h - 4, ShiftColor(bg, -0.01));
            c.Line(w - 2, 2, w - 2, h - 2, ShiftColor(bg, -0.08));
            c.Line(1, 1, 1, h - 2, AverageColors(kWhite, bg));
        }
        break;
    case ButtonState::Hot:
        normalGradients();
        DrawForeground(c);
        break;
    case ButtonState::Down:
        if (scheme == 2) {
            c.Vertical(0, 0, w, h - 6, ShiftColor(bg, -0.2), ShiftColor(bg, 0.05));
            c.Vertical(0, h - 6, w, h - 1, ShiftColor(bg, 0.08), kWhite);
            DrawForeground(c);
            c.Frame(1, 1, w - 2, h - 2, kWhite);
        } else {
            c.FillClient(ShiftColor(bg, -0.05));
            DrawForeground(c);
            c.Line(1, 1, w - 2, 1, ShiftColor(bg, -0.16));
            c.Line(1, 2, w - 2, 2, ShiftColor(bg, -0.1));
            c.Line(1, h - 2, w - 2, h - 2, ShiftColor(bg, 0.01));
            c.Line(1, 1, 1, h - 2, ShiftColor(bg, -0.16));
            c.Line(2, 2, 2, h - 2, ShiftColor(bg, -0.1));
            c.Line(w - 2, 2, w - 2, h - 2, ShiftColor(bg, 0.04));
        }
        break;
    }

    // Rim lines: always when hot, when normal only for the focused or default button of an active window.
    const bool rim = c.Is(ButtonState::Hot) || (c.Is(ButtonState::Normal) && c.visual.parentActive && c.FocusOrDefault());
    if (rim) {
        const std::array<RECT, 8> lines{{{1, 2, w - 2, 2},
                                         {1, 1, w - 2, 1},
                                         {1, 1, 1, h - 2},
                                         {w - 2, 2, w - 2, h - 2},
                                         {2, 2, 2, h - 3},
                                         {w - 3, 3, w - 3, h - 3},
                                         {2, h - 3, w - 2, h - 3},
                                         {2, h - 2, w - 2, h - 2}}};
        // Columns: hot; normal with schemes 0 and 3; normal with scheme 1; normal with scheme 2.
        constexpr host::OleColor colors[4][8] = {
            {0x89D8FD, 0xCFF0FF, 0x49BDF9, 0x49BDF9, 0x7AD2FC, 0x7AD2FC, 0x30B3F8, 0x0097E5},
            {0xF6D4BC, 0xFFE7CE, 0xE6AF8E, 0xE6AF8E, 0xF4D1B8, 0xF4D1B8, 0xE4AD89, 0xEE8269},
            {0x8FD1C2, 0x80CBB1, 0x68C8A0, 0x68C8A0, 0x68C8A0, 0x68C8A0, 0x68C8A0, 0x66A7A8},
            {0xF6D4BC, 0xFFE7CE, 0xE6AF8E, 0xE6AF8E, kWhite, kWhite, 0xE4AD89, 0xEE8269},
        };
        const int column = c.Is(ButtonState::Hot) ? 0 : scheme == 1 ? 2 : scheme == 2 ? 3 : 1;
        for (std::size_t i = 0; i < lines.size(); ++i) {
            c.Line(lines[i].left, lines[i].top, lines[i].right, lines[i].bottom, colors[column][i]);
        }
    }
    if (ShowsFocusRect(c, true)) c.FocusRect(RECT{2, 2, w - 2, h - 2});
    const host::OleColor frame = scheme == 1 ? 0x066237u : 0x743C00u;
    c.OuterFrame(frame);
    c.Corners(ShiftColor(frame, 0.3));
}

void DrawSoftBlue(const ButtonContext& c) {
    if (!c.enabled) {
        c.FillClient(c.bg);
        DrawForeground(c);
        c.Corners(c.bg);
        return;
    }
    // The hot and pressed looks: a gradient over the upper part, its last colour below row H / 1.7.
    const auto twoPart = [&](host::OleColor from, host::OleColor to) {
        const std::int32_t split = Round(c.h / 1.7);
        c.Vertical(0, 0, c.w, split, from, to);
        c.Fill(RECT{0, split, c.w, c.h}, to);
        DrawForeground(c);
        c.OuterFrame(0xCA9E61);
        c.InnerFrame(kWhite);
    };
    switch (c.state) {
    case ButtonState::Normal: DrawPlainFace(c); break;
    case ButtonState::Hot: twoPart(0xFDF9F1, 0xF8ECD0); break;
    case ButtonState::Down: twoPart(0xF1DEB0, 0xF9F1DB); break;
    }
    c.Corners(ShiftColor(0xCA9E61, 0.3));
}

void DrawTintedGradient(const ButtonContext& c) {
    const host::OleColor bg = c.bg;
    const std::int32_t half = Round(c.h / 2.0);
    const bool down = c.enabled && c.Is(ButtonState::Down);  // a disabled button is drawn as Normal
    if (!down) {
        if (!c.enabled || c.Is(ButtonState::Normal)) c.UpdateRegion();
        c.Vertical(0, 0, c.w, half, kWhite, bg);
        c.Vertical(0, half, c.w, c.h, bg, bg);
    } else {
        c.Vertical(0, 0, c.w, half, kWhite, ShiftColor(bg, -0.1));
        c.Vertical(0, half, c.w, c.h, ShiftColor(bg, -0.1), ShiftColor(bg, -0.05));
    }
    DrawForeground(c);
    c.Frame(1, 1, c.w - 2, c.h, kWhite);
    c.OuterFrame(ShiftColor(bg, down ? -0.23 : -0.2));
    c.Line(2, c.h - 1, c.w - 2, c.h - 1, ShiftColor(bg, down ? -0.4 : -0.25));
    c.Corners(ShiftColor(bg, 0.05));
    if (ShowsFocusRect(c, true)) c.FocusRect(RECT{3, 3, c.w - 3, c.h - 3});
}

}  // namespace tarvo::controls::detail
