// One-pixel boundaries of the styles and the caption, each checked on both sides of its edge with
// pixels computed from the drawing rules (rectangles exclude right and bottom, lines their end point).
#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "DibCanvas.h"
#include "ProgressTestSupport.h"
#include "controls/progress/ProgressColors.h"
#include "controls/progress/ProgressPainter.h"
#include "host/VbMath.h"

using namespace tarvo::controls;
using tarvo::host::OleColor;
using tarvo::testing::DibCanvas;
using tarvo::testing::kGreen;
using tarvo::testing::kWhite;
using tarvo::testing::MakeModel;

namespace {

constexpr OleColor kBlack = 0x000000;

TEST(Boundaries, DarkGradientRunsRoundFTimesWMinusFiveLines) {
    // W = 610 at one half: round(302.5) = 302 (to even) where W - 4 would give 303. Lines x = 2 ... 304.
    DibCanvas canvas(610, 25);
    ProgressModel model = MakeModel(6, 100, 50, kGreen);
    Redraw(canvas.Dc(), canvas.Client(), model);
    EXPECT_EQ(canvas.Pixel(304, 12), LightenColor(BlendColor(kGreen, 0, 100), 10));  // RGB(10, 106, 10)
    EXPECT_EQ(canvas.Pixel(305, 12), kBlack);
}

TEST(Boundaries, FlatFillEndsAboveTheBottomFrameLine) {
    // Bar (1, 1, 100, H - 1): rows 1 ... 23 filled, row 24 is the frame.
    DibCanvas canvas(200, 25);
    ProgressModel model = MakeModel(3, 100, 50, kGreen);
    Redraw(canvas.Dc(), canvas.Client(), model);
    EXPECT_EQ(canvas.Pixel(50, 23), LightenColor(kGreen, 180));
    EXPECT_EQ(canvas.Pixel(50, 24), LightenColor(kGreen, 100));
}

TEST(Boundaries, PatternIsHMinusFourRowsHigh) {
    // PatBlt from row 2, H - 4 = 21 rows: rows 2 ... 22; row 23 stays white inside the 1-pixel edge.
    DibCanvas canvas(200, 25);
    ProgressModel model = MakeModel(8, 100, 50, kGreen);
    model.Image(std::make_shared<tarvo::host::StdPicture>(2, 2, std::vector<std::uint32_t>(4, 0x0000FF)));
    Redraw(canvas.Dc(), canvas.Client(), model);
    EXPECT_EQ(canvas.Pixel(50, 2), 0xFF0000u);  // DIB blue 0x0000FF as a colour value
    EXPECT_EQ(canvas.Pixel(50, 22), 0xFF0000u);
    EXPECT_EQ(canvas.Pixel(50, 23), kWhite);
}

TEST(Boundaries, HatchStartsAtColumnTwoInsideTheBumpEdge) {
    DibCanvas canvas(200, 25);
    ProgressModel model = MakeModel(7, 100, 100, kGreen);
    model.BrushStyle(HS_HORIZONTAL);  // full-width lines in the hatch colour
    Redraw(canvas.Dc(), canvas.Client(), model);
    int column1 = 0, column2 = 0;
    for (int y = 0; y < 25; ++y) {
        column1 += canvas.Pixel(1, y) == kGreen;
        column2 += canvas.Pixel(2, y) == kGreen;
    }
    EXPECT_GT(column2, 0);
    EXPECT_EQ(column1, 0);
}

TEST(Boundaries, FramesSecondLineEndsAtWMinusThree) {
    // (2, H - 2) to (W - 2, H - 2) excludes its end point, which the corner pixel (W - 2, H - 2) takes.
    DibCanvas canvas(200, 25);
    ProgressModel model = MakeModel(1, 100, 0, kGreen);
    Redraw(canvas.Dc(), canvas.Client(), model);
    EXPECT_EQ(canvas.Pixel(197, 23), 0xEFEFEFu);
    EXPECT_EQ(canvas.Pixel(198, 23), 0x777777u);
}

TEST(Boundaries, VerticalFillStartsAtColumnNine) {
    // Lines x = 4 ... 8 end in C, the fill (9, bar top, W - 8, H) is C, then lines x = 17 ... 21.
    DibCanvas canvas(25, 200);
    ProgressModel model = MakeModel(1, 100, 50, kGreen);
    model.Orientation(1);
    Redraw(canvas.Dc(), canvas.Client(), model);
    EXPECT_EQ(canvas.Pixel(8, 150), kGreen);
    EXPECT_EQ(canvas.Pixel(9, 150), kGreen);
    EXPECT_EQ(canvas.Pixel(16, 150), kGreen);
    EXPECT_NE(canvas.Pixel(7, 150), kGreen) << "x = 7 is the gradient's second-to-last line";
}

TEST(Boundaries, CaptionSitsAtItsRoundedCentreExactly) {
    DibCanvas canvas(610, 25);
    ProgressModel model = MakeModel(1, 100, 0, kGreen, L"42%");
    const RECT drawn = Redraw(canvas.Dc(), canvas.Client(), model);
    // The same text measured and drawn by hand at (round(W/2 - w/2), round(H/2 - h/2)).
    DibCanvas reference(610, 25);
    const RECT whole = reference.Client();
    FillRect(reference.Dc(), &whole, static_cast<HBRUSH>(GetStockObject(WHITE_BRUSH)));
    SelectObject(reference.Dc(), model.Font()->Handle());
    SetBkMode(reference.Dc(), TRANSPARENT);
    RECT measured{};
    DrawTextW(reference.Dc(), L"42%", 3, &measured, DT_SINGLELINE | DT_CALCRECT);
    const int w = measured.right - measured.left, h = measured.bottom - measured.top;
    const int left = tarvo::host::VbRound(305.0 - w / 2.0), top = tarvo::host::VbRound(12.5 - h / 2.0);
    RECT expected{left, top, left + w, top + h};
    EXPECT_EQ(drawn.top, expected.top);
    EXPECT_EQ(drawn.left, expected.left);
    DrawTextW(reference.Dc(), L"42%", 3, &expected, DT_SINGLELINE);
    for (int y = top - 1; y <= top + h; ++y) {
        for (int x = left - 1; x <= left + w; ++x) ASSERT_EQ(canvas.Pixel(x, y), reference.Pixel(x, y)) << x << "," << y;
    }
}

}  // namespace
