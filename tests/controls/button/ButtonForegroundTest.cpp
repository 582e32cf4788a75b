// Picture, caption and drop-down symbol over the styles: where each goes, how a picture is blended, the
// caption's effects and colours, the separator, the gradient primitive, tiny sizes and GDI objects.
// Most cases draw SoftBlue (7) on a custom grey: its normal and disabled looks are a plain fill.
#include <gtest/gtest.h>

#include <functional>
#include <vector>

#include "controls/ControlTestSupport.h"
#include "controls/button/ButtonGdi.h"
#include "controls/progress/GdiObjectCount.h"

using namespace tarvo::controls;
using tarvo::host::OleColor;
using tarvo::host::PictureType;
using tarvo::host::StdPicture;
using tarvo::testing::DibCanvas;
using tarvo::testing::DrawButton;
using tarvo::testing::SolidPicture;

namespace {

constexpr int kW = 30;
constexpr int kH = 20;
constexpr OleColor kGrey = 0x808080;
constexpr std::uint32_t kRedPixel = 0xFFFF0000;  // the DIB's 0xAARRGGBB

// SoftBlue on grey with an empty caption; Classic on grey: the fill alone, not even corner pixels.
void SoftGrey(ButtonModel& model) { model.ButtonStyle(7), model.BackColor(kGrey); }
void ClassicGrey(ButtonModel& model) { model.ButtonStyle(11), model.BackColor(kGrey); }

// The block DrawText gives the caption in the button's font.
SIZE Measure(const ButtonModel& model, const wchar_t* text) {
    const DibCanvas canvas(1, 1);
    SelectObject(canvas.Dc(), model.Font()->Handle());
    RECT block{0, 0, 1000, 1000};
    DrawTextW(canvas.Dc(), text, -1, &block, DT_CALCRECT | DT_WORDBREAK);
    return SIZE{block.right, block.bottom};
}

// The pixels of `canvas` that differ from `background`, as their bounding box.
RECT Drawn(const DibCanvas& canvas, OleColor background) {
    RECT box{canvas.Width(), canvas.Height(), 0, 0};
    for (int y = 0; y < canvas.Height(); ++y) {
        for (int x = 0; x < canvas.Width(); ++x) {
            if (canvas.Pixel(x, y) == background) continue;
            box = RECT{std::min<LONG>(box.left, x), std::min<LONG>(box.top, y), std::max<LONG>(box.right, x + 1),
                       std::max<LONG>(box.bottom, y + 1)};
        }
    }
    return box;
}

bool Shows(const DibCanvas& canvas, OleColor color) {
    const std::vector<OleColor> pixels = canvas.Pixels();
    return std::find(pixels.begin(), pixels.end(), color) != pixels.end();
}

}  // namespace

TEST(ButtonForeground, WhereTheCaptionThePictureAndTheSymbolGo) {
    // On 100 x 40 with the caption "Go" (its block cw x ch) and a 10 x 6 picture; X = 100 - cw, Y = (40 - ch) / 2.
    using Setup = std::function<void(ButtonModel&)>;
    const auto picture = [](std::int32_t align) {
        return [align](ButtonModel& m) {
            m.PictureNormal(SolidPicture(10, 6, kRedPixel)), m.PictureAlign(align);
        };
    };
    const auto with = [](Setup a, Setup b) { return Setup([a, b](ButtonModel& m) { a(m), b(m); }); };
    const Setup left = [](ButtonModel& m) { m.CaptionAlign(0); };
    const Setup right = [](ButtonModel& m) { m.CaptionAlign(2); };
    const Setup separator = [](ButtonModel& m) { m.DropDownSeparator(true); };
    const Setup symbol = [](ButtonModel& m) { m.DropDownSymbol(6); };
    ButtonModel measured;
    const SIZE text = Measure(measured, L"Go");
    const int cw = text.cx, X = 100 - cw, Y = (40 - text.cy) / 2, C = (X + 10) / 2;  // C: centred beside a picture
    const struct {
        const char* what;
        Setup setup;
        int captionLeft, captionTop, pictureLeft, pictureTop;  // picture -1: not looked at
        int wider = 0;  // the caption's rectangle beyond its block's width: stretched to the picture's side
    } rows[] = {
        {"left", left, 2, Y, -1, -1},
        {"right", right, X - 4, Y, -1, -1},
        {"centre", nullptr, X / 2, Y, -1, -1},
        {"centre, separator", separator, X / 2 - 8, Y, -1, -1},
        {"right, separator", with(right, separator), X - 20, Y, -1, -1},
        {"picture left of the centred caption", picture(1), C, Y, C - 14, 17},
        {"picture at the left edge", picture(0), C, Y, 3, 17},
        {"picture left of a left caption", with(left, picture(1)), 14, Y, 0, 17, 2},
        {"picture at the left edge, caption right", with(right, picture(0)), X - 4, Y, 3, 17},
        {"picture at the right edge", picture(2), C - 12, Y, 87, 17},
        {"picture right of a right caption", with(right, picture(3)), X - 18, Y, 90, 17, 4},
        {"picture behind", picture(4), C - 16, Y, 45, 17},
        {"picture at the top edge", picture(5), C - 5, Y + 3, 45, 4},
        {"picture above", picture(6), C - 5, Y + 3, 45, Y - 5},
        {"picture at the bottom edge", picture(7), C - 5, Y - 3, 45, 30},
        {"picture below", picture(8), C - 5, Y - 3, 45, Y - 3 + static_cast<int>(text.cy) + 2},
        {"symbol, picture behind", with(symbol, picture(4)), C - 24, Y, 37, 17},
        {"symbol, picture at the right edge", with(symbol, picture(2)), C - 20, Y, 71, 17},
        {"symbol, picture at the top edge", with(symbol, picture(5)), C - 13, Y + 3, 37, 4},
        {"symbol, picture right of a right caption", with(right, with(symbol, picture(3))), X - 34, Y, 72, 17, 4},
    };
    for (const auto& row : rows) {
        ButtonModel model;
        SoftGrey(model);
        model.Caption(L"Go");
        if (row.setup) row.setup(model);
        const DibCanvas canvas(100, 40);
        const ButtonPaintResult result = DrawButton(canvas, model);
        const RECT caption = result.captionRect, pic = result.pictureRect;
        EXPECT_EQ(IsRectEmpty(&result.dropDownRect) != FALSE, model.DropDownSymbol() == 0) << row.what;
        EXPECT_EQ(std::vector<LONG>({caption.left, caption.top, caption.right - caption.left, caption.bottom - caption.top}),
                  std::vector<LONG>({row.captionLeft, row.captionTop, text.cx + row.wider, text.cy}))
            << row.what;
        if (row.pictureLeft < 0) continue;
        EXPECT_EQ(std::vector<LONG>({pic.left, pic.top, pic.right - pic.left, pic.bottom - pic.top}),
                  std::vector<LONG>({row.pictureLeft, row.pictureTop, 10, 6}))
            << row.what;
    }
}

TEST(ButtonForeground, TheCaptionKeepsRoomOnTheRightAndInsideTheThemedEdge) {
    // The caption wraps where the room ends: 8 pixels, 16 with a drop-down, 24 with it and a picture at the right.
    ButtonModel model;
    SoftGrey(model);
    model.Caption(L"WW WW");
    const SIZE line = Measure(model, L"WW WW");
    const auto lines = [&](int room) {
        const DibCanvas canvas(line.cx + room, 40);
        const RECT caption = DrawButton(canvas, model).captionRect;
        return (caption.bottom - caption.top) / line.cy;
    };
    EXPECT_TRUE(lines(8) == 1 && lines(7) == 2);
    model.DropDownSeparator(true);
    EXPECT_TRUE(lines(16) == 1 && lines(15) == 2);
    model.PictureAlign(3);
    EXPECT_TRUE(lines(24) == 1 && lines(23) == 2);

    ButtonModel themed;
    themed.ButtonStyle(13), themed.Caption(L"WWWWWWWWWWWWWWWWWWWW"), themed.CaptionAlign(0);
    const DibCanvas canvas(100, 12);
    const RECT inside = DrawButton(canvas, themed, ButtonVisualState{.themeActive = true}).captionRect;
    EXPECT_TRUE(inside.left == 4 && inside.top == 4 && inside.right == 96 && inside.bottom == 8) << "kept 4 pixels inside the edges";
}

TEST(ButtonForeground, PressedCaptionPictureAndSymbolMoveByOneInSomeStylesTheSymbolByTwoInFewer) {
    for (std::int32_t style = 0; style <= 12; ++style) {
        ButtonModel model;
        model.ButtonStyle(style), model.Caption(L"Go"), model.PictureNormal(SolidPicture(4, 4, kRedPixel));
        model.DropDownSymbol(6);
        DibCanvas canvas(kW, kH);
        const ButtonPaintResult normal = DrawButton(canvas, model), down = DrawButton(canvas, model, ButtonVisualState{ButtonState::Down});
        const RECT symbol = normal.dropDownRect;
        EXPECT_EQ(std::vector<LONG>({symbol.left, symbol.top, symbol.bottom}), std::vector<LONG>({kW - 15, 3, 18}));
        const bool moves = style <= 1 || (style >= 5 && style <= 7) || style >= 10;
        const LONG by = (style <= 1 || style == 6 || style == 7 || style >= 11) ? 2 : moves ? 1 : 0;
        EXPECT_EQ(std::vector<LONG>({down.captionRect.left - normal.captionRect.left, down.pictureRect.top - normal.pictureRect.top,
                                     down.dropDownRect.left - symbol.left, down.dropDownRect.top - symbol.top}),
                  std::vector<LONG>({moves, moves, by, by}))
            << "style " << style;
    }
}

TEST(ButtonForeground, TheSymbolIsTheFirstDigitInMarlettAndTheSeparatorTwoLinesShiftedFromThePixelAt7And7) {
    const auto symbolDrawn = [](std::int32_t symbol) {
        ButtonModel model;
        ClassicGrey(model);
        model.DropDownSymbol(symbol);
        DibCanvas canvas(kW, kH);
        const RECT rect = DrawButton(canvas, model).dropDownRect;
        const RECT drawn = Drawn(canvas, kGrey);
        EXPECT_TRUE(drawn.left >= rect.left && drawn.top >= rect.top && drawn.right <= rect.right && drawn.bottom <= rect.bottom);
        return canvas.Pixels();
    };
    EXPECT_EQ(symbolDrawn(54), symbolDrawn(5)) << "54 draws its 5";
    EXPECT_NE(symbolDrawn(6), symbolDrawn(5));

    ButtonModel model;
    SoftGrey(model);
    model.DropDownSymbol(6);
    DibCanvas canvas(kW, kH);
    DrawButton(canvas, model);
    EXPECT_EQ(canvas.Pixel(kW - 16, 10), kGrey) << "a symbol has no separator";
    model.DropDownSeparator(true);
    DrawButton(canvas, model);
    tarvo::testing::ExpectPixels(canvas, "14,3=666666 14,16=666666 14,17=808080 14,2=808080 15,3=9A9A9A 15,16=9A9A9A 15,17=808080",
                                 "128 - 25.5 rounds to 102, 128 + 25.5 to 154; the end point is not painted");
    model.ButtonStyle(3);  // Glass: the pixel at (7, 7) is 0xECECEC, not its BackColor 0xE3E3E3
    DrawButton(canvas, model);
    tarvo::testing::ExpectPixels(canvas, "14,10=D2D2D2 15,10=FFFFFF");

    // No separator where a left caption reaches to 8 pixels from the right edge.
    model.ButtonStyle(7), model.BackColor(kGrey), model.Caption(L"Go"), model.CaptionAlign(0), model.DropDownSymbol(0);
    const int reach = Measure(model, L"Go").cx + 2;  // the caption's right edge
    for (const int room : {8, 9}) {
        DibCanvas wide(reach + room, kH);
        DrawButton(wide, model);
        EXPECT_EQ(wide.Pixel(reach + room - 16, 3) != kGrey, room > 8) << room;
    }
}

TEST(ButtonForeground, CaptionColoursAndEffects) {
    // A bold caption in black; each effect adds copies in its colour on the sides it is offset to.
    const auto render = [](std::int32_t effect, ButtonState state, bool enabled) {
        auto canvas = std::make_unique<DibCanvas>(60, kH);
        ButtonModel model;
        ClassicGrey(model);
        model.Font(tarvo::host::StdFont::Create(tarvo::host::FontDescription{L"Tahoma", 12.0, FW_BOLD}));
        model.ForeColor(0x000000), model.ForeColorHover(0x0000FF), model.Caption(L"HH"), model.CaptionEffects(effect);
        model.Enabled(enabled);
        DrawButton(*canvas, model, ButtonVisualState{state});
        return canvas;
    };
    const auto plain = render(0, ButtonState::Normal, true);
    EXPECT_TRUE(Shows(*plain, 0x000000));
    EXPECT_TRUE(Shows(*render(0, ButtonState::Hot, true), 0x0000FF)) << "ForeColorHover while hot";
    EXPECT_TRUE(Shows(*render(0, ButtonState::Normal, false), static_cast<OleColor>(GetSysColor(COLOR_GRAYTEXT))));
    const RECT base = Drawn(*plain, kGrey);
    const struct {
        std::int32_t effect;
        OleColor color;
        RECT grows;  // how far the drawn box reaches beyond the plain caption's
    } effects[] = {{1, 0xA4A4A4, {1, 1, 0, 0}}, {2, 0xA4A4A4, {0, 0, 1, 1}}, {3, 0xC0C0C0, {0, 0, 1, 1}},
                   {4, 0x9A9A9A, {1, 1, 1, 1}}, {5, 0x666666, {1, 1, 1, 1}}};  // grey 128 shifted +0.14, +0.1, -0.1
    for (const auto& e : effects) {
        const auto drawn = render(e.effect, ButtonState::Normal, true);
        const RECT box = Drawn(*drawn, kGrey);
        EXPECT_TRUE(Shows(*drawn, e.color) && Shows(*drawn, 0x000000)) << e.effect;
        EXPECT_EQ(std::vector<LONG>({base.left - box.left, base.top - box.top, box.right - base.right, box.bottom - base.bottom}),
                  std::vector<LONG>({e.grows.left, e.grows.top, e.grows.right, e.grows.bottom}))
            << e.effect;
    }
}

TEST(ButtonPicture, PicturesAreBlendedWithTheirKeyEffectOpacityAndShadows) {
    // A picture at the centre of SoftBlue on grey 128: a 4 x 4 one covers (13, 8) to (16, 11), the
    // wider ones start at x 13 (3 and 4 wide) or 14 (1 and 2 wide), at y 9 (1 high).
    const auto bitmap = [](std::vector<std::uint32_t> pixels, PictureType type = PictureType::Bitmap) {
        return std::make_shared<StdPicture>(static_cast<int>(pixels.size()), 1, std::move(pixels), type);
    };
    const auto rgbw = bitmap({0xFFFF0000, 0xFF009716, 0xFF0000FF, 0xFFFF0064});  // red, (0, 151, 22), blue, (255, 0, 100)
    const std::vector<std::uint32_t> keys{0xFFC0C0C0, 0xFFE0E0E0, 0x80FF0000};
    std::vector<std::uint32_t> largePixels(40 * 30, kRedPixel);
    largePixels[5 * 40 + 5] = 0xFF00FF00;  // lands on (0, 0)
    const auto large = std::make_shared<StdPicture>(40, 30, largePixels);
    const auto alpha = bitmap({0x80FF0000, 0x00FF0000}, PictureType::AlphaBitmap);
    const auto green = bitmap({0xFF00C880});
    constexpr ButtonState N = ButtonState::Normal, Hot = ButtonState::Hot, Down = ButtonState::Down;
#define SET(...) [&](ButtonModel& m) { __VA_ARGS__; }
    const struct {
        const char* what;
        std::function<void(ButtonModel&)> setup;
        ButtonState state;
        const char* pixels;
    } rows[] = {
        {"caption of spaces: centred", SET(m.PictureAlign(0), m.Caption(L"   ")), N,
         "13,8=0000FF 16,11=0000FF 12,8=808080 13,7=808080 17,9=808080 14,12=808080 11,6=808080"},
        {"disabled: opacity 52, (128 x 203 + 255 x 52) \\ 256 = 153, 128 x 203 \\ 256 = 101",
         SET(m.PictureNormal(rgbw), m.Enabled(false)), N, "13,9=656599"},
        {"disabled grey: round(0.3 r + 0.59 g + 0.11 b) 76, 92 (91.51), 28, 88 at round(191.25): (128 x 64 + grey x 191) \\ 256",
         SET(m.PictureNormal(rgbw), m.Enabled(false), m.DisabledPictureMode(1)), N,
         "13,9=585858 14,9=646464 15,9=343434 16,9=616161"},
        {"icon over silver, keyed on it; alpha 128: (255 x 128 + 192 x 127) \\ 255 = 223, 95",
         SET(m.PictureNormal(bitmap(keys, PictureType::Icon))), N, "13,9=808080 14,9=E0E0E0 15,9=5F5FDF"},
        {"bitmap keyed on MaskColor", SET(m.PictureNormal(bitmap(keys))), N, "13,9=C0C0C0 14,9=808080"},
        {"bitmap without its key", SET(m.PictureNormal(bitmap(keys)), m.UseMaskColor(false)), N, "14,9=E0E0E0"},
        {"opacity 0 draws nothing", SET(m.PictureShadow(true), m.PictureOpacity(0)), N,
         "14,9=808080 16,11=808080 18,13=808080"},
        {"alpha: 128 x 255 \\ 255 = 128: (255 x 128 + 128 x 127) \\ 256 = 191, 63; alpha 0 leaves the surface",
         SET(m.PictureNormal(alpha)), N, "14,9=3F3FBF 15,9=808080"},
        {"alpha when hot: 128 x 51 \\ 255 = 25 over (214, 239, 249): 217, 214, 223",
         SET(m.PictureNormal(alpha), m.PictureOpacityOnOver(51)), Hot, "14,9=DFD6D9 15,9=F9EFD6"},
        {"no effect in Normal", SET(m.PictureNormal(green), m.PictureEffectOnOver(1)), N, "14,9=80C800"},
        {"lightened when hot: v x 293 \\ 255", SET(m.PictureNormal(green), m.PictureEffectOnOver(1)), Hot,
         "14,9=93E500"},
        {"darkened when pressed, one pixel right and down: v x 217 \\ 255",
         SET(m.PictureNormal(green), m.PictureEffectOnDown(2)), Down, "15,10=6CAA00"},
        {"shadows: shift(average(grey, grey), +0.05) at (2, 2), -0.1 at (1, 1)", SET(m.PictureShadow(true)), N,
         "18,13=8D8D8D 18,12=8D8D8D 18,10=8D8D8D 17,12=666666 16,11=0000FF 19,14=808080"},
        {"pushed when hot: the silhouette, the picture 2 up and left, no shadow",
         SET(m.PictureShadow(true), m.PicturePushOnHover(true)), Hot,
         "16,11=C0C0C0 11,6=0000FF 14,9=0000FF 17,12=F8ECD0"},
        {"larger than the button: cut to it", SET(m.PictureNormal(large)), N, "0,0=00FF00 29,19=0000FF"},
        {"disabled: faded, the corner pixels in BackColor over it",
         SET(m.PictureNormal(large), m.Enabled(false)), N, "1,1=808080 2,1=656599 28,18=808080"},
    };
#undef SET
    for (const auto& row : rows) {
        ButtonModel model;
        SoftGrey(model);
        model.PictureNormal(SolidPicture(4, 4, kRedPixel));
        row.setup(model);
        const DibCanvas canvas(kW, kH);
        DrawButton(canvas, model, ButtonVisualState{row.state});
        tarvo::testing::ExpectPixels(canvas.Pixels(), kW, row.pixels, row.what);
    }
}

TEST(ButtonGradient, IntegerStepsTheSingleStepColourAndTheVisiblePartOnly) {
    DibCanvas canvas(8, 8);
    const SIZE surface{8, 8};
    DrawGradient(canvas.Dc(), surface, 5, 5, 1, 1, 0x0000FF, 0x0000FF, GradientDirection::TopToBottom);  // n = 0: 127 + 127
    DrawGradient(canvas.Dc(), surface, 6, 0, 2, 8, 0xFF0000, 0x000000, GradientDirection::LeftToRight);  // n = 1
    DrawGradient(canvas.Dc(), surface, -2, 3, 4, 1, 0x000000, 0x00FF00, GradientDirection::LeftToRight);  // steps 2, 3 show
    DrawGradient(canvas.Dc(), surface, 4, -1, 1, 3, 0x000000, 0x0000FF, GradientDirection::TopToBottom);  // steps 1, 2 show
    tarvo::testing::ExpectPixels(canvas, "5,5=0000FE 6,7=FF0000 7,7=000000 0,3=00AA00 1,3=00FF00 4,0=00007F 4,1=0000FF");
}

TEST(ButtonPainter, TinyAndHugeButtonsDrawOnlyInsideThemselvesAndReleaseEveryGdiObject) {
    constexpr OleColor kSentinel = 0x123456;
    DibCanvas canvas(8, 24);
    const tarvo::host::UniqueBrush sentinel(CreateSolidBrush(kSentinel));
    const auto paintAll = [&](bool check) {
        for (const SIZE size : {SIZE{0, 0}, SIZE{1, 1}, SIZE{2, 2}, SIZE{1, 20}, SIZE{2, 24}, SIZE{-3, 5}, SIZE{8, 24},
                                SIZE{1 << 30, 1 << 30}}) {  // the last builds only what the surface shows
            for (int i = 0; i < 14 * 6; ++i) {  // every style in each state, enabled and disabled
                const RECT all = canvas.Client();
                FillRect(canvas.Dc(), &all, sentinel.Get());
                ButtonModel model;
                model.ButtonStyle(i / 6), model.Caption(L"&Fix it"), model.CaptionEffects(5), model.DropDownSymbol(6);
                model.DropDownSeparator(true), model.PictureShadow(true), model.Enabled(i % 2 == 0);
                model.PictureNormal(SolidPicture(3, 3, 0x80FF0000, PictureType::AlphaBitmap));
                ButtonVisualState visual;
                visual.state = static_cast<ButtonState>(i / 2 % 3), visual.hasFocus = true, visual.themeActive = i / 6 == 13;
                Redraw(canvas.Dc(), size, model, visual);
                for (int p = 0; check && p < 8 * 24; ++p) {
                    const bool inside = p % 8 < size.cx && p / 8 < size.cy;
                    ASSERT_TRUE(inside || canvas.Pixel(p % 8, p / 8) == kSentinel) << "style " << i / 6 << " " << size.cx << " at " << p;
                }
            }
        }
    };
    paintAll(false);  // fonts and theme data the platform keeps after their first use
    const long before = tarvo::testing::GdiObjectCount();
    ASSERT_GT(before, 0);
    paintAll(true);
    EXPECT_EQ(tarvo::testing::GdiObjectCount(), before);
}
