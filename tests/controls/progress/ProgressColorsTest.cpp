// Colour arithmetic and the gradient primitive of the progress bar.
#include <gtest/gtest.h>

#include "DibCanvas.h"
#include "controls/progress/ProgressColors.h"
#include "controls/progress/ProgressGdi.h"

using namespace tarvo::controls;
using tarvo::host::OleColor;
using tarvo::testing::DibCanvas;

TEST(LightenColor, MovesEachChannelTowardWhiteInIntegers) {
    EXPECT_EQ(LightenColor(0x123456, 0), 0x123456u);
    EXPECT_EQ(LightenColor(0x123456, 255), 0xFFFFFFu);
    // Green: red 150 + 0, green 150 + 105, blue 150 + 0.
    EXPECT_EQ(LightenColor(0x00FF00, 150), 0x96FF96u);
    // 100 + (155 * 0x80) \ 255 = 100 + 77 (77.8 truncated).
    EXPECT_EQ(LightenColor(0x000080, 100), 0x6464B1u);
}

TEST(BlendColor, DarkensTowardBlackAndResolvesSystemColours) {
    EXPECT_EQ(BlendColor(0x00FF00, 0x000000, 180), 0x00B400u);
    EXPECT_EQ(BlendColor(0x00FF00, 0x000000, 190), 0x00BE00u);
    EXPECT_EQ(BlendColor(0xFFFFFF, 0x000000, 0), 0x000000u);
    EXPECT_EQ(BlendColor(0x0000FF, 0x000000, 255), 0x0000FFu);
    const OleColor highlight = GetSysColor(COLOR_HIGHLIGHT);
    EXPECT_EQ(BlendColor(0x8000000Du, 0x000000, 255), highlight);
}

namespace {

// The colours of the horizontal lines a gradient drew at column x, rows 0..rows-1.
std::vector<OleColor> Column(const DibCanvas& canvas, int x, int rows) {
    std::vector<OleColor> colours;
    for (int y = 0; y < rows; ++y) colours.push_back(canvas.Pixel(x, y));
    return colours;
}

}  // namespace

TEST(DrawGradient, DrawsCountPlusOneLinesFromFirstToLastColour) {
    DibCanvas canvas(20, 20);
    FillRectColor(canvas.Dc(), canvas.Client(), 0x123456);
    OleColor from = 0x000000, to = 0x0000FF;
    DrawGradient(canvas.Dc(), from, to, 0, 0, 10, 6, false);
    // Steps of 42.5 in red: 42.5 and 127.5 and 212.5 round half to even.
    const std::vector<OleColor> expected{0x00, 42, 85, 128, 170, 212, 255, 0x123456};
    EXPECT_EQ(Column(canvas, 3, 8), expected);
    EXPECT_EQ(canvas.Pixel(9, 0), 0x000000u);
    EXPECT_EQ(canvas.Pixel(10, 0), 0x123456u) << "the end point is excluded";
}

TEST(DrawGradient, StepsAreKeptInSinglePrecision) {
    // Red 0 to 1 over six steps: 1/6 as a single is a little above a sixth, so line 3 lands just past
    // the tie (0.5000000149) and rounds up; with a double step it would be exactly 0.5, rounded to 0.
    DibCanvas canvas(10, 10);
    OleColor from = 0x000000, to = 0x000001;
    DrawGradient(canvas.Dc(), from, to, 0, 0, 10, 6, false);
    const std::vector<OleColor> expected{0, 0, 0, 1, 1, 1, 1};
    EXPECT_EQ(Column(canvas, 5, 7), expected);
}

TEST(DrawGradient, AcrossDrawsVerticalLinesToTheEndCoordinate) {
    DibCanvas canvas(20, 20);
    FillRectColor(canvas.Dc(), canvas.Client(), 0xFFFFFF);
    OleColor from = 0x00FF00, to = 0x000000;
    DrawGradient(canvas.Dc(), from, to, 2, 1, 3, 5, true);
    EXPECT_EQ(canvas.Pixel(2, 1), 0x00FF00u);
    EXPECT_EQ(canvas.Pixel(5, 4), 0x000000u);
    EXPECT_EQ(canvas.Pixel(5, 5), 0xFFFFFFu);
    EXPECT_EQ(canvas.Pixel(6, 1), 0xFFFFFFu);
}

TEST(DrawGradient, NeighbouringColumnsOfOneColourKeepTheirOwnPixels) {
    // Red 0 to 1 over six columns (as above): columns 2..4 hold 0, 0, 0 and 5..8 hold 1, 1, 1, 1,
    // each from row 1 down to, not including, row 4.
    DibCanvas canvas(12, 6);
    FillRectColor(canvas.Dc(), canvas.Client(), 0xFFFFFF);
    OleColor from = 0x000000, to = 0x000001;
    DrawGradient(canvas.Dc(), from, to, 2, 1, 6, 4, true);
    for (int x = 0; x < 12; ++x) {
        const OleColor expected = x < 2 || x > 8 ? 0xFFFFFFu : x < 5 ? 0u : 1u;
        EXPECT_EQ(canvas.Pixel(x, 0), 0xFFFFFFu) << x;
        EXPECT_EQ(canvas.Pixel(x, 1), expected) << x;
        EXPECT_EQ(canvas.Pixel(x, 3), expected) << x;
        EXPECT_EQ(canvas.Pixel(x, 4), 0xFFFFFFu) << x;
    }
}

TEST(DrawGradient, ZeroCountDrawsOneLineInTheFirstColourAndNegativeNone) {
    DibCanvas canvas(10, 10);
    FillRectColor(canvas.Dc(), canvas.Client(), 0xFFFFFF);
    OleColor from = 0x0000FF, to = 0x00FF00;
    DrawGradient(canvas.Dc(), from, to, 0, 2, 8, 0, false);
    EXPECT_EQ(canvas.Pixel(4, 2), 0x0000FFu);
    EXPECT_EQ(canvas.Pixel(4, 3), 0xFFFFFFu);
    DrawGradient(canvas.Dc(), from, to, 0, 5, 8, -1, false);
    EXPECT_EQ(canvas.Pixel(4, 5), 0xFFFFFFu);
}

TEST(DrawGradient, ResolvesSystemColoursInPlace) {
    DibCanvas canvas(4, 4);
    OleColor from = 0x8000000Du, to = 0x80000005u;
    DrawGradient(canvas.Dc(), from, to, 0, 0, 4, 1, false);
    EXPECT_EQ(from, static_cast<OleColor>(GetSysColor(COLOR_HIGHLIGHT)));
    EXPECT_EQ(to, static_cast<OleColor>(GetSysColor(COLOR_WINDOW)));
    EXPECT_EQ(canvas.Pixel(0, 0), from);
}
