// Styles Flat to Glossy and the caption. Pixels as "x,y=BBGGRR" ("Sn": system colour n); the tint
// LightenColor(c, n) takes each channel v to n + (255 - n) x v \ 255, BlendColor(c, 0, n) to v x n \ 255.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <limits>

#include "ProgressTestSupport.h"
#include "controls/ControlTestSupport.h"

using namespace tarvo::controls;
using namespace tarvo::testing;
using tarvo::host::OleColor;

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

// The caption's rectangle of `model` drawn on `canvas`.
RECT CaptionOf(const DibCanvas& canvas, ProgressModel model) { return Redraw(canvas.Dc(), canvas.Client(), model); }

}  // namespace

TEST(GlossyStyle, HalfOfTheMainWindowsBarFillsItsBandsToColumn302) {
    // h = 11, bar right = 303. The upper bar band rows 2..13 (150 - 150/11 i, 255 - 75/11 i; rows 11..13
    // drawn over by the lower band from BlendColor(C, 0, 190)); beyond the bar the white band, then the
    // white-to-silver band to x = 606; the frame over everything.
    ExpectPixels(*Drawn(MakeModel(9, 2100, 1050, kGreen), 610, 25),
                 "100,3=88F888 100,10=29C829 100,11=00BE00 100,22=00FF00 302,22=00FF00 303,5=FFFFFF 303,12=F9F9F9 303,22=C0C0C0 "
                 "606,22=C0C0C0 607,22=FFFFFF 100,2=EFEFEF 100,23=EFEFEF 0,0=FFFFFF 1,1=777777");
}

TEST(GlossyStyle, StoredValueZeroShowsOnlyBackgroundFrameAndCaption) {
    const DibCanvas canvas(610, 25);
    const RECT caption = CaptionOf(canvas, MakeModel(9, 2100, 0, kGreen, L"0%"));
    for (int y = 0; y < 25; ++y) {  // no tint anywhere between the corners: every pixel is a grey
        for (int x = 3; x < 607; ++x) {
            const OleColor c = canvas.Pixel(x, y);
            ASSERT_TRUE(tarvo::host::RedOf(c) == tarvo::host::GreenOf(c) && tarvo::host::BlueOf(c) == tarvo::host::GreenOf(c)) << x << "," << y;
        }
    }
    ExpectPixels(canvas, "100,3=FFFFFF 100,22=C0C0C0");
    EXPECT_GT(CountIn(canvas, caption, IsDark), 0) << "the caption is drawn in black";
}

TEST(Caption, TwoToneCaptionTurnsWhiteOnceTheBarReachesItsLeftEdge) {
    // Max = W, so f x W is the Value itself.
    const RECT caption = CaptionOf(DibCanvas(610, 25), MakeModel(9, 610, 0, kGreen, L"50%"));
    ASSERT_GT(caption.right, caption.left);
    const auto before = Drawn(MakeModel(9, 610, caption.left - 1, kGreen, L"50%"), 610, 25);
    EXPECT_GT(CountIn(*before, caption, IsDark), 0);
    const auto reached = Drawn(MakeModel(9, 610, caption.left, kGreen, L"50%"), 610, 25);
    EXPECT_EQ(CountIn(*reached, caption, IsDark), 0);
    const auto full = Drawn(MakeModel(9, 610, 610, kGreen, L"50%"), 610, 25);
    EXPECT_EQ(CountIn(*full, caption, IsDark), 0);
    EXPECT_GT(CountIn(*full, caption, [](OleColor c) { return c == 0xFFFFFFu; }), 0) << "white text on the green bar";
}

TEST(Caption, SearchingHasItsOwnTextAndNoTextNoCaption) {
    const DibCanvas searching(610, 25), none(610, 25);
    const RECT caption = CaptionOf(DibCanvas(610, 25), MakeModel(1, 100, 0, kGreen, L"42%"));
    const RECT searchingCaption = CaptionOf(searching, MakeModel(2, 100, 0, kGreen, L""));
    EXPECT_GT(searchingCaption.right - searchingCaption.left, caption.right - caption.left) << "\"Searching..\" is longer";
    EXPECT_GT(CountIn(searching, searchingCaption, IsDark), 0);
    const RECT empty = CaptionOf(none, MakeModel(1, 100, 0, kGreen, L""));
    EXPECT_EQ(empty.right, empty.left);
}

TEST(ExtraStyles, OrientationDoesNotChangeStylesThreeToNine) {
    const auto picture = std::make_shared<tarvo::host::StdPicture>(2, 2, std::vector<std::uint32_t>{0xFF0000, 0x00FF00, 0x0000FF, 0});
    for (int scrolling = 3; scrolling <= 9; ++scrolling) {
        ProgressModel model = MakeModel(scrolling, 100, 60, kGreen, L"60%");
        model.Image(picture);
        EXPECT_EQ(Drawn(Upright(model), 200, 25)->Pixels(), Drawn(model, 200, 25)->Pixels()) << scrolling;
    }
}

TEST(ExtraStyles, FlatDarkEtchedAndShadedPixels) {
    // Flat: the frame in the tint 100, the fill in 180; at a stored Value 0 the frame takes the white drawing colour.
    ExpectPixels(*Drawn(MakeModel(3, 100, 50, kGreen), 200, 25), "0,12=64FF64 99,12=B4FFB4 100,12=FFFFFF");
    ExpectPixels(*Drawn(MakeModel(3, 100, 0, kGreen), 200, 25), "0,12=FFFFFF");
    // Dark on black, its frame BlendColor(C, 0, 200); the gradient from black, line n = round(0.5 x 195) = 98 in
    // LightenColor(BlendColor(C, 0, 100), 10).
    ExpectPixels(*Drawn(MakeModel(6, 100, 50, kGreen), 200, 25), "150,12=000000 0,12=00C800 2,12=000000 100,12=0A6A0A");
    // Etched: n = round(0.5 x 196) = 98 lines x = 2 ... 100 from the tint 140 to 200, each from row 2 to row 21
    // (H - 3 excluded); the etched edge in the button shadow.
    ExpectPixels(*Drawn(MakeModel(4, 100, 50, kGreen), 200, 25),
                 "2,12=8CFF8C 2,2=8CFF8C 100,12=C8FFC8 100,21=C8FFC8 100,22=FFFFFF 101,12=FFFFFF 0,12=S16");
    // Shaded: the frame in the tint 10; the background band rows 2 ... 22, x = 2 ... 197, from C down to the
    // tint 100 (i = 10 of 20: 0x32FF32); the bar rows 3 ... 22, x = 3 ... 99, from the tint 250 down to C; the
    // end line at 100 in the tint 25.
    ExpectPixels(*Drawn(MakeModel(5, 100, 50, kGreen), 200, 25),
                 "0,12=0AFF0A 150,2=00FF00 150,22=64FF64 2,12=32FF32 197,12=32FF32 198,12=FFFFFF 3,3=FAFFFA 99,3=FAFFFA "
                 "99,22=00FF00 100,2=19FF19 100,22=19FF19 100,23=FFFFFF");
    // A negative Value is not clamped here: f = -0.5 puts the bar right at -100, so the end line falls
    // outside and the frame's top-left pixel keeps its colour; the bar's lines run leftwards from x = 3;
    // the drawing colour is the stored one as the Value is not 0.
    ExpectPixels(*Drawn(MakeModel(5, 100, -50, kGreen), 200, 25), "0,2=0AFF0A 0,3=FAFFFA 150,2=00FF00");
}

TEST(ExtraStyles, HatchGapsAreTintedOnlyWhileTheDcIsOpaque) {
    DibCanvas canvas(200, 25);
    ProgressModel model = MakeModel(7, 100, 100, kGreen);
    model.BrushStyle(HS_HORIZONTAL);
    const auto gapColours = [&] {
        int tinted = 0, white = 0;
        for (int y = 4; y < 20; ++y) tinted += canvas.Pixel(50, y) == 0x8CFF8Cu, white += canvas.Pixel(50, y) == kWhite;
        return std::pair{tinted > 0, white > 0};
    };
    Redraw(canvas.Dc(), canvas.Client(), model);  // a fresh DC is opaque
    EXPECT_EQ(gapColours(), std::make_pair(true, false));
    Redraw(canvas.Dc(), canvas.Client(), model);  // the caption left it transparent
    EXPECT_EQ(gapColours(), std::make_pair(false, true));
}

TEST(ExtraStyles, PatternTilesTheImageAndWithoutOneDrawsOnlyTheEdge) {
    ProgressModel model = MakeModel(8, 100, 50, kGreen);
    const auto blank = Drawn(model, 200, 25);
    for (int x = 2; x < 198; ++x) ASSERT_EQ(blank->Pixel(x, 12), kWhite) << x;
    model.Image(std::make_shared<tarvo::host::StdPicture>(2, 1, std::vector<std::uint32_t>{0x0000FF, 0xFF0000}));
    // DIB pixels 0x00RRGGBB: blue at even columns, red at odd ones; the brush origin is 0,0.
    ExpectPixels(*Drawn(model, 200, 25), "50,12=FF0000 51,12=0000FF 102,12=FFFFFF");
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
    // Silver over the empty bar, the tint 80 over the bar; a bar end inside the caption draws it silver,
    // then wholly again in the over-bar colour (Max = W, so f x W is the Value).
    const RECT caption = CaptionOf(DibCanvas(200, 25), MakeModel(6, 100, 0, kGreen, L"50%"));
    const std::pair<std::int32_t, std::int32_t> cases[] = {{100, 0}, {100, 100}, {200, caption.left + 1}};
    for (const auto& [max, value] : cases) {
        const auto canvas = Drawn(MakeModel(6, max, value, kGreen, L"50%"), 200, 25);
        const bool empty = value == 0;
        EXPECT_EQ(CountIn(*canvas, caption, [](OleColor c) { return c == kSilver; }) > 0, empty) << value;
        EXPECT_EQ(CountIn(*canvas, caption, [](OleColor c) { return c == 0x50FF50u; }) > 0, !empty) << value;
    }
}
