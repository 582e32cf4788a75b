// Styles Flat to Glossy and the caption.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <limits>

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
using tarvo::testing::MakeModel;

namespace {


bool IsDark(OleColor c) { return tarvo::host::RedOf(c) < 100 && tarvo::host::GreenOf(c) < 100 && tarvo::host::BlueOf(c) < 100; }

template <typename Test>
int CountIn(const DibCanvas& canvas, const RECT& r, Test test) {
    int count = 0;
    for (int y = std::max(0L, r.top); y < std::min<long>(canvas.Height(), r.bottom); ++y) {
        for (int x = std::max(0L, r.left); x < std::min<long>(canvas.Width(), r.right); ++x) count += test(canvas.Pixel(x, y));
    }
    return count;
}

// Redraws a green bar of the given style and state into the canvas.
void DrawGreen(const DibCanvas& canvas, std::int32_t scrolling, std::int32_t max, std::int32_t value) {
    ProgressModel model = MakeModel(scrolling, max, value, kGreen);
    Redraw(canvas.Dc(), canvas.Client(), model);
}

}  // namespace

TEST(GlossyStyle, HalfOfTheMainWindowsBarFillsItsBandsToColumn302) {
    DibCanvas canvas(610, 25);
    ProgressModel model = MakeModel(9, 2100, 1050, kGreen);
    Redraw(canvas.Dc(), canvas.Client(), model);
    // h = 11, bar right = 303. Upper bar band rows 2..13 (rows 11..13 drawn over by the lower band).
    EXPECT_EQ(canvas.Pixel(100, 3), 0x88F888u);   // 150 - 150/11, 255 - 75/11
    EXPECT_EQ(canvas.Pixel(100, 10), 0x29C829u);  // i = 8
    EXPECT_EQ(canvas.Pixel(100, 11), BlendColor(kGreen, 0, 190));
    EXPECT_EQ(canvas.Pixel(100, 22), kGreen);
    EXPECT_EQ(canvas.Pixel(302, 22), kGreen);
    // Beyond the bar: the white band, then the white-to-silver band to x = 606.
    EXPECT_EQ(canvas.Pixel(303, 5), kWhite);
    EXPECT_EQ(canvas.Pixel(303, 12), 0xF9F9F9u);
    EXPECT_EQ(canvas.Pixel(303, 22), kSilver);
    EXPECT_EQ(canvas.Pixel(606, 22), kSilver);
    EXPECT_EQ(canvas.Pixel(607, 22), kWhite);
    // The frame over everything.
    EXPECT_EQ(canvas.Pixel(100, 2), 0xEFEFEFu);
    EXPECT_EQ(canvas.Pixel(100, 23), 0xEFEFEFu);
    EXPECT_EQ(canvas.Pixel(0, 0), kWhite);
    EXPECT_EQ(canvas.Pixel(1, 1), 0x777777u);
}

TEST(GlossyStyle, StoredValueZeroShowsOnlyBackgroundFrameAndCaption) {
    DibCanvas canvas(610, 25);
    ProgressModel model = MakeModel(9, 2100, 0, kGreen, L"0%");
    const RECT caption = Redraw(canvas.Dc(), canvas.Client(), model);
    // No tint anywhere between the corners: every pixel is a grey.
    for (int y = 0; y < 25; ++y) {
        for (int x = 3; x < 607; ++x) {
            const OleColor c = canvas.Pixel(x, y);
            ASSERT_EQ(tarvo::host::RedOf(c), tarvo::host::GreenOf(c)) << x << "," << y;
            ASSERT_EQ(tarvo::host::BlueOf(c), tarvo::host::GreenOf(c)) << x << "," << y;
        }
    }
    EXPECT_EQ(canvas.Pixel(100, 3), kWhite);
    EXPECT_EQ(canvas.Pixel(100, 22), kSilver);
    EXPECT_GT(CountIn(canvas, caption, IsDark), 0) << "the caption is drawn in black";
}

TEST(Caption, TwoToneCaptionTurnsWhiteOnceTheBarReachesItsLeftEdge) {
    // Max = W, so f x W is the Value itself.
    DibCanvas probe(610, 25);
    ProgressModel model = MakeModel(9, 610, 0, kGreen, L"50%");
    const RECT caption = Redraw(probe.Dc(), probe.Client(), model);
    ASSERT_GT(caption.right, caption.left);

    DibCanvas before(610, 25);
    model = MakeModel(9, 610, caption.left - 1, kGreen, L"50%");
    Redraw(before.Dc(), before.Client(), model);
    EXPECT_GT(CountIn(before, caption, IsDark), 0);

    DibCanvas reached(610, 25);
    model = MakeModel(9, 610, caption.left, kGreen, L"50%");
    Redraw(reached.Dc(), reached.Client(), model);
    EXPECT_EQ(CountIn(reached, caption, IsDark), 0);
    EXPECT_NE(reached.Pixels(), before.Pixels());

    DibCanvas full(610, 25);
    model = MakeModel(9, 610, 610, kGreen, L"50%");
    Redraw(full.Dc(), full.Client(), model);
    EXPECT_EQ(CountIn(full, caption, IsDark), 0);
    EXPECT_GT(CountIn(full, caption, [](OleColor c) { return c == 0xFFFFFFu; }), 0) << "white text on the green bar";
}

TEST(Caption, CentredByItsMeasuredSizeAndSearchingHasItsOwnText) {
    DibCanvas canvas(610, 25);
    ProgressModel model = MakeModel(1, 100, 0, kGreen, L"42%");
    const RECT caption = Redraw(canvas.Dc(), canvas.Client(), model);
    EXPECT_NEAR((caption.left + caption.right) / 2.0, 305.0, 1.0);
    EXPECT_NEAR((caption.top + caption.bottom) / 2.0, 12.5, 1.0);
    EXPECT_GT(CountIn(canvas, caption, IsDark), 0);

    DibCanvas searching(610, 25);
    model = MakeModel(2, 100, 0, kGreen, L"");
    const RECT searchingCaption = Redraw(searching.Dc(), searching.Client(), model);
    EXPECT_GT(searchingCaption.right - searchingCaption.left, caption.right - caption.left) << "\"Searching..\" is longer";
    EXPECT_GT(CountIn(searching, searchingCaption, IsDark), 0);

    DibCanvas none(610, 25);
    model = MakeModel(1, 100, 0, kGreen, L"");
    const RECT empty = Redraw(none.Dc(), none.Client(), model);
    EXPECT_EQ(empty.right, empty.left);
}

TEST(ExtraStyles, OrientationDoesNotChangeStylesThreeToNine) {
    const auto picture = std::make_shared<tarvo::host::StdPicture>(2, 2, std::vector<std::uint32_t>{0xFF0000, 0x00FF00, 0x0000FF, 0});
    for (int scrolling = 3; scrolling <= 9; ++scrolling) {
        DibCanvas horizontal(200, 25), vertical(200, 25);
        ProgressModel model = MakeModel(scrolling, 100, 60, kGreen, L"60%");
        model.Image(picture);
        Redraw(horizontal.Dc(), horizontal.Client(), model);
        model.Orientation(1);
        Redraw(vertical.Dc(), vertical.Client(), model);
        EXPECT_EQ(vertical.Pixels(), horizontal.Pixels()) << scrolling;
    }
}

TEST(ExtraStyles, FlatFramesAndFillsInTints) {
    DibCanvas canvas(200, 25);
    ProgressModel model = MakeModel(3, 100, 50, kGreen);
    Redraw(canvas.Dc(), canvas.Client(), model);
    EXPECT_EQ(canvas.Pixel(0, 12), LightenColor(kGreen, 100));
    EXPECT_EQ(canvas.Pixel(99, 12), LightenColor(kGreen, 180));
    EXPECT_EQ(canvas.Pixel(100, 12), kWhite);
    // Stored Value 0: the frame takes the white drawing colour.
    DibCanvas empty(200, 25);
    model = MakeModel(3, 100, 0, kGreen);
    Redraw(empty.Dc(), empty.Client(), model);
    EXPECT_EQ(empty.Pixel(0, 12), kWhite);
}

TEST(ExtraStyles, DarkDrawsOnBlackWithASilverCaption) {
    DibCanvas canvas(200, 25);
    ProgressModel model = MakeModel(6, 100, 50, kGreen);
    Redraw(canvas.Dc(), canvas.Client(), model);
    EXPECT_EQ(canvas.Pixel(150, 12), 0x000000u);
    EXPECT_EQ(canvas.Pixel(0, 12), BlendColor(kGreen, 0, 200));
    EXPECT_EQ(canvas.Pixel(2, 12), 0x000000u);  // the gradient starts in black
    EXPECT_EQ(canvas.Pixel(2 + 98, 12), LightenColor(BlendColor(kGreen, 0, 100), 10));  // n = round(0.5 * 195) = 98
}

TEST(ExtraStyles, HatchGapsAreTintedOnlyWhileTheDcIsOpaque) {
    DibCanvas canvas(200, 25);
    ProgressModel model = MakeModel(7, 100, 100, kGreen);
    model.BrushStyle(HS_HORIZONTAL);
    const auto gapColours = [&] {
        int tinted = 0, white = 0;
        for (int y = 4; y < 20; ++y) {
            const OleColor c = canvas.Pixel(50, y);
            tinted += c == LightenColor(kGreen, 140);
            white += c == kWhite;
        }
        return std::pair{tinted, white};
    };
    Redraw(canvas.Dc(), canvas.Client(), model);  // a fresh DC is opaque
    const auto first = gapColours();
    EXPECT_GT(first.first, 0);
    EXPECT_EQ(first.second, 0);
    Redraw(canvas.Dc(), canvas.Client(), model);  // the caption left it transparent
    const auto second = gapColours();
    EXPECT_EQ(second.first, 0);
    EXPECT_GT(second.second, 0);
}

TEST(ExtraStyles, PatternTilesTheImageAndWithoutOneDrawsOnlyTheEdge) {
    DibCanvas canvas(200, 25);
    ProgressModel model = MakeModel(8, 100, 50, kGreen);
    Redraw(canvas.Dc(), canvas.Client(), model);
    for (int x = 2; x < 198; ++x) ASSERT_EQ(canvas.Pixel(x, 12), kWhite) << x;

    const auto picture = std::make_shared<tarvo::host::StdPicture>(2, 1, std::vector<std::uint32_t>{0x0000FF, 0xFF0000});
    model.Image(picture);
    Redraw(canvas.Dc(), canvas.Client(), model);
    // DIB pixels 0x00RRGGBB: blue at even columns, red at odd ones; the brush origin is 0,0.
    EXPECT_EQ(canvas.Pixel(50, 12), 0xFF0000u);
    EXPECT_EQ(canvas.Pixel(51, 12), 0x0000FFu);
    EXPECT_EQ(canvas.Pixel(102, 12), kWhite);
}

TEST(ExtraStyles, EtchedFillsVerticalLinesFromTheFirstTintToTheSecond) {
    const DibCanvas canvas(200, 25);
    DrawGreen(canvas, 4, 100, 50);
    // n = round(0.5 * 196) = 98: lines x = 2 ... 100, each from row 2 to row 21 (H - 3 excluded).
    EXPECT_EQ(canvas.Pixel(2, 12), LightenColor(kGreen, 140));
    EXPECT_EQ(canvas.Pixel(2, 2), LightenColor(kGreen, 140));
    EXPECT_EQ(canvas.Pixel(100, 12), LightenColor(kGreen, 200));
    EXPECT_EQ(canvas.Pixel(100, 21), LightenColor(kGreen, 200));
    EXPECT_EQ(canvas.Pixel(100, 22), kWhite);
    EXPECT_EQ(canvas.Pixel(101, 12), kWhite);
    EXPECT_EQ(canvas.Pixel(0, 12), static_cast<OleColor>(GetSysColor(COLOR_BTNSHADOW))) << "the etched edge";
}

TEST(ExtraStyles, ShadedDrawsTheBandTheBarAndItsEndLine) {
    const DibCanvas canvas(200, 25);
    DrawGreen(canvas, 5, 100, 50);
    EXPECT_EQ(canvas.Pixel(0, 12), LightenColor(kGreen, 10)) << "the frame";
    // The background band: rows 2 ... 22, x = 2 ... 197, from C down to LightenColor(C, 100).
    EXPECT_EQ(canvas.Pixel(150, 2), kGreen);
    EXPECT_EQ(canvas.Pixel(150, 22), LightenColor(kGreen, 100));
    EXPECT_EQ(canvas.Pixel(2, 12), 0x32FF32u);  // i = 10 of 20
    EXPECT_EQ(canvas.Pixel(197, 12), 0x32FF32u);
    EXPECT_EQ(canvas.Pixel(198, 12), kWhite);
    // The bar: rows 3 ... 22, x = 3 ... 99, from LightenColor(C, 250) down to C; the end line at 100.
    EXPECT_EQ(canvas.Pixel(3, 3), LightenColor(kGreen, 250));
    EXPECT_EQ(canvas.Pixel(99, 3), LightenColor(kGreen, 250));
    EXPECT_EQ(canvas.Pixel(99, 22), kGreen);
    EXPECT_EQ(canvas.Pixel(100, 2), LightenColor(kGreen, 25));
    EXPECT_EQ(canvas.Pixel(100, 22), LightenColor(kGreen, 25));
    EXPECT_EQ(canvas.Pixel(100, 23), kWhite);
}

TEST(ExtraStyles, NegativeValueIsNotClampedOutsideTheClassicStyles) {
    // f = -0.5: the bar right is -100, so the end line falls outside the window and the frame's
    // top-left pixel keeps its own colour (an empty bar would draw the end line at x = 0).
    const DibCanvas canvas(200, 25);
    DrawGreen(canvas, 5, 100, -50);
    EXPECT_EQ(canvas.Pixel(0, 2), LightenColor(kGreen, 10));
    EXPECT_EQ(canvas.Pixel(0, 3), LightenColor(kGreen, 250)) << "the bar's lines run leftwards from x = 3";
    EXPECT_EQ(canvas.Pixel(150, 2), kGreen) << "the drawing colour is the stored one: the Value is not 0";
}

TEST(ExtraStyles, ExtremeValuesNeitherThrowNorOverflowInAnyStyle) {
    for (int scrolling = 0; scrolling <= 10; ++scrolling) {
        for (const int orientation : {0, 1}) {
            for (const std::int32_t value : {std::numeric_limits<std::int32_t>::min(), std::numeric_limits<std::int32_t>::max()}) {
                DibCanvas canvas(120, 20);
                ProgressModel model = MakeModel(scrolling, 1, 0, kGreen, L"x");
                model.Orientation(orientation);
                model.Value(value);
                EXPECT_NO_THROW(Redraw(canvas.Dc(), canvas.Client(), model)) << scrolling << " " << value;
                EXPECT_LE(model.Value(), 1);
            }
        }
    }
}

TEST(Caption, DarkDrawsSilverTextThatTurnsIntoTheLightTintOverTheBar) {
    const auto count = [](const DibCanvas& canvas, const RECT& r, OleColor colour) {
        return CountIn(canvas, r, [colour](OleColor c) { return c == colour; });
    };
    const OleColor overBar = LightenColor(kGreen, 80);
    DibCanvas empty(200, 25);
    ProgressModel model = MakeModel(6, 100, 0, kGreen, L"50%");
    const RECT caption = Redraw(empty.Dc(), empty.Client(), model);
    EXPECT_GT(count(empty, caption, kSilver), 0);
    EXPECT_EQ(count(empty, caption, overBar), 0);

    DibCanvas full(200, 25);
    model = MakeModel(6, 100, 100, kGreen, L"50%");
    Redraw(full.Dc(), full.Client(), model);
    EXPECT_EQ(count(full, caption, kSilver), 0);
    EXPECT_GT(count(full, caption, overBar), 0);

    // The bar end inside the caption: drawn silver, then wholly again in the over-bar colour.
    DibCanvas inside(200, 25);
    model = MakeModel(6, 200, caption.left + 1, kGreen, L"50%");  // Max = W, so f x W is the Value
    Redraw(inside.Dc(), inside.Client(), model);
    EXPECT_EQ(count(inside, caption, kSilver), 0);
    EXPECT_GT(count(inside, caption, overBar), 0);
}
