// Each style in each state on a 30 x 20 button without caption or picture: a handful of pixels per
// row, worked out by hand from the style tables (gradient steps are integer: from + delta * i \ n).
#include <gtest/gtest.h>

#include <optional>
#include <vector>

#include "controls/ControlTestSupport.h"

using namespace tarvo::controls;
using tarvo::host::OleColor;
using tarvo::testing::DibCanvas;
using tarvo::testing::DrawButton;
using tarvo::testing::SysColor;

namespace {

constexpr int kW = 30;
constexpr int kH = 20;

struct Pixel {
    int x;
    int y;
    OleColor color;
};

struct StyleCase {
    const char* name;
    std::int32_t style;
    std::optional<std::int32_t> scheme;
    std::optional<OleColor> back;  // a custom BackColor
    ButtonState state;
    bool enabled;
    bool checked;       // Mode 1, Value True
    bool focus;         // has the focus, parent active
    bool cursorInside;  // for the checked looks that differ with the cursor inside
    std::vector<Pixel> pixels;
};

void Configure(ButtonModel& model, const StyleCase& c) {
    model.ButtonStyle(c.style);
    if (c.scheme) model.ColorScheme(*c.scheme);
    if (c.back) model.BackColor(*c.back);
    model.Enabled(c.enabled);
    if (c.checked) {
        model.Mode(1);
        model.Value(true);
    }
}

void PrintTo(const StyleCase& c, std::ostream* os) { *os << c.name; }

class StylePixels : public ::testing::TestWithParam<StyleCase> {};

constexpr OleColor kBlack = 0x000000;
constexpr OleColor kWhite = 0xFFFFFF;
constexpr ButtonState N = ButtonState::Normal;
constexpr ButtonState Hot = ButtonState::Hot;
constexpr ButtonState Down = ButtonState::Down;

const StyleCase kCases[] = {
    // Glass, scheme 2: bg 0xE3E3E3 (227); top = shift(bg, +0.05) = 240.
    {"GlassNormal", 3, std::nullopt, std::nullopt, N, true, false, false, false,
     {{5, 5, 0xEEEEEE}, {5, 15, 0xD5D5D5}, {0, 5, 0x707070}, {29, 10, 0x707070}, {1, 5, kWhite}, {28, 10, kWhite}, {1, 1, 0xBE965F}}},
    {"GlassHot", 3, std::nullopt, std::nullopt, Hot, true, false, false, false,
     {{10, 5, 0xFFF6E0}, {10, 15, 0xFFE7BC}, {3, 5, 0xFFF2D8}, {3, 15, 0xFCDD9F}, {26, 5, 0xFFF3D9}, {0, 5, 0xA77532},
      {1, 5, kWhite}, {28, 18, 0xBE965F}}},
    {"GlassDown", 3, std::nullopt, std::nullopt, Down, true, false, false, false,
     {{10, 1, 0xB39C71}, {10, 2, 0xD6C6A9}, {10, 3, 0xECD9B9}, {10, 5, 0xF6E4C2}, {10, 15, 0xF0D29A}, {1, 2, 0xCFB073},
      {0, 5, 0x5C411D}, {1, 1, 0xBE965F}}},
    {"GlassCheckedToggleIsDown", 3, std::nullopt, std::nullopt, N, true, true, false, false, {{10, 5, 0xF6E4C2}, {0, 5, 0x5C411D}}},
    {"GlassFocused", 3, std::nullopt, std::nullopt, N, true, false, true, false, {{0, 5, 0xA77532}, {1, 5, 0xFBD848}, {5, 5, 0xEEEEEE}}},
    {"GlassDisabled", 3, std::nullopt, std::nullopt, N, false, false, false, false,
     {{10, 10, 0xEBEBEB}, {0, 5, 0xA3A3A3}, {1, 5, kWhite}, {1, 1, 0xDBDBDB}}},

    // RoundedBlue, scheme 0: bg 0xE7EBEC.
    {"RoundedBlueNormal", 2, 0, std::nullopt, N, true, false, false, false,
     {{10, 10, 0xF0F4F5}, {10, 2, 0xFDFFFF}, {10, 18, 0xD0D4D5}, {10, 17, 0xDADEDF}, {28, 10, 0xD3D7D8}, {1, 10, 0xF3F5F6},
      {0, 10, 0x743C00}, {1, 1, 0xC0884C}}},
    {"RoundedBlueHot", 2, 0, std::nullopt, Hot, true, false, false, false,
     {{10, 10, 0xF0F4F5}, {10, 2, 0x89D8FD}, {10, 1, 0xCFF0FF}, {1, 10, 0x49BDF9}, {2, 10, 0x7AD2FC}, {10, 17, 0x30B3F8},
      {10, 18, 0x0097E5}, {0, 10, 0x743C00}}},
    {"RoundedBlueDown", 2, 0, std::nullopt, Down, true, false, false, false,
     {{10, 10, 0xDADEDF}, {10, 1, 0xBEC2C3}, {10, 2, 0xCED2D2}, {10, 18, 0xEAEEEF}, {28, 10, 0xF1F5F6}, {2, 10, 0xCED2D2}}},
    {"RoundedBlueFocused", 2, 0, std::nullopt, N, true, false, true, false, {{10, 2, 0xF6D4BC}, {10, 18, 0xEE8269}, {2, 10, 0xF4D1B8}}},
    {"RoundedBlueScheme1Frame", 2, 1, std::nullopt, N, true, false, false, false, {{0, 10, 0x066237}}},
    {"RoundedBlueDisabled", 2, 0, std::nullopt, N, false, false, false, false, {{0, 10, 0xCED2D2}, {1, 1, 0xCED2D2}}},

    // SoftBlue with a custom grey.
    {"SoftBlueNormal", 7, std::nullopt, 0x808080, N, true, false, false, false, {{10, 10, 0x808080}, {0, 10, 0x808080}, {1, 1, 0xFFEAAE}}},
    {"SoftBlueHot", 7, std::nullopt, 0x808080, Hot, true, false, false, false,
     {{10, 5, 0xFBF4E2}, {10, 15, 0xF8ECD0}, {0, 10, 0xCA9E61}, {1, 10, kWhite}, {1, 1, 0xFFEAAE}}},
    {"SoftBlueDown", 7, std::nullopt, 0x808080, Down, true, false, false, false, {{10, 5, 0xF4E6C3}, {10, 15, 0xF9F1DB}}},
    {"SoftBlueDisabled", 7, std::nullopt, 0x808080, N, false, false, false, false, {{1, 1, 0x808080}, {0, 10, 0x808080}}},

    // TintedGradient with a custom grey.
    {"TintedNormal", 9, std::nullopt, 0x808080, N, true, false, false, false,
     {{10, 3, 0xD5D5D5}, {10, 15, 0x808080}, {1, 10, kWhite}, {0, 10, 0x4D4D4D}, {10, 19, 0x404040}, {1, 18, 0x8D8D8D}}},
    {"TintedHotLikeNormal", 9, std::nullopt, 0x808080, Hot, true, false, false, false, {{10, 3, 0xD5D5D5}, {0, 10, 0x4D4D4D}}},
    {"TintedDown", 9, std::nullopt, 0x808080, Down, true, false, false, false,
     {{10, 3, 0xCCCCCC}, {10, 15, 0x696969}, {0, 10, 0x454545}, {10, 19, 0x1A1A1A}}},
    {"TintedDisabledAsNormal", 9, std::nullopt, 0x808080, Down, false, false, false, false, {{10, 3, 0xD5D5D5}, {0, 10, 0x4D4D4D}}},

    // ToolbarBox, scheme 0: highlight 0xEED2C1, border 0xC56A31.
    {"ToolbarHot", 4, 0, std::nullopt, Hot, true, false, false, false, {{10, 10, 0xF6DAC9}, {0, 10, 0xC56A31}}},
    {"ToolbarDown", 4, 0, std::nullopt, Down, true, false, false, false, {{10, 10, 0xDABEAD}, {29, 10, 0xC56A31}}},
    {"ToolbarChecked", 4, 0, std::nullopt, N, true, true, false, false, {{10, 10, 0xE1C5B4}, {0, 10, 0xC56A31}}},
    {"ToolbarCheckedCursorInside", 4, 0, std::nullopt, N, true, true, false, true, {{10, 10, 0xEBCFBE}, {0, 10, 0xC56A31}}},

    // OrangeGradient, scheme 0: bg 0xFCE1CA.
    {"OrangeNormal", 5, 0, std::nullopt, N, true, false, false, false,
     {{10, 0, 0xFFFAEE}, {10, 9, 0xFCE1CA}, {0, 10, 0xFCE1CA}, {10, 19, 0xDABFA8}}},
    {"OrangeHot", 5, 0, std::nullopt, Hot, true, false, false, false, {{10, 10, 0xADE2FF}, {0, 10, 0x800000}}},
    {"OrangeDown", 5, 0, std::nullopt, Down, true, false, false, false, {{10, 10, 0x6FB3FE}, {0, 10, 0x800000}}},
    {"OrangeChecked", 5, 0, std::nullopt, N, true, true, false, false, {{10, 10, 0x70C0FF}, {0, 10, 0x800000}}},

    // Plastic.
    {"PlasticHot", 6, 0, std::nullopt, Hot, true, false, false, false,
     {{10, 5, 0xF5F9F9}, {10, 17, 0xD6E1E4}, {10, 18, 0xC6D2D7}, {28, 10, 0xE0E7EA}, {0, 10, 0xC3CECE}, {1, 1, 0xBCC7C7}}},
    {"PlasticDown", 6, 0, std::nullopt, Down, true, false, false, false,
     {{10, 10, 0xDDE4E5}, {10, 1, 0xCCD5D7}, {10, 17, 0xE3EAEB}, {0, 10, 0x929D9D}, {1, 1, 0x788182}}},
    {"PlasticCheckedStaysChecked", 6, 0, std::nullopt, N, true, true, false, false,
     {{10, 10, 0xFEFEFE}, {0, 10, 0xAF987A}, {1, 1, 0x8E806D}}},

    // OrangeGlow, scheme 0: bg 0xFFD1AD, split at row 7, frame shift(bg, -0.34).
    {"GlowNormal", 8, 0, std::nullopt, N, true, false, false, false,
     {{10, 1, 0xFFF0DB}, {10, 7, 0xFFD1AD}, {10, 18, 0xFFD8B4}, {0, 10, 0xA87A56}}},
    {"GlowHot", 8, 0, std::nullopt, Hot, true, false, false, false, {{10, 3, 0xC7F5FF}, {10, 13, 0x80DDFF}, {0, 10, 0xA87A56}}},
    {"GlowDown", 8, 0, std::nullopt, Down, true, false, false, false, {{10, 1, 0x57BEFF}}},
    {"GlowChecked", 8, 0, std::nullopt, N, true, true, false, false, {{10, 1, 0xA0D5FF}}},
    {"GlowCheckedCursorInside", 8, 0, std::nullopt, N, true, true, false, true, {{10, 1, 0x57BEFF}}},

    // GlossyWhite, scheme 0: bg 0xFFD1AD.
    {"GlossyNormal", 10, 0, std::nullopt, N, true, false, false, false,
     {{10, 2, 0xFFE8CF}, {10, 5, 0xF7C9A5}, {10, 6, 0xF2C4A0}, {10, 15, 0xF8DCC1}, {0, 10, 0xAB7D59}, {1, 1, 0xA37551}}},
    {"GlossyDisabled", 10, 0, std::nullopt, N, false, false, false, false, {{10, 5, 0xFFD1AD}, {0, 10, 0xCC9E7A}, {1, 1, 0xC49672}}},

    // The classic family: edges and frames in the system colours.
    {"StandardNormal", 0, std::nullopt, std::nullopt, N, true, false, false, false,
     {{0, 10, SysColor(COLOR_3DLIGHT)}, {29, 10, SysColor(COLOR_3DDKSHADOW)}, {1, 10, SysColor(COLOR_BTNHIGHLIGHT)},
      {28, 10, SysColor(COLOR_BTNSHADOW)}}},
    {"StandardDown", 0, std::nullopt, std::nullopt, Down, true, false, false, false, {{0, 10, kBlack}}},
    {"StandardDefaultLook", 0, std::nullopt, std::nullopt, N, true, false, true, false,
     {{0, 10, kBlack}, {29, 10, kBlack}, {28, 10, SysColor(COLOR_APPWORKSPACE)}, {1, 10, SysColor(COLOR_BTNHIGHLIGHT)}}},
    {"StandardChecked", 0, std::nullopt, std::nullopt, N, true, true, false, false,
     {{0, 10, SysColor(COLOR_BTNSHADOW)}, {1, 10, SysColor(COLOR_3DDKSHADOW)}}},
    {"FlatDown", 1, std::nullopt, std::nullopt, Down, true, false, false, false,
     {{0, 10, SysColor(COLOR_GRAYTEXT)}, {10, 0, SysColor(COLOR_GRAYTEXT)}, {29, 10, kWhite}, {10, 19, kWhite}}},
    {"ClassicNormalHasNoEdge", 11, std::nullopt, std::nullopt, N, true, false, false, false, {{0, 10, SysColor(COLOR_BTNFACE)}}},
    {"ClassicHot", 11, std::nullopt, std::nullopt, Hot, true, false, false, false, {{0, 10, SysColor(COLOR_3DLIGHT)}}},
    {"ClassicFlatHot", 12, std::nullopt, std::nullopt, Hot, true, false, false, false,
     {{0, 10, SysColor(COLOR_BTNHIGHLIGHT)}, {29, 10, SysColor(COLOR_BTNSHADOW)}}},
};

TEST_P(StylePixels, MatchTheTable) {
    const StyleCase& c = GetParam();
    ButtonModel model;
    Configure(model, c);
    ButtonVisualState visual;
    visual.state = c.state;
    visual.hasFocus = c.focus;
    visual.cursorInside = c.cursorInside;
    const DibCanvas canvas(kW, kH);
    DrawButton(canvas, model, visual);
    for (const Pixel& p : c.pixels) {
        EXPECT_EQ(canvas.Pixel(p.x, p.y), p.color) << "(" << p.x << ", " << p.y << ")";
    }
}

INSTANTIATE_TEST_SUITE_P(EveryStyle, StylePixels, ::testing::ValuesIn(kCases),
                         [](const ::testing::TestParamInfo<StyleCase>& info) { return std::string(info.param.name); });

TEST(ButtonRedraw, CheckedToggleIsDrawnDownExceptStandardAndPlastic) {
    for (std::int32_t style = 0; style <= 12; ++style) {
        ButtonModel model;
        model.ButtonStyle(style);
        model.Mode(1);
        model.Value(true);
        ButtonVisualState visual;
        DibCanvas canvas(kW, kH);
        Redraw(canvas.Dc(), SIZE{kW, kH}, model, visual);
        const bool keepsItsState = style == 0 || style == 6;
        EXPECT_EQ(visual.state, keepsItsState ? N : Down) << "style " << style;
    }
}

TEST(ButtonRedraw, SystemThemeWithoutAVisualStyleBecomesRoundedBlueSchemeZero) {
    ButtonModel model;
    model.InitProperties(ButtonAmbient{});
    model.ColorScheme(2);
    model.Caption(L"");
    ButtonVisualState visual;
    visual.themeActive = false;
    const DibCanvas canvas(kW, kH);
    DrawButton(canvas, model, visual);
    EXPECT_EQ(model.ButtonStyle(), 2) << "the property stays changed";
    EXPECT_EQ(model.ColorScheme(), 0);
    EXPECT_EQ(model.BackColor(), 0xE7EBECu);
    EXPECT_EQ(canvas.Pixel(0, 10), 0x743C00u);
    EXPECT_EQ(canvas.Pixel(10, 10), 0xF0F4F5u);
}

TEST(ButtonRedraw, SystemThemeDrawsTheThemedBackgroundAndHandsOverItsRegion) {
    const HTHEME theme = OpenThemeData(nullptr, L"Button");
    if (!theme) GTEST_SKIP() << "no visual style";
    ButtonModel model;
    model.InitProperties(ButtonAmbient{});
    ButtonVisualState visual;
    visual.themeActive = true;
    visual.theme = theme;
    const DibCanvas canvas(kW, kH);
    const ButtonPaintResult result = DrawButton(canvas, model, visual);
    EXPECT_EQ(model.ButtonStyle(), 13);
    EXPECT_NE(result.region.Get(), nullptr);
    visual.state = Down;
    const DibCanvas pressed(kW, kH);
    DrawButton(pressed, model, visual);
    EXPECT_NE(canvas.Pixels(), pressed.Pixels()) << "states 1 and 3 differ";
    CloseThemeData(theme);
}

TEST(ButtonRegion, RoundedForStyles2367910AndRectangularOtherwise) {
    const auto contains = [](std::int32_t style, int x, int y) {
        const tarvo::host::UniqueRegion region = MakeButtonRegion(style, SIZE{kW, kH});
        return region && PtInRegion(region.Get(), x, y) != FALSE;
    };
    for (const std::int32_t rounded : {2, 3, 6, 7, 9, 10}) {
        EXPECT_FALSE(contains(rounded, 0, 0)) << rounded;
        EXPECT_TRUE(contains(rounded, kW / 2, kH / 2)) << rounded;
    }
    for (const std::int32_t rectangular : {0, 1, 4, 5, 8, 11, 12, 13}) {
        EXPECT_TRUE(contains(rectangular, 0, 0)) << rectangular;
        EXPECT_TRUE(contains(rectangular, kW - 1, kH - 1)) << rectangular;
        EXPECT_FALSE(contains(rectangular, kW, kH - 1)) << rectangular;
    }
}

}  // namespace
