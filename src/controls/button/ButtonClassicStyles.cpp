// The classic family (Standard 0, Flat 1, Classic 11, ClassicFlat 12) on the platform's edges, and
// SystemTheme (13) through the visual-styles API.
#include <vssym32.h>

#include "controls/button/ButtonStyles.h"

namespace tarvo::controls::detail {

namespace {

constexpr host::OleColor kDarkShadowRef = 0x8000000Cu;  // the frame of the default-button look
constexpr host::OleColor kGrayTextRef = 0x80000011u;
constexpr host::OleColor kBlack = 0x000000u;
constexpr host::OleColor kWhite = 0xFFFFFFu;
constexpr UINT kNoEdge = 0;

struct ClassicLook {
    UINT disabledEdge;
    UINT normalEdge;
    UINT hotEdge;
    int focusInset;
};

ClassicLook LookOf(CommandStyle style) {
    switch (style) {
    case CommandStyle::Standard: return {EDGE_RAISED, EDGE_RAISED, EDGE_RAISED, 4};
    case CommandStyle::Flat: return {BDR_RAISEDINNER, BDR_RAISEDINNER, BDR_RAISEDINNER, 3};
    case CommandStyle::Classic: return {kNoEdge, kNoEdge, EDGE_RAISED, 4};
    default: return {kNoEdge, kNoEdge, BDR_RAISEDINNER, 3};  // ClassicFlat
    }
}

}  // namespace

void DrawClassicFamily(const ButtonContext& c) {
    const CommandStyle style = c.model.Style();
    const ClassicLook look = LookOf(style);
    const RECT client{0, 0, c.w, c.h};
    const auto edge = [&](UINT kind) {
        if (kind != kNoEdge) c.Edge(kind, client);
    };
    if (!c.enabled) {  // no fill: the surface's own background shows
        edge(look.disabledEdge);
        DrawForeground(c);
        return;
    }
    if (c.checked) {
        c.FillClient(ShiftColor(c.bg, 0.02));
        DrawForeground(c);
        if (style != CommandStyle::ClassicFlat) edge(EDGE_SUNKEN);
        if (style == CommandStyle::Standard && c.model.ShowFocusRect() && c.visual.hasFocus) {
            c.Frame(4, 4, c.w - 7, c.h - 7, Rgb(kDarkShadowRef));
        }
        return;
    }
    if (c.Is(ButtonState::Normal)) c.UpdateRegion();
    c.FillClient(c.bg);
    DrawForeground(c);
    switch (c.state) {
    case ButtonState::Normal: edge(look.normalEdge); break;
    case ButtonState::Hot: edge(look.hotEdge); break;
    case ButtonState::Down:
        if (style == CommandStyle::Standard) {
            c.Frame(1, 1, c.w - 2, c.h - 2, Rgb(0x99A8AC));
            c.OuterFrame(kBlack);
        } else if (style == CommandStyle::Classic) {
            edge(EDGE_SUNKEN);
        } else {
            c.OuterFrame(kWhite);
            c.Frame(0, 0, c.w + 1, c.h + 1, Rgb(kGrayTextRef));  // only its top and left fall inside
        }
        break;
    }
    if (!c.FocusOrDefault()) return;
    if (c.visual.userMode && c.model.ShowFocusRect() && c.visual.parentActive) {
        c.FocusRect(RECT{look.focusInset, look.focusInset, c.w - look.focusInset, c.h - look.focusInset});
    }
    if (style == CommandStyle::Standard && !c.Is(ButtonState::Down)) {
        c.Edge(EDGE_RAISED, RECT{0, 0, c.w - 1, c.h - 1});
        c.Frame(0, 0, c.w - 1, c.h - 1, Rgb(kDarkShadowRef));
        c.OuterFrame(kBlack);
    }
}

void DrawSystemTheme(const ButtonContext& c) {
    host::UniqueHandle<ThemeTraits> own;
    HTHEME theme = c.visual.theme;
    if (!theme) {
        own.Reset(OpenThemeData(nullptr, L"Button"));
        theme = own.Get();
    }
    int stateId = PBS_NORMAL;
    if (!c.enabled) {
        stateId = PBS_DISABLED;
    } else if (c.Is(ButtonState::Down)) {
        stateId = PBS_PRESSED;
    } else if (c.Is(ButtonState::Hot)) {
        stateId = PBS_HOT;
    } else if (c.FocusOrDefault() && c.visual.parentActive) {
        stateId = PBS_DEFAULTED;
    }
    if (theme) {  // without theme data only the foreground is drawn
        const RECT regionRect{-1, -1, c.w + 1, c.h + 2};
        HRGN region = nullptr;
        if (SUCCEEDED(GetThemeBackgroundRegion(theme, c.dc, BP_PUSHBUTTON, stateId, &regionRect, &region))) {
            c.result.region.Reset(region);
        }
        const RECT client{0, 0, c.w, c.h};
        DrawThemeBackground(theme, c.dc, BP_PUSHBUTTON, stateId, &client, nullptr);
    }
    DrawForeground(c);
}

}  // namespace tarvo::controls::detail
