// Properties and persistence of the progress bar's model.
#include <gtest/gtest.h>

#include <limits>
#include <stdexcept>
#include <tuple>

#include "controls/progress/ProgressModel.h"

using namespace tarvo::controls;
using tarvo::host::FontDescription;
using tarvo::host::OleColor;
using tarvo::host::PropertyBag;

namespace {

OleColor Highlight() { return static_cast<OleColor>(GetSysColor(COLOR_HIGHLIGHT)); }

}  // namespace

TEST(ProgressModel, ValueAddsMinAndRefusesAnOverflowingSum) {
    ProgressModel model;
    model.Min(-20);
    model.Value(50);
    EXPECT_EQ(model.Value(), 30);
    model.Min(1);
    EXPECT_THROW(model.Value(std::numeric_limits<std::int32_t>::max()), std::overflow_error);
    EXPECT_EQ(model.Value(), 30) << "a failed set leaves the Value unchanged";
}

TEST(ProgressModel, NoFontMeansANewDefaultFont) {
    ProgressModel model;
    model.Font(nullptr);
    ASSERT_NE(model.Font(), nullptr);
    EXPECT_EQ(model.Font()->Description(), FontDescription{});
}

TEST(ProgressPersistence, WritesTheKeysInOrderAndOmitsDefaults) {
    ProgressModel model;
    model.BrushStyle(2), model.Color(0x0000FFu), model.Max(2100), model.Min(3), model.Orientation(1), model.Scrolling(9);
    model.Image(std::make_shared<tarvo::host::StdPicture>(1, 1, std::vector<std::uint32_t>{0x123456}));
    model.ShowText(L"50%"), model.Value(7);
    PropertyBag full;
    model.WriteProperties(full);
    EXPECT_EQ(full.Keys(), (std::vector<std::wstring>{L"font", L"brushstyle", L"color", L"image", L"max", L"min", L"orientation",
                                                      L"scrolling", L"showtext", L"value"}));
    ProgressModel defaults;
    defaults.BrushStyle(4);  // the saved default, not the initial 0
    defaults.Color(0x8000000Du);
    PropertyBag sparse;
    defaults.WriteProperties(sparse);
    // The resolved highlight colour is not the reference it came from, so it is stored.
    EXPECT_EQ(sparse.Keys(), (std::vector<std::wstring>{L"font", L"color"}));
}

TEST(ProgressPersistence, RoundTripsThroughTextWithMinNotAddedTwice) {
    ProgressModel model;
    model.Font(tarvo::host::StdFont::Create(FontDescription{L"Arial", 8.25, FW_BOLD, true}));
    model.BrushStyle(5), model.Color(0x00FF00u), model.Max(2100), model.Min(10), model.Value(5), model.Scrolling(9);
    model.ShowText(L"\"quoted\"\nline");
    model.Image(std::make_shared<tarvo::host::StdPicture>(2, 1, std::vector<std::uint32_t>{0x123456, 0xABCDEF}));
    PropertyBag bag;
    model.WriteProperties(bag);
    ProgressModel loaded;
    loaded.ReadProperties(PropertyBag::Parse(bag.Serialize()));
    const auto values = [](const ProgressModel& m) {
        return std::tuple(m.Value(), m.Min(), m.Max(), m.Color(), m.Scrolling(), m.BrushStyle(), m.ShowText());
    };
    EXPECT_EQ(values(loaded), std::tuple(15, 10, 2100, 0x00FF00u, 9, 5, model.ShowText()));
    ASSERT_TRUE(loaded.Font() && loaded.Image());
    EXPECT_EQ(loaded.Font()->Description(), model.Font()->Description());
    EXPECT_EQ(loaded.Image()->Pixels(), model.Image()->Pixels());
    PropertyBag again;
    loaded.WriteProperties(again);
    EXPECT_EQ(again, bag);
}

TEST(ProgressPersistence, AbsentKeysGiveTheSavedDefaults) {
    ProgressModel model;
    model.Max(5), model.Scrolling(3);
    const auto font = model.Font();
    model.ReadProperties(PropertyBag{});
    EXPECT_EQ(std::tuple(model.BrushStyle(), model.Max(), model.Scrolling(), model.Color()), std::tuple(4, 100, 0, Highlight()));
    EXPECT_EQ(model.Font(), font) << "no saved font keeps the current one";
}
