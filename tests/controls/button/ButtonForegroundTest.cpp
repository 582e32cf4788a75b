// Picture, caption and drop-down symbol over the styles, the gradient primitive, tiny sizes and GDI
// objects. Most cases draw SoftBlue (7) on a custom grey: its normal and disabled looks are a plain fill.
#include <gtest/gtest.h>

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
constexpr OleColor kRed = 0x0000FF;

// SoftBlue on grey with an empty caption.
void SoftGrey(ButtonModel& model) {
    model.ButtonStyle(7);
    model.BackColor(kGrey);
}

ButtonVisualState In(ButtonState state) {
    ButtonVisualState visual;
    visual.state = state;
    return visual;
}

// A SoftGrey button on a 30 x 20 canvas; the picture lands at (13, 8) when it is 4 x 4.
class ButtonPicture : public ::testing::Test {
protected:
    ButtonPicture() { SoftGrey(model); }
    ButtonPaintResult Draw(ButtonState state = ButtonState::Normal) { return DrawButton(canvas, model, In(state)); }
    ButtonModel model;
    DibCanvas canvas{kW, kH};
};

}  // namespace

TEST_F(ButtonPicture, ACaptionOfSpacesCentresThePictureAsNoCaptionDoes) {
    model.PictureNormal(SolidPicture(4, 4, kRedPixel));
    model.PictureAlign(0);
    model.Caption(L"   ");
    const RECT centred = Draw().pictureRect;
    EXPECT_EQ(centred.left, 13);
    EXPECT_EQ(centred.top, 8);
    EXPECT_EQ(canvas.Pixel(14, 9), kRed);
    model.Caption(L"Go");
    EXPECT_EQ(Draw().pictureRect.left, 3) << "left edge once there is a caption";
}

TEST_F(ButtonPicture, DisabledPicturesAreFadedToOpacity52OrGreyAtThreeQuarters) {
    model.PictureNormal(SolidPicture(4, 4, kRedPixel));
    model.Enabled(false);
    Draw();
    // red: (128 x 203 + 255 x 52) \ 256 = 153; the others 128 x 203 \ 256 = 101, no grey conversion
    EXPECT_EQ(canvas.Pixel(14, 9), 0x656599u);
    model.DisabledPictureMode(1);
    Draw();
    // opacity round(191.25) = 191, grey round(76.5) = 76: (128 x 64 + 76 x 191) \ 256 = 88
    EXPECT_EQ(canvas.Pixel(14, 9), 0x585858u);
}

TEST_F(ButtonPicture, IconsAreKeyedOnSilverAndBitmapsOnMaskColor) {
    const std::vector<std::uint32_t> pixels{0xFFC0C0C0, 0xFFE0E0E0};
    model.PictureNormal(std::make_shared<StdPicture>(2, 1, pixels, PictureType::Icon));
    Draw();
    EXPECT_EQ(canvas.Pixel(14, 9), kGrey);
    EXPECT_EQ(canvas.Pixel(15, 9), 0xE0E0E0u);
    model.PictureNormal(std::make_shared<StdPicture>(2, 1, pixels, PictureType::Bitmap));
    Draw();
    EXPECT_EQ(canvas.Pixel(14, 9), 0xC0C0C0u);
    EXPECT_EQ(canvas.Pixel(15, 9), kGrey);
    model.UseMaskColor(false);
    Draw();
    EXPECT_EQ(canvas.Pixel(15, 9), 0xE0E0E0u);
}

TEST_F(ButtonPicture, OpacityZeroDrawsNothing) {
    Draw();
    const std::vector<OleColor> bare = canvas.Pixels();
    model.PictureNormal(SolidPicture(4, 4, kRedPixel));
    model.PictureShadow(true);
    model.PictureOpacity(0);
    Draw();
    EXPECT_EQ(canvas.Pixels(), bare);
}

TEST_F(ButtonPicture, AlphaPicturesBlendEachPixelByItsAlpha) {
    model.PictureNormal(std::make_shared<StdPicture>(2, 1, std::vector<std::uint32_t>{0x80FF0000, 0x00FF0000}, PictureType::AlphaBitmap));
    Draw();
    // g = 128: red (255 x 128 + 128 x 127) \ 256 = 191, others 128 x 127 \ 256 = 63
    EXPECT_EQ(canvas.Pixel(14, 9), 0x3F3FBFu);
    EXPECT_EQ(canvas.Pixel(15, 9), kGrey) << "alpha 0 leaves the surface";
}

TEST_F(ButtonPicture, HotLightensAndDownDarkensAndMovesByOne) {
    model.PictureNormal(SolidPicture(1, 1, 0xFF646464));  // 100 in each channel
    model.PictureEffectOnOver(1);
    model.PictureEffectOnDown(2);
    Draw(ButtonState::Hot);
    EXPECT_EQ(canvas.Pixel(14, 9), 0x727272u) << "100 x 293 \\ 255 = 114";
    Draw(ButtonState::Down);
    EXPECT_EQ(canvas.Pixel(15, 10), 0x555555u) << "100 x 217 \\ 255 = 85, one pixel right and down";
}

TEST_F(ButtonPicture, ShadowIsTwoSilhouettesBelowThePicture) {
    model.PictureNormal(SolidPicture(4, 4, kRedPixel));
    model.PictureShadow(true);
    Draw();
    EXPECT_EQ(canvas.Pixel(18, 13), 0x8D8D8Du) << "shift(average(grey, grey), +0.05) at (2, 2)";
    EXPECT_EQ(canvas.Pixel(17, 12), 0x666666u) << "shift(..., -0.1) at (1, 1): 102.5 to even";
    EXPECT_EQ(canvas.Pixel(16, 11), kRed);
}

TEST_F(ButtonPicture, PushOnHoverLiftsThePictureOverASilverSilhouette) {
    model.PictureNormal(SolidPicture(4, 4, kRedPixel));
    model.PicturePushOnHover(true);
    Draw(ButtonState::Hot);
    EXPECT_EQ(canvas.Pixel(16, 11), 0xC0C0C0u);
    EXPECT_EQ(canvas.Pixel(11, 6), kRed);
}

TEST_F(ButtonPicture, APictureLargerThanTheButtonIsCutToIt) {
    std::vector<std::uint32_t> pixels(40 * 30, kRedPixel);
    pixels[5 * 40 + 5] = 0xFF00FF00;  // lands on (0, 0)
    model.PictureNormal(std::make_shared<StdPicture>(40, 30, pixels));
    EXPECT_EQ(Draw().pictureRect.left, -5);
    EXPECT_EQ(canvas.Pixel(0, 0), 0x00FF00u);
    EXPECT_EQ(canvas.Pixel(29, 19), kRed);
}

TEST(ButtonForeground, DropDownSymbolMovesByTwoOneOrNothingWhenPressed) {
    for (std::int32_t style = 0; style <= 12; ++style) {
        ButtonModel model;
        model.ButtonStyle(style);
        model.DropDownSymbol(6);
        DibCanvas canvas(kW, kH);
        const RECT normal = DrawButton(canvas, model).dropDownRect;
        EXPECT_EQ(normal.left, kW - 15);
        EXPECT_EQ(normal.top, 3);
        EXPECT_EQ(normal.bottom, 18);
        const RECT down = DrawButton(canvas, model, In(ButtonState::Down)).dropDownRect;
        const int expected = (style <= 1 || style == 6 || style == 7 || style >= 11) ? 2 : (style == 5 || style == 10) ? 1 : 0;
        EXPECT_EQ(down.left - normal.left, expected) << "style " << style;
        EXPECT_EQ(down.top - normal.top, expected) << "style " << style;
    }
}

TEST(ButtonForeground, CaptionAlignmentsAndTheDropDownRoom) {
    ButtonModel model;
    SoftGrey(model);
    model.Caption(L"Go");
    DibCanvas canvas(100, kH);
    model.CaptionAlign(0);
    const RECT left = DrawButton(canvas, model).captionRect;
    EXPECT_EQ(left.left, 2);
    const LONG width = left.right - left.left;
    model.CaptionAlign(2);
    EXPECT_EQ(DrawButton(canvas, model).captionRect.right, 100 - 4);
    model.CaptionAlign(1);
    EXPECT_EQ(DrawButton(canvas, model).captionRect.left, (100 - width) / 2);
    model.DropDownSeparator(true);
    EXPECT_EQ(DrawButton(canvas, model).captionRect.left, (100 - width) / 2 - 8);
    model.CaptionAlign(2);
    EXPECT_EQ(DrawButton(canvas, model).captionRect.right, 100 - 4 - 16);
}

TEST(ButtonForeground, TheSeparatorIsADarkAndALightLineShiftedFromThePixelAt7And7) {
    ButtonModel model;
    SoftGrey(model);
    model.DropDownSeparator(true);
    DibCanvas canvas(kW, kH);
    DrawButton(canvas, model);
    EXPECT_EQ(canvas.Pixel(kW - 16, 3), 0x666666u) << "128 - 25.5 rounds to 102";
    EXPECT_EQ(canvas.Pixel(kW - 16, kH - 4), 0x666666u);
    EXPECT_EQ(canvas.Pixel(kW - 16, kH - 3), kGrey) << "the end point is not painted";
    EXPECT_EQ(canvas.Pixel(kW - 15, 10), 0x9A9A9Au) << "128 + 25.5 rounds to 154";
    EXPECT_EQ(canvas.Pixel(kW - 16, 2), kGrey);
}

TEST(ButtonForeground, TheShadowCaptionEffectAddsLightGreyWhereThePlainCaptionLeftTheBackground) {
    const auto render = [](std::int32_t effect) {
        ButtonModel model;
        SoftGrey(model);
        model.ForeColor(0x000000);
        model.Caption(L"IIII");
        model.CaptionEffects(effect);
        DibCanvas canvas(kW, kH);
        DrawButton(canvas, model);
        return canvas.Pixels();
    };
    const std::vector<OleColor> plain = render(0);
    const std::vector<OleColor> shadowed = render(3);
    int silvered = 0;
    for (std::size_t i = 0; i < plain.size(); ++i) {
        const OleColor c = shadowed[i];
        const bool lightGrey = tarvo::host::RedOf(c) == tarvo::host::GreenOf(c) && tarvo::host::GreenOf(c) == tarvo::host::BlueOf(c) &&
                               tarvo::host::RedOf(c) > 0xA8;  // text may be smoothed: silver blended into the grey
        silvered += plain[i] == kGrey && lightGrey;
    }
    EXPECT_GT(silvered, 0);
}

TEST(ButtonGradient, DiagonalStepsAndTheSingleStepColour) {
    DibCanvas canvas(8, 8);
    const SIZE surface{8, 8};
    DrawGradient(canvas.Dc(), surface, 0, 0, 3, 2, 0x000000, 0x0000FF, GradientDirection::DownRight);  // n = 3
    EXPECT_EQ(canvas.Pixel(0, 0), 0x000000u);
    EXPECT_EQ(canvas.Pixel(1, 0), 0x000055u);
    EXPECT_EQ(canvas.Pixel(2, 1), 0x0000FFu);
    DrawGradient(canvas.Dc(), surface, 0, 0, 3, 2, 0x000000, 0x0000FF, GradientDirection::UpRight);
    EXPECT_EQ(canvas.Pixel(0, 1), 0x000000u);
    EXPECT_EQ(canvas.Pixel(0, 0), 0x000055u);
    DrawGradient(canvas.Dc(), surface, 5, 5, 1, 1, 0x0000FF, 0x0000FF, GradientDirection::TopToBottom);
    EXPECT_EQ(canvas.Pixel(5, 5), 0x0000FEu) << "n = 0: 127 + 127";
    DrawGradient(canvas.Dc(), surface, 6, 0, 2, 8, 0xFF0000, 0x000000, GradientDirection::LeftToRight);
    EXPECT_EQ(canvas.Pixel(7, 7), 0x000000u);
    EXPECT_EQ(canvas.Pixel(6, 7), 0xFF0000u);
}

TEST(ButtonPainter, TinyAndHugeButtonsDrawOnlyInsideThemselvesAndReleaseEveryGdiObject) {
    constexpr OleColor kSentinel = 0x123456;
    DibCanvas canvas(8, 24);
    const auto paintAll = [&](bool check) {
        for (const SIZE size : {SIZE{0, 0}, SIZE{1, 1}, SIZE{2, 2}, SIZE{1, 20}, SIZE{2, 24}, SIZE{-3, 5}, SIZE{8, 24},
                                SIZE{1 << 30, 1 << 30}}) {  // the last builds only what the surface shows
            for (std::int32_t style = 0; style <= 13; ++style) {
                for (const ButtonState state : {ButtonState::Normal, ButtonState::Hot, ButtonState::Down}) {
                    for (const bool enabled : {true, false}) {
                        const RECT all{0, 0, 8, 24};
                        const tarvo::host::UniqueBrush brush(CreateSolidBrush(kSentinel));
                        FillRect(canvas.Dc(), &all, brush.Get());
                        ButtonModel model;
                        model.ButtonStyle(style);
                        model.Caption(L"&Fix it");
                        model.CaptionEffects(5);
                        model.DropDownSymbol(6);
                        model.DropDownSeparator(true);
                        model.PictureNormal(SolidPicture(3, 3, 0x80FF0000, PictureType::AlphaBitmap));
                        model.PictureShadow(true);
                        model.Enabled(enabled);
                        ButtonVisualState visual;
                        visual.state = state;
                        visual.hasFocus = true;
                        visual.themeActive = style == 13;
                        Redraw(canvas.Dc(), size, model, visual);
                        if (!check) continue;
                        for (int y = 0; y < 24; ++y) {
                            for (int x = 0; x < 8; ++x) {
                                if (x < size.cx && y < size.cy) continue;
                                ASSERT_EQ(canvas.Pixel(x, y), kSentinel)
                                    << "style " << style << " size " << size.cx << "x" << size.cy << " at " << x << "," << y;
                            }
                        }
                    }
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
