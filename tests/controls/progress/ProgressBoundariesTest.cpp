// One-pixel boundaries of the styles and the caption, each checked on both sides of its edge with
// pixels computed from the drawing rules (rectangles exclude right and bottom, lines their end point).
#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "ProgressTestSupport.h"
#include "controls/ControlTestSupport.h"
#include "host/VbMath.h"

using namespace tarvo::controls;
using namespace tarvo::testing;

namespace {

TEST(Boundaries, EachStylesLastLineAndRow) {
    // Dark: round(0.5 x 605) = 302 lines (to even, where W - 4 would give 303) x = 2 ... 304 ending in
    // LightenColor(BlendColor(C, 0, 100), 10) = (10, 106, 10).
    ExpectPixels(*Drawn(MakeModel(6, 100, 50, kGreen), 610, 25), "304,12=0A6A0A 305,12=000000");
    // Flat: the bar (1, 1, 100, H - 1) fills rows 1 ... 23 in the tint 180; row 24 is the frame in 100.
    ExpectPixels(*Drawn(MakeModel(3, 100, 50, kGreen), 200, 25), "50,23=B4FFB4 50,24=64FF64");
    // Pattern: PatBlt from row 2, H - 4 = 21 rows; row 23 stays white inside the 1-pixel edge.
    ProgressModel pattern = MakeModel(8, 100, 50, kGreen);
    pattern.Image(std::make_shared<tarvo::host::StdPicture>(2, 2, std::vector<std::uint32_t>(4, 0x0000FF)));  // DIB blue
    ExpectPixels(*Drawn(pattern, 200, 25), "50,2=FF0000 50,22=FF0000 50,23=FFFFFF");
    // The frame's second line (2, H - 2) to (W - 2, H - 2) leaves its end point to the corner pixel.
    ExpectPixels(*Drawn(MakeModel(1, 100, 0, kGreen), 200, 25), "197,23=EFEFEF 198,23=777777");
    // Upright: lines x = 4 ... 8 end in C, the fill (9, bar top, W - 8, H) is C; x = 7 is the gradient's
    // second-to-last line.
    const auto upright = Drawn(Upright(MakeModel(1, 100, 50, kGreen)), 25, 200);
    ExpectPixels(*upright, "8,150=00FF00 9,150=00FF00 16,150=00FF00");
    EXPECT_NE(upright->Pixel(7, 150), kGreen);
}

TEST(Boundaries, HatchStartsAtColumnTwoInsideTheBumpEdge) {
    ProgressModel model = MakeModel(7, 100, 100, kGreen);
    model.BrushStyle(HS_HORIZONTAL);  // full-width lines in the hatch colour
    const auto canvas = Drawn(model, 200, 25);
    int column1 = 0, column2 = 0;
    for (int y = 0; y < 25; ++y) column1 += canvas->Pixel(1, y) == kGreen, column2 += canvas->Pixel(2, y) == kGreen;
    EXPECT_TRUE(column2 > 0 && column1 == 0);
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
    EXPECT_TRUE(drawn.top == expected.top && drawn.left == expected.left);
    DrawTextW(reference.Dc(), L"42%", 3, &expected, DT_SINGLELINE);
    for (int y = top - 1; y <= top + h; ++y) {
        for (int x = left - 1; x <= left + w; ++x) ASSERT_EQ(canvas.Pixel(x, y), reference.Pixel(x, y)) << x << "," << y;
    }
}

}  // namespace
