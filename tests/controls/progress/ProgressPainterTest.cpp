// The classic styles (Blocks, Smooth, Searching and unlisted values), the frame and the empty bar.
// Pixels as "x,y=BBGGRR"; the tint LightenColor(c, n) takes each channel v to n + (255 - n) x v \ 255.
#include <gtest/gtest.h>

#include <vector>

#include "ProgressTestSupport.h"
#include "controls/ControlTestSupport.h"

using namespace tarvo::controls;
using namespace tarvo::testing;

TEST(ClassicStyles, BlocksAtHalfCutTheBarIntoBlocksEndingAt299) {
    const auto canvas = Drawn(MakeModel(0, 100, 50, kGreen), 610, 25);
    ExpectPixels(*canvas, "3,12=FFFFFF 4,12=00FF00 9,12=00FF00 300,12=FFFFFF 310,12=FFFFFF");
    for (int x = 9; x <= 297; x += 8) {  // separators: white stripes at columns x + 1 and x + 2
        EXPECT_EQ(std::vector({canvas->Pixel(x, 12), canvas->Pixel(x + 1, 12), canvas->Pixel(x + 2, 12)}),
                  std::vector({kGreen, kWhite, kWhite}))
            << x;
    }
}

TEST(ClassicStyles, SmoothAtHalfEndsAt305WithShadedEdges) {
    const auto canvas = Drawn(MakeModel(1, 100, 50, kGreen), 610, 25);
    for (int x = 4; x < 305; ++x) ASSERT_EQ(canvas->Pixel(x, 12), kGreen) << x;
    // The top and bottom lines of the fill in the pale tint (150), row 9 in the colour itself.
    ExpectPixels(*canvas, "305,12=FFFFFF 100,3=96FF96 100,9=00FF00 100,21=96FF96");
}

TEST(ClassicStyles, ABarPastTheRightEdgeStopsFourPixelsShort) {
    const ProgressModel full = MakeModel(1, 100, 100, kGreen);
    ExpectPixels(*Drawn(full, 611, 25), "606,12=00FF00 607,12=FFFFFF");  // bar right 611 is past W
    ExpectPixels(*Drawn(full, 610, 25), "607,12=00FF00");  // bar right 609 is inside: the fill runs on under the frame
}

TEST(ClassicStyles, UnlistedScrollingValuesDrawLikeSmooth) {
    const auto smooth = Drawn(MakeModel(1, 100, 37, kGreen, L"37%"), 200, 25);
    for (const int scrolling : {10, -1, 1000}) {
        EXPECT_EQ(Drawn(MakeModel(scrolling, 100, 37, kGreen, L"37%"), 200, 25)->Pixels(), smooth->Pixels()) << scrolling;
    }
}

TEST(ClassicStyles, MinIsAddedToValue) {
    ProgressModel model = MakeModel(1, 100, 0, kGreen);
    model.Min(10);
    model.Value(5);
    ExpectPixels(*Drawn(model, 610, 25), "92,12=00FF00 93,12=FFFFFF");  // x = round(607 x 0.15 + 3) = 94, less 91 mod 2
}

TEST(ClassicStyles, NegativeValueDrawsAnEmptyBarInTheStoredColour) {
    for (const int scrolling : {0, 1}) {
        const auto canvas = Drawn(MakeModel(scrolling, 100, -30, kGreen), 200, 25);
        for (int x = 5; x < 190; ++x) ASSERT_EQ(canvas->Pixel(x, 12), kWhite) << x;
        // Bar right 3: each shading line runs from x = 4 to 3 and leaves one pixel, in the tints of the
        // stored colour because the Value is not 0.
        ExpectPixels(*canvas, "4,3=96FF96 4,9=00FF00 5,3=FFFFFF");
    }
    ExpectPixels(*Drawn(MakeModel(1, 100, 0, kGreen), 200, 25), "4,3=FFFFFF 4,9=FFFFFF", "at Value 0 the white drawing colour");
}

TEST(ClassicStyles, SearchingDrawsThreeBlocksShiftedBy45PixelsScaledByValue) {
    // Value 100 of Max 200: bar right 305 and no shift, blocks at 305, 317, 329 shaded from the tint
    // 220 - 40 i to 200 - 40 i, the frame drawn over them at row 2.
    ExpectPixels(*Drawn(MakeModel(2, 200, 100, kRed), 610, 25),
                 "304,4=FFFFFF 305,4=DCDCFF 314,4=C8C8FF 305,2=EFEFEF 305,3=DCDCFF 316,4=FFFFFF 317,4=B4B4FF 326,4=A0A0FF "
                 "317,2=EFEFEF 317,3=B4B4FF 328,4=FFFFFF 329,4=8C8CFF 338,4=7878FF 329,2=EFEFEF 329,3=8C8CFF");
    // Value 50 of Max 100: bar right 305 shifted left by 22.5, ties to even: 282, 294, 306.
    ExpectPixels(*Drawn(MakeModel(2, 100, 50, kRed), 610, 25),
                 "281,4=FFFFFF 282,4=DCDCFF 293,4=FFFFFF 294,4=B4B4FF 305,4=FFFFFF 306,4=8C8CFF");
}

TEST(ClassicStyles, UprightBarsFillFromTheBottomAndBlocksSnapToWholePitches) {
    ExpectPixels(*Drawn(Upright(MakeModel(1, 100, 50, kGreen)), 25, 200), "12,99=FFFFFF 12,100=00FF00 12,190=00FF00 4,150=96FF96");
    // y = 100, bar top = 100 - (-100 mod 8) = 104; white stripes at rows y - 2, y - 1 for y = 200, 192, ...
    ExpectPixels(*Drawn(Upright(MakeModel(0, 100, 50, kGreen)), 25, 200),
                 "12,103=FFFFFF 12,104=00FF00 12,189=00FF00 12,190=FFFFFF 12,191=FFFFFF 12,192=00FF00");
    // Searching: y = round(300 x 0.2) = 60, blocks of ten rows at 60, 72 and 84 drawn from x = 23 leftwards, without shift.
    ExpectPixels(*Drawn(Upright(MakeModel(2, 100, 80, kRed)), 25, 300),
                 "12,59=FFFFFF 12,60=DCDCFF 3,69=C8C8FF 12,70=FFFFFF 12,71=FFFFFF 12,72=B4B4FF 3,81=A0A0FF 12,82=FFFFFF "
                 "12,83=FFFFFF 12,84=8C8CFF 3,93=7878FF 12,94=FFFFFF");
}

TEST(XPFrame, LinesOutlineAndTheTwentyFourCornerPixels) {
    const auto canvas = Drawn(MakeModel(1, 100, 0, kGreen), 610, 25);
    ExpectPixels(*canvas, "100,0=686868 100,24=686868 0,12=686868 609,12=686868 100,1=BEBEBE 100,2=EFEFEF 100,23=EFEFEF "
                          "1,12=BEBEBE 2,12=EFEFEF 608,12=EFEFEF");
    ExpectPixels(*canvas, "0,0=FFFFFF 0,1=A6ABAC 0,2=7D7E7F 1,0=A7ABAC 1,1=777777 2,0=7D7E7F 2,2=BEBEBE 0,24=FFFFFF 1,24=A6ABAC "
                          "2,24=7D7E7F 0,22=7D7E7F 0,23=A7ABAC 1,23=777777 609,0=FFFFFF 609,1=BEBEBE 609,2=7D7E7F 608,2=BEBEBE "
                          "608,1=686868 609,24=FFFFFF 609,23=BEBEBE 609,22=7D7E7F 608,23=777777 608,24=BEBEBE 607,24=7D7E7F");
}

TEST(EmptyBar, MaxOfZeroOrBelowDrawsTheEmptyBarWithItsCaption) {
    for (const int scrolling : {0, 2, 9}) {
        const auto empty = Drawn(MakeModel(scrolling, 100, 0, kGreen, L"50%"), 300, 25);
        for (const int max : {0, -5}) {
            EXPECT_EQ(Drawn(MakeModel(scrolling, max, 50, kGreen, L"50%"), 300, 25)->Pixels(), empty->Pixels()) << scrolling << " " << max;
        }
    }
}
