// The classic styles (Blocks, Smooth, Searching and unlisted values), the frame and the empty bar.
#include <gtest/gtest.h>

#include <algorithm>

#include "DibCanvas.h"
#include "ProgressTestSupport.h"
#include "controls/progress/ProgressColors.h"
#include "controls/progress/ProgressPainter.h"

using namespace tarvo::controls;
using tarvo::host::OleColor;
using tarvo::testing::DibCanvas;
using tarvo::testing::kGreen;
using tarvo::testing::kRed;
using tarvo::testing::kSilver;
using tarvo::testing::kWhite;

namespace {

constexpr int kRow = 12;       // a row inside the solid part of the fill
constexpr int kBlockRow = 4;  // a row above the caption ("Searching..")

}  // namespace

TEST(ClassicStyles, BlocksAtHalfCutTheBarIntoBlocksEndingAt299) {
    DibCanvas canvas(610, 25);
    ProgressModel model = tarvo::testing::MakeModel(0, 100, 50, kGreen);
    Redraw(canvas.Dc(), canvas.Client(), model);
    EXPECT_EQ(canvas.Pixel(3, kRow), kWhite);
    EXPECT_EQ(canvas.Pixel(4, kRow), kGreen);
    EXPECT_EQ(canvas.Pixel(9, kRow), kGreen);
    // Separators at x = 9, 17, ..., 297: white stripes at columns x + 1 and x + 2.
    for (int x = 9; x <= 297; x += 8) {
        EXPECT_EQ(canvas.Pixel(x + 1, kRow), kWhite) << x;
        EXPECT_EQ(canvas.Pixel(x + 2, kRow), kWhite) << x;
        EXPECT_EQ(canvas.Pixel(x, kRow), kGreen) << x;
    }
    EXPECT_EQ(canvas.Pixel(300, kRow), kWhite);
    EXPECT_EQ(canvas.Pixel(310, kRow), kWhite);
}

TEST(ClassicStyles, SmoothAtHalfEndsAt305) {
    DibCanvas canvas(610, 25);
    ProgressModel model = tarvo::testing::MakeModel(1, 100, 50, kGreen);
    Redraw(canvas.Dc(), canvas.Client(), model);
    for (int x = 4; x < 305; ++x) ASSERT_EQ(canvas.Pixel(x, kRow), kGreen) << x;
    EXPECT_EQ(canvas.Pixel(305, kRow), kWhite);
    // The shaded edges: the top line of the fill is the pale tint, row 9 the colour itself.
    EXPECT_EQ(canvas.Pixel(100, 3), LightenColor(kGreen, 150));
    EXPECT_EQ(canvas.Pixel(100, 9), kGreen);
    EXPECT_EQ(canvas.Pixel(100, 25 - 4), LightenColor(kGreen, 150));
}

TEST(ClassicStyles, ABarPastTheRightEdgeStopsFourPixelsShort) {
    DibCanvas wide(611, 25);
    ProgressModel model = tarvo::testing::MakeModel(1, 100, 100, kGreen);
    Redraw(wide.Dc(), wide.Client(), model);
    // Bar right 611 is past W, so the fill ends before 607.
    EXPECT_EQ(wide.Pixel(606, kRow), kGreen);
    EXPECT_EQ(wide.Pixel(607, kRow), kWhite);
    // At W = 610 the bar right is 609, inside the window: the fill runs on under the frame.
    DibCanvas exact(610, 25);
    Redraw(exact.Dc(), exact.Client(), model);
    EXPECT_EQ(exact.Pixel(607, kRow), kGreen);
}

TEST(ClassicStyles, UnlistedScrollingValuesDrawLikeSmooth) {
    DibCanvas smooth(200, 25);
    ProgressModel reference = tarvo::testing::MakeModel(1, 100, 37, kGreen, L"37%");
    Redraw(smooth.Dc(), smooth.Client(), reference);
    for (const int scrolling : {10, -1, 1000}) {
        DibCanvas canvas(200, 25);
        ProgressModel model = tarvo::testing::MakeModel(scrolling, 100, 37, kGreen, L"37%");
        Redraw(canvas.Dc(), canvas.Client(), model);
        EXPECT_EQ(canvas.Pixels(), smooth.Pixels()) << scrolling;
    }
}

TEST(ClassicStyles, MinIsAddedToValueAndTheBarDrawsTheSum) {
    DibCanvas canvas(610, 25);
    ProgressModel model = tarvo::testing::MakeModel(1, 100, 0, kGreen);
    model.Min(10);
    model.Value(5);
    EXPECT_EQ(model.Value(), 15);
    Redraw(canvas.Dc(), canvas.Client(), model);
    // x = round(607 * 0.15 + 3) = 94; bar right = 94 - (91 mod 2) = 93.
    EXPECT_EQ(canvas.Pixel(92, kRow), kGreen);
    EXPECT_EQ(canvas.Pixel(93, kRow), kWhite);
}

TEST(ClassicStyles, ValueAboveMaxReadsBackAsMaxAfterARedraw) {
    DibCanvas canvas(100, 25);
    ProgressModel model = tarvo::testing::MakeModel(0, 100, 250, kGreen);
    EXPECT_EQ(model.Value(), 250);
    Redraw(canvas.Dc(), canvas.Client(), model);
    EXPECT_EQ(model.Value(), 100);
}

TEST(ClassicStyles, NegativeValueDrawsAnEmptyBarInTheStoredColour) {
    for (const int scrolling : {0, 1}) {
        DibCanvas canvas(200, 25);
        ProgressModel model = tarvo::testing::MakeModel(scrolling, 100, -30, kGreen);
        Redraw(canvas.Dc(), canvas.Client(), model);
        for (int x = 5; x < 190; ++x) ASSERT_EQ(canvas.Pixel(x, kRow), kWhite) << x;
        // Bar right 3: each shading line runs from x = 4 to 3 and leaves one pixel, in the tints of the
        // stored colour because the Value is not 0.
        EXPECT_EQ(canvas.Pixel(4, 3), LightenColor(kGreen, 150)) << scrolling;
        EXPECT_EQ(canvas.Pixel(4, 9), kGreen) << scrolling;
        EXPECT_EQ(canvas.Pixel(5, 3), kWhite) << scrolling;
    }
    // At Value 0 the same pixels take the white drawing colour.
    DibCanvas zero(200, 25);
    ProgressModel model = tarvo::testing::MakeModel(1, 100, 0, kGreen);
    Redraw(zero.Dc(), zero.Client(), model);
    EXPECT_EQ(zero.Pixel(4, 3), kWhite);
    EXPECT_EQ(zero.Pixel(4, 9), kWhite);
}

TEST(ClassicStyles, SearchingDrawsThreeBlocksShiftedBy45PixelsScaledByValue) {
    // Value 100 of Max 200: bar right 305 and no shift, blocks at 305, 317, 329.
    DibCanvas atHundred(610, 25);
    ProgressModel model = tarvo::testing::MakeModel(2, 200, 100, kRed);
    Redraw(atHundred.Dc(), atHundred.Client(), model);
    for (const int i : {0, 1, 2}) {
        const int left = 305 + 12 * i;
        EXPECT_EQ(atHundred.Pixel(left - 1, kBlockRow), kWhite) << i;
        EXPECT_EQ(atHundred.Pixel(left, kBlockRow), LightenColor(kRed, 220 - 40 * i)) << i;
        EXPECT_EQ(atHundred.Pixel(left + 9, kBlockRow), LightenColor(kRed, 200 - 40 * i)) << i;
        EXPECT_EQ(atHundred.Pixel(left, 2), 0xEFEFEFu) << "the frame is drawn over the blocks";
        EXPECT_EQ(atHundred.Pixel(left, 3), LightenColor(kRed, 220 - 40 * i)) << i;
    }
    // Value 50 of Max 100: bar right 305 shifted left by 22.5, ties to even: 282, 294, 306.
    DibCanvas atFifty(610, 25);
    model = tarvo::testing::MakeModel(2, 100, 50, kRed);
    Redraw(atFifty.Dc(), atFifty.Client(), model);
    const int lefts[] = {282, 294, 306};
    for (int i = 0; i < 3; ++i) {
        EXPECT_EQ(atFifty.Pixel(lefts[i] - 1, kBlockRow), kWhite) << i;
        EXPECT_EQ(atFifty.Pixel(lefts[i], kBlockRow), LightenColor(kRed, 220 - 40 * i)) << i;
    }
}

TEST(ClassicStyles, VerticalSmoothFillsFromTheBottom) {
    DibCanvas canvas(25, 200);
    ProgressModel model = tarvo::testing::MakeModel(1, 100, 50, kGreen);
    model.Orientation(1);
    Redraw(canvas.Dc(), canvas.Client(), model);
    EXPECT_EQ(canvas.Pixel(12, 99), kWhite);
    EXPECT_EQ(canvas.Pixel(12, 100), kGreen);
    EXPECT_EQ(canvas.Pixel(12, 190), kGreen);
    EXPECT_EQ(canvas.Pixel(4, 150), LightenColor(kGreen, 150));
}

TEST(ClassicStyles, VerticalBlocksSnapToWholePitchesAboveTheBottom) {
    DibCanvas canvas(25, 200);
    ProgressModel model = tarvo::testing::MakeModel(0, 100, 50, kGreen);
    model.Orientation(1);
    Redraw(canvas.Dc(), canvas.Client(), model);
    // y = 100, bar top = 100 - (-100 mod 8) = 104; white stripes at rows y - 2, y - 1 for y = 200, 192, ...
    EXPECT_EQ(canvas.Pixel(12, 103), kWhite);
    EXPECT_EQ(canvas.Pixel(12, 104), kGreen);
    EXPECT_EQ(canvas.Pixel(12, 189), kGreen);
    EXPECT_EQ(canvas.Pixel(12, 190), kWhite);
    EXPECT_EQ(canvas.Pixel(12, 191), kWhite);
    EXPECT_EQ(canvas.Pixel(12, 192), kGreen);
}

TEST(ClassicStyles, VerticalSearchingStacksItsBlocksFromTheBarTopWithoutShift) {
    DibCanvas canvas(25, 300);
    ProgressModel model = tarvo::testing::MakeModel(2, 100, 80, kRed);
    model.Orientation(1);
    Redraw(canvas.Dc(), canvas.Client(), model);
    // y = round(300 * 0.2) = 60: blocks of ten rows at 60, 72 and 84, drawn from x = 23 leftwards.
    for (const int i : {0, 1, 2}) {
        const int top = 60 + 12 * i;
        EXPECT_EQ(canvas.Pixel(12, top - 1), kWhite) << i;
        EXPECT_EQ(canvas.Pixel(12, top), LightenColor(kRed, 220 - 40 * i)) << i;
        EXPECT_EQ(canvas.Pixel(3, top + 9), LightenColor(kRed, 200 - 40 * i)) << i;
        EXPECT_EQ(canvas.Pixel(12, top + 10), kWhite) << i;
    }
}

TEST(XPFrame, LinesOutlineAndTheTwentyFourCornerPixels) {
    DibCanvas canvas(610, 25);
    ProgressModel model = tarvo::testing::MakeModel(1, 100, 0, kGreen);
    Redraw(canvas.Dc(), canvas.Client(), model);
    const int w = 610, h = 25;
    EXPECT_EQ(canvas.Pixel(100, 0), 0x686868u);
    EXPECT_EQ(canvas.Pixel(100, h - 1), 0x686868u);
    EXPECT_EQ(canvas.Pixel(0, 12), 0x686868u);
    EXPECT_EQ(canvas.Pixel(w - 1, 12), 0x686868u);
    EXPECT_EQ(canvas.Pixel(100, 1), 0xBEBEBEu);
    EXPECT_EQ(canvas.Pixel(100, 2), 0xEFEFEFu);
    EXPECT_EQ(canvas.Pixel(100, h - 2), 0xEFEFEFu);
    EXPECT_EQ(canvas.Pixel(1, 12), 0xBEBEBEu);
    EXPECT_EQ(canvas.Pixel(2, 12), 0xEFEFEFu);
    EXPECT_EQ(canvas.Pixel(w - 2, 12), 0xEFEFEFu);
    struct Expected {
        int x, y;
        OleColor colour;
    };
    const Expected corners[] = {
        {0, 0, 0xFFFFFF},         {0, 1, 0xA6ABAC},         {0, 2, 0x7D7E7F},         {1, 0, 0xA7ABAC},
        {1, 1, 0x777777},         {2, 0, 0x7D7E7F},         {2, 2, 0xBEBEBE},         {0, h - 1, 0xFFFFFF},
        {1, h - 1, 0xA6ABAC},     {2, h - 1, 0x7D7E7F},     {0, h - 3, 0x7D7E7F},     {0, h - 2, 0xA7ABAC},
        {1, h - 2, 0x777777},     {w - 1, 0, 0xFFFFFF},     {w - 1, 1, 0xBEBEBE},     {w - 1, 2, 0x7D7E7F},
        {w - 2, 2, 0xBEBEBE},     {w - 2, 1, 0x686868},     {w - 1, h - 1, 0xFFFFFF}, {w - 1, h - 2, 0xBEBEBE},
        {w - 1, h - 3, 0x7D7E7F}, {w - 2, h - 2, 0x777777}, {w - 2, h - 1, 0xBEBEBE}, {w - 3, h - 1, 0x7D7E7F},
    };
    for (const Expected& e : corners) EXPECT_EQ(canvas.Pixel(e.x, e.y), e.colour) << e.x << "," << e.y;
}

TEST(EmptyBar, MaxOfZeroOrBelowDrawsTheEmptyBarWithItsCaption) {
    for (const int scrolling : {0, 2, 9}) {
        DibCanvas empty(300, 25);
        ProgressModel reference = tarvo::testing::MakeModel(scrolling, 100, 0, kGreen, L"50%");
        Redraw(empty.Dc(), empty.Client(), reference);
        for (const int max : {0, -5}) {
            DibCanvas canvas(300, 25);
            ProgressModel model = tarvo::testing::MakeModel(scrolling, max, 50, kGreen, L"50%");
            EXPECT_NO_THROW(Redraw(canvas.Dc(), canvas.Client(), model));
            EXPECT_EQ(canvas.Pixels(), empty.Pixels()) << scrolling << " " << max;
        }
    }
}
