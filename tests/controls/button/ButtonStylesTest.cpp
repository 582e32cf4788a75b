// Each style in each state on a 30 x 20 button without caption or picture: the pixels its strokes
// leave, worked out by hand from the style tables (gradient steps are integer: from + delta * i \ n);
// looks that equal other looks; where the focus rectangle goes; the redraw's own changes and the
// window region.
#include <gtest/gtest.h>
#include <windows.h>
#include <uxtheme.h>
#include <vssym32.h>

#include <string>
#include <vector>

#include "controls/ControlTestSupport.h"

using namespace tarvo::controls;
using tarvo::host::OleColor;
using tarvo::testing::DibCanvas;
using tarvo::testing::DrawButton;

namespace {

// Every drawing uses this button size; a flat pixel index is y * kW + x.
constexpr int kW = 30;
constexpr int kH = 20;
constexpr ButtonState N = ButtonState::Normal;
constexpr ButtonState Hot = ButtonState::Hot;
constexpr ButtonState Down = ButtonState::Down;

// Marks a Look that keeps the BackColor the style set; any other value is assigned as a custom
// colour.
constexpr OleColor kNoBack = 0xFFFFFFFFu;
// Checked: Mode 1, Value True; Default: the container's default button; Inactive: the parent window;
// ShowFocus: ShowFocusRect; Inside: the cursor.
enum : unsigned { kDisabled = 1, kChecked = 2, kFocus = 4, kDefault = 8, kInactive = 16, kShowFocus = 32, kInside = 64, kDesigner = 128 };

// One drawing to make: a style, an optional scheme and colour, the button state, and a set of the
// flags above.
struct Look {
    std::int32_t style;
    std::int32_t scheme;  // -1: the style's own
    OleColor back;        // a custom BackColor
    ButtonState state;
    unsigned flags;
};

// Builds a fresh model on every call so looks never share state, and returns the canvas pixels row
// by row.
std::vector<OleColor> Draw(const Look& look) {
    const auto has = [&](unsigned flag) { return (look.flags & flag) != 0; };
    ButtonModel model;
    model.ButtonStyle(look.style);
    // The custom colour is assigned after the scheme, because assigning a scheme can replace
    // BackColor.
    if (look.scheme >= 0) model.ColorScheme(look.scheme);
    if (look.back != kNoBack) model.BackColor(look.back);
    // Both are assigned for every look, so a look without kShowFocus draws with ShowFocusRect
    // false whatever the style's default.
    model.ShowFocusRect(has(kShowFocus)), model.Enabled(!has(kDisabled));
    // Checked needs both calls: Mode 1 makes a toggle, and a push button would keep Value False.
    if (has(kChecked)) model.Mode(1), model.Value(true);
    // The flags that name an absence, kInactive and kDesigner, are inverted into the fields that
    // name the presence.
    const ButtonVisualState visual{.state = look.state, .hasFocus = has(kFocus), .displayAsDefault = has(kDefault),
                                   .parentActive = !has(kInactive), .cursorInside = has(kInside),
                                   .userMode = !has(kDesigner)};
    const DibCanvas canvas(kW, kH);
    DrawButton(canvas, model, visual);
    return canvas.Pixels();
}

// pixels holds space-separated "x,y=colour" entries; "Sn" stands for system colour n.
struct StyleCase {
    const char* name;
    Look look;
    const char* pixels;
};

const StyleCase kCases[] = {
    // Glass has scheme 2 (bg 0xE3E3E3), RoundedBlue scheme 0 0xE7EBEC, Orange 0xFCE1CA, OrangeGlow and
    // GlossyWhite 0xFFD1AD; the others draw on a custom grey.
    {"GlassNormal", {3, -1, kNoBack, N, 0}, "1,1=BE965F 29,1=707070 1,2=FFFFFF 2,3=EFEFEF 2,4=EEEEEE 2,8=ECECEC 27,17=D1D1D1 1,19=707070"},
    {"GlassHot", {3, -1, kNoBack, Hot, 0}, "1,1=BE965F 29,1=A77532 1,2=FFFFFF 2,2=FFF7E3 24,2=FFF7E3 2,3=FFF0D2 25,3=FFF5DF 23,8=FFF4DD "
        "2,9=FFF0D2 24,9=FFF7E4 2,10=FBD997 24,10=FFE4AF 6,12=FFE9BF 27,17=FCDA97 1,19=A77532"},
    {"GlassDown", {3, -1, kNoBack, Down, 0}, "1,0=5C411D 0,1=5C411D 1,1=BE965F 2,1=B39C71 15,1=B39C71 29,1=5C411D 0,2=5C411D 1,2=CFB073 "
        "2,2=D6C6A9 28,2=D6C6A9 29,2=5C411D 0,3=5C411D 2,3=EDD2A1 6,3=ECD9B9 15,3=ECD9B9 25,3=F4DFB7 29,3=5C411D 0,5=5C411D 6,9=F6E4C2 "
        "0,10=5C411D 6,10=F0D29A 29,10=5C411D 2,18=E0B460 25,18=E9C685 1,19=5C411D 24,19=5C411D 22,3=ECD9B9 22,4=F6E4C2"},
    {"GlassDisabled", {3, -1, kNoBack, N, kDisabled}, "1,1=DBDBDB 29,1=A3A3A3 1,2=FFFFFF 27,17=EBEBEB 1,19=A3A3A3"},
    {"GlassFocused", {3, -1, kNoBack, N, kFocus}, "1,1=BE965F 29,1=A77532 1,2=FBD848 2,2=F0F0F0 2,4=EEEEEE 2,8=ECECEC 27,17=D1D1D1 "
        "1,19=A77532"},
    {"RoundedBlueNormal", {2, 0, kNoBack, N, 0}, "1,1=C0884C 2,1=FEFFFF 29,1=743C00 1,2=F3F5F6 28,2=D3D7D8 2,4=F6FAFB 2,15=EBEFF0 "
        "27,16=E4E8E9 1,17=F3F5F6 2,17=DADEDF 27,17=DADEDF 28,17=D3D7D8 2,18=D0D4D5 27,18=D0D4D5 1,19=743C00"},
    {"RoundedBlueHot", {2, 0, kNoBack, Hot, 0}, "1,1=C0884C 2,1=CFF0FF 27,1=CFF0FF 29,1=743C00 1,2=49BDF9 2,2=7AD2FC 3,2=89D8FD "
        "27,2=89D8FD 28,2=49BDF9 3,3=FBFFFF 27,3=7AD2FC 2,16=7AD2FC 3,16=EAEEEF 27,16=7AD2FC 1,17=49BDF9 2,17=30B3F8 27,17=30B3F8 "
        "28,17=49BDF9 2,18=0097E5 27,18=0097E5 1,19=743C00"},
    {"RoundedBlueDown", {2, 0, kNoBack, Down, 0}, "1,1=C0884C 2,1=BEC2C3 27,1=BEC2C3 29,1=743C00 1,2=BEC2C3 27,2=CED2D2 28,2=F1F5F6 "
        "3,3=DADEDF 1,17=BEC2C3 2,17=CED2D2 28,17=F1F5F6 2,18=EAEEEF 27,18=EAEEEF 1,19=743C00"},
    {"RoundedBlueScheme1Focused", {2, 1, kNoBack, N, kFocus}, "1,1=52AE84 2,1=80CBB1 27,1=80CBB1 29,1=066237 1,2=68C8A0 2,2=68C8A0 "
        "3,2=8FD1C2 27,2=8FD1C2 28,2=68C8A0 3,3=EFFFFF 27,3=68C8A0 3,15=DFF2F6 2,16=68C8A0 3,16=D8EBF0 26,16=D8EBF0 27,16=68C8A0 "
        "1,17=68C8A0 2,17=68C8A0 27,17=68C8A0 28,17=68C8A0 2,18=66A7A8 27,18=66A7A8 1,19=066237"},
    {"RoundedBlueScheme2Focused", {2, 2, kNoBack, N, kFocus}, "1,1=C0884C 2,1=FFE7CE 27,1=FFE7CE 29,1=743C00 1,2=E6AF8E 2,2=FFFFFF "
        "3,2=F6D4BC 27,2=F6D4BC 28,2=E6AF8E 3,3=FEFBFA 27,3=FFFFFF 2,16=FFFFFF 3,16=E2D7D6 27,16=FFFFFF 1,17=E6AF8E 2,17=E4AD89 "
        "27,17=E4AD89 28,17=E6AF8E 2,18=EE8269 27,18=EE8269 1,19=743C00"},
    {"RoundedBlueScheme2Normal", {2, 2, kNoBack, N, 0}, "1,1=C0884C 29,1=743C00 1,2=FFFFFF 28,2=FFFFFF 2,9=FCF1F0 1,17=FFFFFF "
        "28,17=FFFFFF 2,18=DACFCE 1,19=743C00"},
    {"RoundedBlueScheme2Down", {2, 2, kNoBack, Down, 0}, "1,1=C0884C 2,1=FFFFFF 29,1=743C00 27,2=D1C7C6 28,2=FFFFFF 2,13=FFFEFD "
        "2,14=FFFFFF 1,19=743C00"},
    {"RoundedBlueCustomDefault", {2, -1, 0x808080, N, kDefault}, "1,1=C0884C 2,1=FFE7CE 27,1=FFE7CE 29,1=743C00 1,2=E6AF8E 2,2=F4D1B8 "
        "3,2=F6D4BC 27,2=F6D4BC 28,2=E6AF8E 3,3=949494 27,3=F4D1B8 3,15=848484 2,16=F4D1B8 3,16=7D7D7D 26,16=7D7D7D 27,16=F4D1B8 "
        "1,17=E6AF8E 2,17=E4AD89 27,17=E4AD89 28,17=E6AF8E 2,18=EE8269 27,18=EE8269 1,19=743C00"},
    {"RoundedBlueDisabled", {2, 0, kNoBack, N, kDisabled}, "1,1=CED2D2 29,1=CED2D2 1,19=CED2D2"},
    {"SoftBlueNormal", {7, -1, 0x808080, N, 0}, "0,0=808080 1,1=FFEAAE 29,19=808080"},
    {"SoftBlueHot", {7, -1, 0x808080, Hot, 0}, "1,1=FFEAAE 29,1=CA9E61 1,2=FFFFFF 27,2=FDF7EB 2,12=F8ECD0 2,17=F8ECD0 1,19=CA9E61"},
    {"SoftBlueDown", {7, -1, 0x808080, Down, 0}, "1,1=FFEAAE 29,1=CA9E61 1,2=FFFFFF 27,3=F3E3BB 2,12=F9F1DB 2,17=F9F1DB 1,19=CA9E61"},
    {"SoftBlueDisabled", {7, -1, 0x808080, N, kDisabled}, "0,0=808080 29,19=808080"},
    {"TintedNormal", {9, -1, 0x808080, N, 0}, "1,1=8D8D8D 2,1=FFFFFF 29,1=4D4D4D 27,2=E3E3E3 28,2=FFFFFF 2,10=808080 1,19=4D4D4D "
        "2,19=404040 27,19=404040 28,19=4D4D4D"},
    {"TintedDown", {9, -1, 0x808080, Down, 0}, "1,1=8D8D8D 2,1=FFFFFF 29,1=454545 27,2=DDDDDD 28,2=FFFFFF 2,13=686868 2,17=6A6A6A "
        "2,18=6B6B6B 1,19=454545 2,19=1A1A1A 27,19=1A1A1A 28,19=454545"},
    {"ToolbarHot", {4, 0, 0x808080, Hot, 0}, "1,1=F6DAC9 29,1=C56A31 1,19=C56A31"},
    {"ToolbarDown", {4, 0, 0x808080, Down, 0}, "1,1=DABEAD 29,1=C56A31 1,19=C56A31"},
    {"ToolbarScheme1Hot", {4, 1, 0x808080, Hot, 0}, "1,1=C2DEDC 29,1=70A093 1,19=70A093"},
    {"ToolbarScheme2Down", {4, 2, 0x808080, Down, 0}, "1,1=CFCBCC 29,1=BFB4B2 1,19=BFB4B2"},
    {"ToolbarCustomHot", {4, 3, 0x808080, Hot, 0}, "1,1=888888 29,1=616161 1,19=616161"},
    {"ToolbarChecked", {4, 0, 0x808080, N, kChecked}, "1,1=E1C5B4 29,1=C56A31 1,19=C56A31"},
    {"ToolbarCheckedInside", {4, 0, 0x808080, N, kChecked | kInside}, "1,1=EBCFBE 29,1=C56A31 1,19=C56A31"},
    {"OrangeNormal", {5, 0, kNoBack, N, 0}, "0,0=FFFAEE 29,1=FFF8EA 0,10=FCE1CA 29,12=F5DAC3"},
    {"OrangeHot", {5, 0, kNoBack, Hot, 0}, "0,0=800000 29,1=800000 28,18=95D2FF 1,19=800000"},
    {"OrangeDown", {5, 0, kNoBack, Down, 0}, "0,0=800000 29,1=800000 28,18=8ACFFE 1,19=800000"},
    {"OrangeChecked", {5, 0, kNoBack, N, kChecked}, "0,0=800000 29,1=800000 28,18=58B0FF 1,19=800000"},
    {"OrangeCheckedInside", {5, 0, kNoBack, N, kChecked | kInside}, "0,0=800000 29,1=800000 28,18=8ACFFE 1,19=800000"},
    {"PlasticNormal", {6, -1, 0x808080, N, 0}, "0,0=808080 29,19=808080"},
    {"PlasticHot", {6, 0, kNoBack, Hot, 0}, "1,1=BCC7C7 27,1=FCFDFD 29,1=C3CECE 27,2=EAF0F0 28,2=E0E7EA 1,5=F5F9F9 28,10=E0E7EA "
        "1,12=EEF4F4 1,13=EDF3F3 26,15=ECF3F3 1,16=E5EDEE 15,16=E5EDEE 1,17=D6E1E4 15,17=D6E1E4 2,18=C6D2D7 15,18=C6D2D7 1,19=C3CECE"},
    {"PlasticDown", {6, 0, kNoBack, Down, 0}, "1,1=788182 2,1=CCD5D7 27,1=CCD5D7 29,1=929D9D 1,2=D5DCDE 27,2=D5DCDE 28,2=DDE4E5 "
        "1,17=E3EAEB 27,17=E3EAEB 28,17=DDE4E5 2,18=EAEFF0 27,18=EAEFF0 1,19=929D9D"},
    {"PlasticChecked", {6, 0, kNoBack, N, kChecked}, "1,1=8E806D 29,1=AF987A 1,2=FEFEFE 1,19=AF987A"},
    {"PlasticCheckedHot", {6, 0, kNoBack, Hot, kChecked}, "28,1=8E806D 28,2=EDF0F2 27,10=FEFEFE 1,15=FEFEFE 0,16=AF987A 1,16=F8F9FA "
        "28,16=F8F9FA 29,16=AF987A 0,17=AF987A 1,17=E8ECEF 28,17=E8ECEF 29,17=AF987A 1,18=8E806D 2,18=D8DEE4 27,18=D8DEE4 28,18=8E806D "
        "2,19=AF987A"},
    {"GlowNormal", {8, 0, kNoBack, N, 0}, "1,1=FFF0DB 29,1=A87A56 28,18=FFD8B4 1,19=A87A56"},
    {"GlowHot", {8, 0, kNoBack, Hot, 0}, "1,1=D9FCFF 29,1=A87A56 28,18=94E2FF 1,19=A87A56"},
    {"GlowDown", {8, 0, kNoBack, Down, 0}, "1,1=57BEFF 29,1=A87A56 1,2=56BBFF 28,18=5CCDFF 1,19=A87A56"},
    {"GlowChecked", {8, 0, kNoBack, N, kChecked}, "1,1=A0D5FF 29,1=A87A56 28,18=70DCFF 1,19=A87A56"},
    {"GlowCheckedInside", {8, 0, kNoBack, N, kChecked | kInside}, "1,1=57BEFF 29,1=A87A56 1,2=56BBFF 28,18=5CCDFF 1,19=A87A56"},
    {"GlossyNormal", {10, 0, kNoBack, N, 0}, "0,0=AB7D59 1,1=A37551 29,1=AB7D59 28,2=FFE8CF 1,5=F7C9A5 2,18=FAE4CC 1,19=AB7D59"},
    {"GlossyHot", {10, 0, kNoBack, Hot, 0}, "0,0=B88A66 1,1=A37551 29,1=B88A66 28,2=FFE8D5 1,5=F7C9A5 2,18=FAEBD5 1,19=B88A66"},
    {"GlossyDown", {10, 0, kNoBack, Down, 0}, "0,0=A37551 1,1=A37551 29,1=A37551 28,2=FFE8CF 1,5=F7C9A5 2,18=F8DDC5 1,19=A37551"},
    {"GlossyDisabled", {10, 0, kNoBack, N, kDisabled}, "0,0=CC9E7A 1,1=C49672 29,1=CC9E7A 28,2=FFE3C8 1,5=FFD1AD 2,18=FDE5CD 1,19=CC9E7A"},
    // The classic family on the platform's edges, on grey: raised (3D light and dark shadow outside,
    // highlight and shadow inside), sunken, the raised inner edge alone. Sn is system colour n.
    {"StandardNormal", {0, -1, 0x808080, N, 0}, "10,0=S22 0,10=S22 29,10=S21 10,19=S21 1,10=S20 28,10=S16 10,18=S16 2,10=808080"},
    {"StandardDown", {0, -1, 0x808080, Down, 0}, "0,10=000000 10,19=000000 1,10=99A8AC 28,10=99A8AC 10,1=99A8AC 10,18=99A8AC 2,10=808080"},
    {"StandardDefaultLook", {0, -1, 0x808080, N, kFocus}, "0,10=000000 29,10=000000 10,19=000000 28,10=S12 10,18=S12 1,10=S20 27,10=S16 "
        "10,17=S16 2,10=808080"},
    {"StandardChecked", {0, -1, 0x808080, N, kChecked | kFocus | kShowFocus}, "0,10=S16 1,10=S21 29,10=S20 28,10=S22 4,10=S12 26,10=S12 "
        "10,4=S12 10,16=S12 5,10=858585 27,10=858585 10,17=858585"},
    {"StandardDisabled", {0, -1, 0x808080, N, kDisabled}, "0,10=S22 10,10=S15"},
    {"FlatNormal", {1, -1, 0x808080, N, 0}, "0,10=S20 29,10=S16 1,10=808080"},
    {"FlatDown", {1, -1, 0x808080, Down, 0}, "0,10=S17 10,0=S17 29,10=FFFFFF 10,19=FFFFFF 1,10=808080 28,10=808080"},
    {"FlatChecked", {1, -1, 0x808080, N, kChecked | kFocus | kShowFocus}, "0,10=S16 1,10=S21 4,10=858585"},
    {"FlatDisabled", {1, -1, 0x808080, N, kDisabled}, "0,10=S20 1,10=S15"},
    {"ClassicNormal", {11, -1, 0x808080, N, 0}, "0,10=808080 29,10=808080"},
    {"ClassicHot", {11, -1, 0x808080, Hot, 0}, "0,10=S22 1,10=S20"},
    {"ClassicDown", {11, -1, 0x808080, Down, 0}, "0,10=S16 1,10=S21"},
    {"ClassicChecked", {11, -1, 0x808080, N, kChecked}, "0,10=S16 2,10=858585"},
    {"ClassicDisabled", {11, -1, 0x808080, N, kDisabled}, "0,10=S15 10,0=S15"},
    {"ClassicFlatHot", {12, -1, 0x808080, Hot, 0}, "0,10=S20 29,10=S16"},
    {"ClassicFlatDown", {12, -1, 0x808080, Down, 0}, "0,10=S17 29,10=FFFFFF"},
    {"ClassicFlatChecked", {12, -1, 0x808080, N, kChecked}, "0,10=858585 29,10=858585"},
};

// Each case is drawn on its own canvas and checked against its listed pixels; the name tags any
// failure.
TEST(ButtonStyles, PixelsOfEveryStyleMatchTheTables) {
    for (const StyleCase& c : kCases) tarvo::testing::ExpectPixels(Draw(c.look), kW, c.pixels, c.name);
}

TEST(ButtonStyles, LooksThatEqualOtherLooks) {
    const struct {
        const char* what;
        Look look;
        Look same;
    } cases[] = {
        {"Glass shows its focus frame in Normal only", {3, -1, kNoBack, Hot, kFocus}, {3, -1, kNoBack, Hot, 0}},
        {"...and only while the parent is active", {3, -1, kNoBack, N, kFocus | kInactive}, {3, -1, kNoBack, N, 0}},
        {"the default button has the focus frame", {3, -1, kNoBack, N, kDefault}, {3, -1, kNoBack, N, kFocus}},
        {"a checked Glass toggle is drawn Down", {3, -1, kNoBack, N, kChecked}, {3, -1, kNoBack, Down, 0}},
        {"RoundedBlue's rim lines want an active parent", {2, 0, kNoBack, N, kFocus | kInactive}, {2, 0, kNoBack, N, 0}},
        {"...and none are drawn when Down", {2, 0, kNoBack, Down, kFocus}, {2, 0, kNoBack, Down, 0}},
        {"scheme 3 draws as scheme 0", {2, 3, 0xE7EBEC, N, kFocus}, {2, 0, kNoBack, N, kFocus}},
        {"TintedGradient is the same Hot", {9, -1, 0x808080, Hot, 0}, {9, -1, 0x808080, N, 0}},
        {"...and disabled, in any state", {9, -1, 0x808080, Down, kDisabled}, {9, -1, 0x808080, N, 0}},
        {"Plastic pressed while checked", {6, 0, kNoBack, Down, kChecked}, {6, 0, kNoBack, Down, 0}},
        {"a disabled Plastic by its state", {6, 0, kNoBack, Hot, kDisabled}, {6, 0, kNoBack, Hot, 0}},
        {"ToolbarBox Normal is its BackColor", {4, 0, 0x808080, N, 0}, {11, -1, 0x808080, N, 0}},
        {"Standard's default look not when Down", {0, -1, 0x808080, Down, kFocus}, {0, -1, 0x808080, Down, 0}},
        {"ClassicFlat Normal has no edge", {12, -1, 0x808080, N, 0}, {11, -1, 0x808080, N, 0}},
    };
    // Both looks of a pair are drawn from fresh models and must match in every pixel, not only at
    // chosen points.
    for (const auto& c : cases) EXPECT_EQ(Draw(c.look), Draw(c.same)) << c.what;
}

TEST(ButtonStyles, TheFocusRectangle) {
    // Drawn with and without ShowFocusRect: what differs lies on the rectangle's border, on all four
    // sides (DrawFocusRect inverts every other pixel); an empty rectangle: nothing differs.
    const std::pair<Look, RECT> cases[] = {
        {{3, -1, kNoBack, N, kFocus}, {2, 2, kW - 2, kH - 2}},     {{3, -1, kNoBack, N, kDefault}, {}},  // Glass: the focus only
        {{2, 0, kNoBack, Down, kDefault}, {2, 2, kW - 2, kH - 2}}, {{2, 0, kNoBack, Hot, kFocus | kInactive}, {}},
        {{9, -1, 0x808080, N, kDefault}, {3, 3, kW - 3, kH - 3}},  {{0, -1, 0x808080, N, kFocus}, {4, 4, kW - 4, kH - 4}},
        {{11, -1, 0x808080, Hot, kDefault}, {4, 4, kW - 4, kH - 4}}, {{1, -1, 0x808080, Down, kFocus}, {3, 3, kW - 3, kH - 3}},
        {{12, -1, 0x808080, N, kFocus}, {3, 3, kW - 3, kH - 3}},   {{12, -1, 0x808080, N, kFocus | kInactive}, {}},
        {{0, -1, 0x808080, N, kFocus | kDesigner}, {}},            {{0, -1, 0x808080, N, 0}, {}}};
    // look is a copy, so adding kShowFocus does not change the table.
    for (auto [look, rect] : cases) {
        const std::vector<OleColor> without = Draw(look);
        look.flags |= kShowFocus;
        const std::vector<OleColor> with = Draw(look);
        bool sides[4] = {};
        // Walks the canvas row by row, recovering x and y from the flat index with 30 pixels per
        // row.
        for (int i = 0; i < kW * kH; ++i) {
            const int x = i % kW, y = i / kW;
            if (with[static_cast<std::size_t>(i)] == without[static_cast<std::size_t>(i)]) continue;
            // RECT right and bottom are exclusive, so the border column and row on those sides are
            // right - 1 and bottom - 1.
            const bool on[4] = {x == rect.left, y == rect.top, x == rect.right - 1, y == rect.bottom - 1};
            const bool inside = x >= rect.left && x < rect.right && y >= rect.top && y < rect.bottom;
            // Every differing pixel must lie on the border. For an empty expected rectangle,
            // inside is always false, so any difference fails.
            EXPECT_TRUE(inside && (on[0] || on[1] || on[2] || on[3])) << "style " << look.style << " at " << x << "," << y;
            for (int side = 0; side < 4; ++side) sides[side] |= on[side];
        }
        // For a non-empty rectangle, each of the four sides must have changed somewhere.
        EXPECT_TRUE(IsRectEmpty(&rect) || (sides[0] && sides[1] && sides[2] && sides[3])) << "style " << look.style;
    }
}

TEST(ButtonRedraw, CheckedToggleIsDrawnDownExceptStandardAndPlasticWhichSetsItsOwnForeColor) {
    for (std::int32_t style = 0; style <= 12; ++style) {
        ButtonModel model;
        model.ButtonStyle(style), model.Mode(1), model.Value(true);
        // Redraw takes the visual state by reference and rewrites its state: a checked toggle
        // becomes Down on every style from 0 to 12 except 0 and 6, which keep Normal.
        ButtonVisualState visual;
        // The temporary canvas lives to the end of the full expression, long enough for Redraw to
        // draw on its DC.
        Redraw(DibCanvas(kW, kH).Dc(), SIZE{kW, kH}, model, visual);
        EXPECT_EQ(visual.state, style == 0 || style == 6 ? N : Down) << "style " << style;
        if (style != 6) continue;
        // Plastic also changes the model: checked but not pressed, its ForeColor becomes the
        // system button text colour, and white once pressed.
        EXPECT_EQ(model.ForeColor(), static_cast<OleColor>(GetSysColor(COLOR_BTNTEXT)));
        visual.state = Down;
        Redraw(DibCanvas(kW, kH).Dc(), SIZE{kW, kH}, model, visual);
        EXPECT_EQ(model.ForeColor(), 0xFFFFFFu) << "white while pressed";
    }
}

TEST(ButtonRedraw, SystemThemeWithoutAVisualStyleBecomesRoundedBlueSchemeZero) {
    ButtonModel model;
    // An empty ambient leaves style 13. Scheme 2 is set so the switch to scheme 0 shows, and the
    // caption is emptied so the pixels can match a drawing without a caption.
    model.InitProperties(ButtonAmbient{}), model.ColorScheme(2), model.Caption(L"");
    const DibCanvas canvas(kW, kH);
    // The default visual state has no theme active, so drawing switches the model to RoundedBlue
    // scheme 0 before painting.
    DrawButton(canvas, model, ButtonVisualState{});
    EXPECT_TRUE(model.ButtonStyle() == 2 && model.ColorScheme() == 0 && model.BackColor() == 0xE7EBECu) << "the properties stay changed";
    EXPECT_EQ(canvas.Pixels(), Draw(Look{2, 0, kNoBack, N, 0}));
}

TEST(ButtonRedraw, SystemThemeDrawsTheThemedBackgroundAndHandsOverItsRegion) {
    ButtonModel model;
    model.InitProperties(ButtonAmbient{});
    ButtonVisualState visual;
    const HTHEME theme = OpenThemeData(nullptr, L"Button");
    // Without theme data for the Button class there is no region to compare against, so the test
    // skips.
    if (!theme) GTEST_SKIP() << "no visual style";
    visual.themeActive = true;  // the painter opens the theme data itself
    const DibCanvas canvas(kW, kH), pressed(kW, kH);
    // The returned region is moved into an owner so it is freed when the test ends.
    const tarvo::host::UniqueRegion region = std::move(DrawButton(canvas, model, visual).region);
    const RECT spread{-1, -1, kW + 1, kH + 2};
    HRGN expected = nullptr;
    GetThemeBackgroundRegion(theme, canvas.Dc(), BP_PUSHBUTTON, PBS_NORMAL, &spread, &expected);
    CloseThemeData(theme);
    // The theme's region is owned here so it is deleted; it stays null if the call failed, which
    // the check below catches.
    const tarvo::host::UniqueRegion ownExpected(expected);
    EXPECT_TRUE(region && expected && EqualRgn(region.Get(), expected)) << "the theme's region for (-1, -1, W + 1, H + 2)";
    // With a theme active the model keeps style 13, unlike the switch in the test above.
    EXPECT_EQ(model.ButtonStyle(), 13);
    visual.state = Down;
    DrawButton(pressed, model, visual);
    // The Down drawing must differ from the Normal one, which shows the state reaches the theme's
    // push-button part.
    EXPECT_NE(canvas.Pixels(), pressed.Pixels()) << "states 1 and 3 differ";
}

TEST(ButtonRedraw, LeavesTheDcAsItFoundIt) {
    const DibCanvas canvas(kW, kH);
    // A text colour set before drawing must survive the drawing, as must the clip box checked
    // below.
    SetTextColor(canvas.Dc(), 0x123456);
    ButtonModel model;
    model.ButtonStyle(3), model.Caption(L"Go");
    DrawButton(canvas, model);
    EXPECT_EQ(GetTextColor(canvas.Dc()), 0x123456u);
    RECT clip{};
    // A simple clip box spanning the full width shows that no narrower clip region was left
    // selected.
    EXPECT_TRUE(GetClipBox(canvas.Dc(), &clip) == SIMPLEREGION && clip.right == kW);
}

TEST(ButtonRegion, TheNormalLookOfMostStylesAndTheDisabledLookOfSomeSetTheRegion) {
    for (std::int32_t style = 0; style <= 12; ++style) {
        // Each style is drawn once enabled and once disabled.
        for (const unsigned flags : {0u, static_cast<unsigned>(kDisabled)}) {
            ButtonModel model;
            model.ButtonStyle(style), model.Enabled(flags == 0);
            const DibCanvas canvas(kW, kH);
            const bool normal = style != 4 && style != 8;  // ToolbarBox and OrangeGlow never do
            const bool disabled = style == 2 || style == 3 || style == 5 || style == 6 || style == 9;
            // The cast only asks whether a region was returned; its shape is checked in the next
            // test.
            EXPECT_EQ(static_cast<bool>(DrawButton(canvas, model).region), flags ? disabled : normal) << style << " " << flags;
            ButtonVisualState hot;
            hot.state = Hot;
            // An enabled button drawn Hot never returns a region, so for enabled buttons the
            // region comes from the Normal look.
            EXPECT_FALSE(flags == 0 && DrawButton(canvas, model, hot).region) << style;
        }
    }
}

TEST(ButtonRegion, RoundedCorners3ForStyles2379And4For6And10ElseTheRectangle) {
    // (0, 0, W + 1, H + 1) with the corner ellipse, or (0, 0, W, H).
    const auto rounded = [](int ellipse) { return CreateRoundRectRgn(0, 0, kW + 1, kH + 1, ellipse, ellipse); };
    for (std::int32_t style = 0; style <= 13; ++style) {
        const bool three = style == 2 || style == 3 || style == 7 || style == 9;
        const bool four = style == 6 || style == 10;
        // Styles 0, 1, 4, 5, 8, 11, 12 and 13 expect the plain rectangle; the owner deletes each
        // expected region.
        const tarvo::host::UniqueRegion expected(three ? rounded(3) : four ? rounded(4) : CreateRectRgn(0, 0, kW, kH));
        // MakeButtonRegion needs only the style and the size, not a model.
        const tarvo::host::UniqueRegion region = MakeButtonRegion(style, SIZE{kW, kH});
        EXPECT_TRUE(region && EqualRgn(region.Get(), expected.Get())) << "style " << style;
    }
}

}  // namespace
