// The window class: setters redraw through the back buffer, the fallback without one, leaks.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "GdiObjectCount.h"
#include "ProgressTestSupport.h"
#include "controls/ControlTestSupport.h"
#include "controls/progress/ProgressPainter.h"
#include "controls/progress/XP_ProgressBar.h"

using namespace tarvo::controls;
using tarvo::host::OleColor;
using tarvo::host::PropertyBag;
using tarvo::host::UniqueWindow;
using tarvo::host::Variant;
using tarvo::testing::DibCanvas;

namespace {

class ProgressWindowTest : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(XP_ProgressBar::Register(GetModuleHandleW(nullptr)));
        parent_.Reset(CreateWindowExW(0, L"STATIC", L"host", WS_OVERLAPPEDWINDOW, 0, 0, 700, 100, nullptr, nullptr,
                                      GetModuleHandleW(nullptr), nullptr));
        ASSERT_TRUE(parent_);
    }

    // What the window shows, through WM_PRINTCLIENT.
    std::vector<OleColor> Shown(const XP_ProgressBar& bar, int w, int h) {
        DibCanvas canvas(w, h);
        SendMessageW(bar.Window(), WM_PRINTCLIENT, reinterpret_cast<WPARAM>(canvas.Dc()), PRF_CLIENT);
        return canvas.Pixels();
    }

    // What the painter draws for the same state into a fresh DIB.
    static std::vector<OleColor> Expected(const ProgressModel& state, int w, int h) {
        ProgressModel copy = state;
        DibCanvas canvas(w, h);
        Redraw(canvas.Dc(), canvas.Client(), copy);
        return canvas.Pixels();
    }

    UniqueWindow parent_;
};

PropertyBag MainWindowBag() {
    PropertyBag bag;
    bag.WriteFont(L"Font", tarvo::host::StdFont::Create(tarvo::host::FontDescription{L"Arial", 8.25}).get());
    bag.WriteProperty(L"BrushStyle", Variant(0), Variant(4));
    bag.WriteProperty(L"Color", Variant(0x0000FF00));
    bag.WriteProperty(L"Max", Variant(2100), Variant(100));
    bag.WriteProperty(L"Scrolling", Variant(9), Variant(0));
    bag.WriteProperty(L"Value", Variant(1), Variant(0));
    return bag;
}

}  // namespace

TEST_F(ProgressWindowTest, CreatesAChildWithTheInitialisedStateAndABackBuffer) {
    XP_ProgressBar bar(parent_.Get(), RECT{11, 22, 621, 47}, 1234);
    EXPECT_TRUE(GetParent(bar.Window()) == parent_.Get() && GetDlgCtrlID(bar.Window()) == 1234 && bar.hwnd() == bar.Window());
    EXPECT_TRUE(bar.Max() == 100 && bar.Color() == static_cast<OleColor>(GetSysColor(COLOR_HIGHLIGHT)));
    EXPECT_TRUE(bar.Buffer().Width() == 610 && bar.Buffer().Height() == 25 && bar.hDC() == bar.Buffer().Dc());
}

TEST_F(ProgressWindowTest, SettersRedrawAndLoadingShowsTheMainWindowsBar) {
    XP_ProgressBar bar(parent_.Get(), RECT{0, 0, 610, 25}, 1);
    bar.ReadProperties(MainWindowBag());
    bar.Value(1050);
    bar.ShowText(L"50%");
    EXPECT_EQ(Shown(bar, 610, 25), Expected(bar.Model(), 610, 25));

    bar.Value(5000);
    EXPECT_EQ(bar.Value(), 2100) << "the redraw caps the Value at Max";
    bar.Max(4200);  // no redraw: the cap stays
    EXPECT_EQ(bar.Value(), 2100);
}

TEST_F(ProgressWindowTest, EachSetterRedrawsOrNotAndMarksTheControlChangedOrNot) {
    XP_ProgressBar bar(parent_.Get(), RECT{0, 0, 200, 25}, 1);
    std::vector<std::wstring> changed;
    bar.OnPropertyChanged([&](const std::wstring& name) { changed.push_back(name); });
    // Blackens the buffer, runs the setter, and tells whether a redraw painted over the black.
    const auto redraws = [&](auto setter) {
        const RECT all{0, 0, 200, 25};
        FillRect(bar.Buffer().Dc(), &all, static_cast<HBRUSH>(GetStockObject(BLACK_BRUSH)));
        setter();
        return GetPixel(bar.Buffer().Dc(), 190, 12) != 0x000000u;
    };
    const auto picture = std::make_shared<tarvo::host::StdPicture>(1, 1, std::vector<std::uint32_t>{0x123456});
    EXPECT_FALSE(redraws([&] { bar.Min(0); }));
    EXPECT_FALSE(redraws([&] { bar.Max(100); }));
    EXPECT_FALSE(redraws([&] { bar.BrushStyle(2); }));
    EXPECT_FALSE(redraws([&] { bar.Font(tarvo::host::StdFont::Create(tarvo::host::FontDescription{L"Arial", 10})); }));
    EXPECT_FALSE(redraws([&] { bar.Font(tarvo::host::FontDescription{L"Arial", 9}); }));
    EXPECT_TRUE(redraws([&] { bar.Color(0x0000FF); }));
    EXPECT_TRUE(redraws([&] { bar.Value(0); }));
    EXPECT_TRUE(redraws([&] { bar.Orientation(0); }));
    EXPECT_TRUE(redraws([&] { bar.Scrolling(1); }));
    EXPECT_TRUE(redraws([&] { bar.ShowText(L"x"); }));
    EXPECT_TRUE(redraws([&] { bar.Image(picture); }));
    EXPECT_EQ(changed, (std::vector<std::wstring>{L"Min", L"Max", L"BrushStyle", L"Orientation", L"Scrolling", L"ShowText",
                                                  L"Image"}));
}

TEST_F(ProgressWindowTest, SettersDrawToTheWindowAndAnUncoveredWindowIsRepaintedAndValidated) {
    for (const bool buffered : {true, false}) {
        XP_ProgressBar::Options options;
        if (!buffered) options.displayDc = [] { return HDC{}; };
        XP_ProgressBar bar(parent_.Get(), RECT{0, 0, 200, 25}, 1, options);
        ShowWindow(parent_.Get(), SW_SHOWNA);
        UpdateWindow(parent_.Get());
        bar.Color(0x0000FF);
        bar.Scrolling(1);
        bar.Value(50);
        const tarvo::host::WindowDc dc(bar.Window());
        EXPECT_EQ(GetPixel(dc.Get(), 50, 12), 0x0000FFu) << "the setter's picture reaches the window at once";
        const RECT all{0, 0, 200, 25};
        FillRect(dc.Get(), &all, static_cast<HBRUSH>(GetStockObject(BLACK_BRUSH)));  // what covered it
        ASSERT_EQ(GetPixel(dc.Get(), 50, 12), 0x000000u);
        InvalidateRect(bar.Window(), nullptr, FALSE);
        UpdateWindow(bar.Window());
        EXPECT_FALSE(GetUpdateRect(bar.Window(), nullptr, FALSE)) << buffered;
        EXPECT_EQ(GetPixel(dc.Get(), 50, 12), 0x0000FFu) << buffered;
        EXPECT_EQ(GetPixel(dc.Get(), 150, 12), 0xFFFFFFu) << buffered;
        EXPECT_EQ(GetPixel(dc.Get(), 1, 1), 0x777777u) << buffered;
    }
}

TEST_F(ProgressWindowTest, WithoutABackBufferDrawsStraightToItsOwnDc) {
    XP_ProgressBar::Options options;
    options.displayDc = [] { return HDC{}; };
    XP_ProgressBar bar(parent_.Get(), RECT{0, 0, 200, 25}, 1, options);
    EXPECT_EQ(bar.Buffer().Dc(), nullptr);
    const tarvo::host::WindowDc own(bar.Window());
    EXPECT_EQ(bar.hDC(), own.Get()) << "the class has its own DC";
    bar.Scrolling(9);
    bar.Value(30);
    EXPECT_EQ(Shown(bar, 200, 25), Expected(bar.Model(), 200, 25));
}

TEST_F(ProgressWindowTest, GrowingReplacesTheBufferAndShrinkingKeepsIt) {
    XP_ProgressBar bar(parent_.Get(), RECT{0, 0, 200, 25}, 1);
    SetWindowPos(bar.Window(), nullptr, 0, 0, 100, 20, SWP_NOZORDER | SWP_NOMOVE);
    EXPECT_EQ(bar.Buffer().Width(), 200);
    // The copy takes the current size, not the buffer's: the rest of the target stays as it was.
    DibCanvas target(200, 25);
    const RECT all = target.Client();
    FillRect(target.Dc(), &all, static_cast<HBRUSH>(GetStockObject(BLACK_BRUSH)));
    SendMessageW(bar.Window(), WM_PRINTCLIENT, reinterpret_cast<WPARAM>(target.Dc()), PRF_CLIENT);
    // The frame's bottom edge at the new size; outside it the target as it was.
    tarvo::testing::ExpectPixels(target, "50,10=FFFFFF 50,19=686868 100,10=000000 50,20=000000");
    const HDC buffer = bar.hDC();
    SetWindowPos(bar.Window(), nullptr, 0, 0, 300, 20, SWP_NOZORDER | SWP_NOMOVE);
    EXPECT_TRUE(bar.Buffer().Width() == 300 && bar.Buffer().Height() == 20);
    bar.hDC(buffer);  // any argument: the same sizing
    EXPECT_EQ(bar.Buffer().Width(), 300);
}

TEST_F(ProgressWindowTest, AFontChangeIsDrawnAtOnce) {
    XP_ProgressBar bar(parent_.Get(), RECT{0, 0, 200, 25}, 1);
    bar.ShowText(L"50%");
    const auto before = Shown(bar, 200, 25);
    ASSERT_NE(bar.Font(), nullptr);
    bar.Font()->Size(16);
    DibCanvas buffer(200, 25);
    BitBlt(buffer.Dc(), 0, 0, 200, 25, bar.Buffer().Dc(), 0, 0, SRCCOPY);
    EXPECT_NE(buffer.Pixels(), before);
}

TEST_F(ProgressWindowTest, RedrawsLeakNoGdiObjects) {
    XP_ProgressBar bar(parent_.Get(), RECT{0, 0, 610, 25}, 1);
    bar.ReadProperties(MainWindowBag());
    bar.Image(std::make_shared<tarvo::host::StdPicture>(1, 1, std::vector<std::uint32_t>{0x123456}));
    bar.ShowText(L"50%");
    for (int scrolling = 0; scrolling <= 10; ++scrolling) bar.Scrolling(scrolling);  // the picture makes its bitmap once
    ShowWindow(parent_.Get(), SW_SHOWNA);
    UpdateWindow(parent_.Get());
    const long before = tarvo::testing::GdiObjectCount();
    {
        const tarvo::host::UniqueBrush probe(CreateSolidBrush(0x123456));
        ASSERT_EQ(tarvo::testing::GdiObjectCount(), before + 1) << "the count sees new objects";
    }
    for (int i = 0; i < 1000; ++i) {
        bar.Orientation(i / 11 % 2);  // both orientations of every style
        bar.Scrolling(i % 11);        // every style, and one unlisted value
        bar.Value(i % 2100);
    }
    InvalidateRect(bar.Window(), nullptr, FALSE);
    UpdateWindow(bar.Window());  // and a paint
    EXPECT_EQ(tarvo::testing::GdiObjectCount(), before);
}
