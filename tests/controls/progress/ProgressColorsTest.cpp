// Colour arithmetic and the gradient primitive of the progress bar. Pixels as "x,y=BBGGRR".
#include <gtest/gtest.h>

#include "controls/ControlTestSupport.h"
#include "controls/progress/ProgressColors.h"
#include "controls/progress/ProgressGdi.h"

using namespace tarvo::controls;
using tarvo::host::OleColor;
using tarvo::testing::DibCanvas;
using tarvo::testing::ExpectPixels;

TEST(ProgressColors, LightenAndBlendMoveEachChannelInIntegersAndResolveSystemColours) {
    EXPECT_EQ(LightenColor(0x123456, 0), 0x123456u);
    EXPECT_EQ(LightenColor(0x123456, 255), 0xFFFFFFu);
    EXPECT_EQ(LightenColor(0x000080, 100), 0x6464B1u) << "100 + (155 x 0x80) \\ 255 = 100 + 77 (77.8 truncated)";
    EXPECT_EQ(BlendColor(0x00FF00, 0x000000, 180), 0x00B400u);
    EXPECT_EQ(BlendColor(0xFFFFFF, 0x000000, 0), 0x000000u);
    EXPECT_EQ(BlendColor(0x0000FF, 0x000000, 255), 0x0000FFu);
    EXPECT_EQ(BlendColor(0x8000000Du, 0x000000, 255), static_cast<OleColor>(GetSysColor(COLOR_HIGHLIGHT)));
}

TEST(DrawGradient, DrawsCountPlusOneLinesFromFirstToLastColourInSinglePrecisionSteps) {
    DibCanvas canvas(20, 20);
    FillRectColor(canvas.Dc(), canvas.Client(), 0x123456);
    OleColor from = 0x000000, to = 0x0000FF;
    DrawGradient(canvas.Dc(), from, to, 0, 0, 10, 6, false);
    // Steps of 42.5 in red: 42.5 and 127.5 and 212.5 round half to even; the end point is excluded.
    ExpectPixels(canvas, "3,0=000000 3,1=00002A 3,2=000055 3,3=000080 3,4=0000AA 3,5=0000D4 3,6=0000FF 3,7=123456 "
                         "9,0=000000 10,0=123456");
    // Red 0 to 1 over six steps: 1/6 as a single is a little above a sixth, so line 3 lands just past
    // the tie (0.5000000149) and rounds up; with a double step it would be exactly 0.5, rounded to 0.
    from = 0x000000, to = 0x000001;
    DrawGradient(canvas.Dc(), from, to, 12, 0, 20, 6, false);
    ExpectPixels(canvas, "15,0=000000 15,1=000000 15,2=000000 15,3=000001 15,4=000001 15,5=000001 15,6=000001");
}

TEST(DrawGradient, AcrossDrawsVerticalLinesToTheEndCoordinateEachColumnItsOwn) {
    DibCanvas canvas(20, 20);
    FillRectColor(canvas.Dc(), canvas.Client(), 0xFFFFFF);
    OleColor from = 0x00FF00, to = 0x000000;
    DrawGradient(canvas.Dc(), from, to, 2, 1, 3, 5, true);
    ExpectPixels(canvas, "2,1=00FF00 5,4=000000 5,5=FFFFFF 6,1=FFFFFF");
    // Red 0 to 1 over six columns (as above): columns 10..12 hold 0, 0, 0 and 13..16 hold 1, 1, 1, 1,
    // each from row 8 down to, not including, row 11.
    from = 0x000000, to = 0x000001;
    DrawGradient(canvas.Dc(), from, to, 10, 8, 6, 11, true);
    for (int x = 8; x < 20; ++x) {
        const OleColor expected = x < 10 || x > 16 ? 0xFFFFFFu : x < 13 ? 0u : 1u;
        EXPECT_EQ(std::vector({canvas.Pixel(x, 7), canvas.Pixel(x, 8), canvas.Pixel(x, 10), canvas.Pixel(x, 11)}),
                  std::vector<OleColor>({0xFFFFFF, expected, expected, 0xFFFFFF}))
            << x;
    }
}

TEST(DrawGradient, ZeroCountDrawsOneLineInTheFirstColourNegativeNoneAndSystemColoursResolveInPlace) {
    DibCanvas canvas(10, 10);
    FillRectColor(canvas.Dc(), canvas.Client(), 0xFFFFFF);
    OleColor from = 0x0000FF, to = 0x00FF00;
    DrawGradient(canvas.Dc(), from, to, 0, 2, 8, 0, false);
    DrawGradient(canvas.Dc(), from, to, 0, 5, 8, -1, false);
    ExpectPixels(canvas, "4,2=0000FF 4,3=FFFFFF 4,5=FFFFFF");
    from = 0x8000000Du, to = 0x80000005u;
    DrawGradient(canvas.Dc(), from, to, 0, 0, 4, 1, false);
    EXPECT_EQ(from, static_cast<OleColor>(GetSysColor(COLOR_HIGHLIGHT)));
    EXPECT_EQ(to, static_cast<OleColor>(GetSysColor(COLOR_WINDOW)));
    EXPECT_EQ(canvas.Pixel(0, 0), from);
}
