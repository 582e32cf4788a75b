// The Command button's properties, side effects and persistence.
#include <gtest/gtest.h>

#include <stdexcept>
#include <string>
#include <tuple>
#include <vector>

#include "controls/ControlTestSupport.h"
#include "controls/button/ButtonColors.h"
#include "controls/button/ButtonModel.h"
#include "support/RecordingMessageBoxes.h"

using namespace tarvo::controls;
using tarvo::host::OleColor;
using tarvo::host::PropertyBag;
using tarvo::host::StdPicture;
using tarvo::host::Variant;
using tarvo::testing::SolidPicture;
using tarvo::testing::SysColor;

namespace {

// Records what the model asks of its window, in order.
class Recorder final : public ButtonModelObserver {
public:
    std::vector<std::wstring> calls;
    void PropertyChanged(std::wstring_view name) override { calls.push_back(L"notify " + std::wstring(name)); }
    void RedrawRequested() override { calls.push_back(L"redraw"); }
    void RegionRequested() override { calls.push_back(L"region"); }
    void ResizeRequested() override { calls.push_back(L"resize"); }
    void ButtonStateReset() override { calls.push_back(L"normal"); }
};

void PlaceNew(ButtonModel& model) { model.InitProperties(ButtonAmbient{L"Command7", nullptr}); }

}  // namespace

TEST(ButtonModel, ANewControlIsSystemThemeWhileAnAbsentKeyLoadsFlat) {
    ButtonModel placed;
    PlaceNew(placed);
    EXPECT_EQ(placed.ButtonStyle(), 13);
    EXPECT_EQ(placed.Caption(), L"Command7");
    EXPECT_FALSE(placed.ShowFocusRect()) << "set, then reset by the colour scheme of style 13";
    EXPECT_EQ(placed.BackColor(), 0u) << "style 13 leaves BackColor";

    ButtonModel loaded;
    loaded.ReadProperties(PropertyBag{}, ButtonAmbient{});
    EXPECT_EQ(loaded.ButtonStyle(), 1);
    EXPECT_EQ(loaded.BackColor(), SysColor(COLOR_BTNFACE));
    EXPECT_EQ(loaded.Caption(), L"Command1");
}

TEST(ButtonModel, BackColorMakesTheSchemeCustomExceptOnToolbarBoxUntilTheStyleChangesAgain) {
    ButtonModel model;
    PlaceNew(model);
    model.ButtonStyle(3);
    EXPECT_EQ(model.ColorScheme(), 2);
    EXPECT_EQ(model.BackColor(), 0xE3E3E3u) << "shift(0xD4D4D4, +0.06)";
    model.BackColor(0x123456);
    EXPECT_EQ(model.ColorScheme(), 3);
    model.ButtonStyle(2);
    EXPECT_EQ(model.ColorScheme(), 0);
    EXPECT_EQ(model.BackColor(), 0xE7EBECu) << "the custom colour is replaced";

    model.ButtonStyle(4);
    model.ColorScheme(1);
    model.BackColor(0x123456);
    EXPECT_EQ(model.ColorScheme(), 1);
    EXPECT_EQ(model.BackColor(), 0x123456u);
}

TEST(ButtonModel, ToolbarBoxTurnsPicturePushOnHoverOnAndAnotherStyleLeavesItOn) {
    ButtonModel model;
    PlaceNew(model);
    EXPECT_FALSE(model.PicturePushOnHover());
    model.ButtonStyle(4);
    EXPECT_TRUE(model.PicturePushOnHover());
    model.ButtonStyle(9);
    EXPECT_TRUE(model.PicturePushOnHover());
    EXPECT_TRUE(model.ShowFocusRect()) << "styles 0, 1 and 9 show it";
}

TEST(ButtonModel, APushButtonKeepsNoValueAndIsNotNotified) {
    ButtonModel model;
    PlaceNew(model);
    Recorder recorder;
    model.Observer(&recorder);
    model.Value(true);
    EXPECT_FALSE(model.Value());
    EXPECT_EQ(recorder.calls, (std::vector<std::wstring>{L"normal", L"redraw"}));

    recorder.calls.clear();
    model.Mode(1);
    model.Value(true);
    EXPECT_TRUE(model.Value());
    EXPECT_EQ(recorder.calls, (std::vector<std::wstring>{L"redraw", L"notify Value", L"notify Mode", L"redraw", L"notify Value"}));
    recorder.calls.clear();
    model.Mode(0);
    ASSERT_FALSE(recorder.calls.empty());
    EXPECT_EQ(recorder.calls.front(), L"normal");
}

TEST(ButtonModel, AssignmentsRunTheirEffectsThenNotifyUnderNamesThatMayDifferFromTheirKeys) {
    ButtonModel model;
    Recorder recorder;
    model.Observer(&recorder);
    model.ButtonStyle(5);
    model.TooltipBackColor(0x10);
    model.ToolTipType(1);
    model.ToolTipIcon(2);
    EXPECT_EQ(recorder.calls, (std::vector<std::wstring>{L"region", L"redraw", L"notify ButtonStyle", L"redraw", L"notify TooltipBackcolor",
                                                         L"redraw", L"notify ToolTipType", L"redraw", L"notify TooltipIcon"}));
}

TEST(ButtonModel, HotOrDownPictureWithoutANormalOneBecomesTheNormalOne) {
    ButtonModel model;
    Recorder recorder;
    model.Observer(&recorder);
    const auto hot = SolidPicture(1, 1, 1);
    model.PictureHot(hot);
    EXPECT_EQ(model.PictureNormal(), hot);
    EXPECT_EQ(model.PictureHot(), nullptr);
    EXPECT_EQ(recorder.calls, (std::vector<std::wstring>{L"notify PictureNormal"}));

    model.PictureDown(SolidPicture(1, 1, 2));
    ASSERT_NE(model.PictureDown(), nullptr);
    recorder.calls.clear();
    model.PictureNormal(nullptr);
    EXPECT_EQ(model.PictureDown(), nullptr);
    EXPECT_EQ(recorder.calls, (std::vector<std::wstring>{L"resize", L"notify PictureHot", L"notify PictureDown",
                                                         L"notify PictureNormal"}));
}

TEST(ButtonModel, OutOfRangeNumbersAreClampedFromCodeAndFromABag) {
    ButtonModel model;
    model.ButtonStyle(14);
    EXPECT_EQ(model.ButtonStyle(), 13);
    model.ButtonStyle(-3);
    EXPECT_EQ(model.ButtonStyle(), 0);
    model.ColorScheme(9);
    EXPECT_EQ(model.ColorScheme(), 3);
    model.PictureAlign(9);
    EXPECT_EQ(model.PictureAlign(), 8);
    model.CaptionEffects(-1);
    EXPECT_EQ(model.CaptionEffects(), 0);
    model.DropDownSymbol(-6);
    EXPECT_EQ(model.DropDownSymbol(), 0);

    PropertyBag bag;
    for (const wchar_t* key : {L"ButtonStyle", L"ColorScheme", L"CaptionAlign", L"PictureAlign", L"CaptionEffects", L"Mode",
                               L"DisabledPictureMode", L"TooltipType", L"TooltipIcon", L"PictureEffectOnOver", L"PictureOpacity"}) {
        bag.WriteProperty(key, Variant(1000));
    }
    model.ReadProperties(bag, ButtonAmbient{});
    EXPECT_EQ(model.ButtonStyle(), 13);
    EXPECT_EQ(model.ColorScheme(), 3);
    EXPECT_EQ(model.CaptionAlign(), 2);
    EXPECT_EQ(model.PictureAlign(), 8);
    EXPECT_EQ(model.CaptionEffects(), 5);
    EXPECT_EQ(model.Mode(), 2);
    EXPECT_EQ(model.DisabledPictureMode(), 1);
    EXPECT_EQ(model.ToolTipType(), 1);
    EXPECT_EQ(model.ToolTipIcon(), 3);
    EXPECT_EQ(model.PictureEffectOnOver(), 2);
    EXPECT_EQ(model.PictureOpacity(), 255);
}

TEST(ButtonModel, AMalformedBagLeavesTheModelAsItWas) {
    ButtonModel model;
    PlaceNew(model);
    PropertyBag bag;
    bag.WriteProperty(L"ButtonStyle", Variant(3));
    bag.WriteProperty(L"ColorScheme", Variant(L"blue"));
    EXPECT_THROW(model.ReadProperties(bag, ButtonAmbient{}), std::invalid_argument);
    EXPECT_EQ(model.ButtonStyle(), 13);
    EXPECT_EQ(model.Caption(), L"Command7");
}

TEST(ButtonModel, AccessKeys) {
    EXPECT_EQ(ButtonModel::AccessKeyOf(L"A&&B"), 0);
    EXPECT_EQ(ButtonModel::AccessKeyOf(L"&File"), L'f');
    EXPECT_EQ(ButtonModel::AccessKeyOf(L"A&&B&C"), L'c');
    EXPECT_EQ(ButtonModel::AccessKeyOf(L"A&&B&&C"), 0);
    EXPECT_EQ(ButtonModel::AccessKeyOf(L"AB&"), 0);
    EXPECT_EQ(ButtonModel::AccessKeyOf(L"&"), 0);
    EXPECT_EQ(ButtonModel::AccessKeyOf(L"A&&&"), 0) << "the key's place is past the end";
    ButtonModel model;
    model.Caption(L"&Fix");
    EXPECT_EQ(model.AccessKey(), L'f');
}

TEST(ButtonModel, ASideSmallerThan220TwipsGrowsBackTo220) {
    EXPECT_EQ(ButtonModel::MinimumSize(SIZE{5, 40}, 96).cx, 15);  // 220 twips = 14.67 pixels at 96 DPI
    EXPECT_EQ(ButtonModel::MinimumSize(SIZE{5, 40}, 96).cy, 40);
    EXPECT_EQ(ButtonModel::MinimumSize(SIZE{100, 14}, 144).cy, 22);
    EXPECT_EQ(ButtonModel::MinimumSize(SIZE{16, 0}, 96).cx, 16);
}

TEST(ButtonModel, LookUpTablesAndColourArithmetic) {
    const ButtonModel model;
    EXPECT_EQ(model.LightenTable()[100], 114);
    EXPECT_EQ(model.LightenTable()[230], 255) << "capped";
    EXPECT_EQ(model.DarkenTable()[255], 217);
    EXPECT_EQ(ShiftColor(0x743C00, 0.3), 0xC0884Cu) << "76.5, 136.5 and 192.5 round to even";
    EXPECT_EQ(ShiftColor(0xE7EBEC, -0.1), 0xCED2D2u) << "210.5 down, 209.5 up";
    EXPECT_EQ(ShiftColor(0xFDECE0, 0.1), 0xFFFFFAu) << "249.5 rounds to 250, the others are capped";
    EXPECT_EQ(ShiftColor(0x101010, -0.1), 0x000000u);
    EXPECT_EQ(AverageColors(0xFFFFFF, 0xE7EBEC), 0xF3F5F6u) << "245.5 rounds to 246";
}

TEST(ButtonModel, AboutAndOpenWebsiteGoThroughTheirSeams) {
    tarvo::testing::RecordingMessageBoxes boxes;
    const ButtonModel model;
    model.About(boxes, nullptr);
    ASSERT_EQ(boxes.Boxes().size(), 1u);
    EXPECT_EQ(boxes.Boxes()[0].title, L"About");
    EXPECT_EQ(boxes.Boxes()[0].style & MB_ICONMASK, static_cast<UINT>(MB_ICONINFORMATION));
    EXPECT_EQ(boxes.Boxes()[0].text.rfind(L"Corvel v 1.02\r\n", 0), 0u);

    struct Shell final : tarvo::host::ShellOpener {
        std::wstring opened;
        bool Open(HWND, const std::wstring& address) override {
            opened = address;
            return true;
        }
    } shell;
    EXPECT_TRUE(model.OpenWebsite(shell, nullptr, L"https://example.invalid/"));
    EXPECT_EQ(shell.opened, L"https://example.invalid/");
}

TEST(ButtonModel, APopupMenuIsKeptOnlyWhenItIsAMenu) {
    ButtonModel model;
    EXPECT_FALSE(model.SetPopupMenu(reinterpret_cast<HMENU>(0x1234), 0, 0));
    EXPECT_FALSE(model.PopupMenu().has_value());
    const HMENU menu = CreatePopupMenu();
    ASSERT_NE(menu, nullptr);
    EXPECT_TRUE(model.SetPopupMenu(menu, 5, TPM_LEFTBUTTON, 7u));
    ASSERT_TRUE(model.PopupMenu().has_value());
    model.UnsetPopupMenu();
    EXPECT_FALSE(model.PopupMenu().has_value());
    DestroyMenu(menu);
}

TEST(ButtonPersistence, EveryPropertySurvivesSavingAndLoadingAsText) {
    ButtonModel model;
    PlaceNew(model);
    model.ButtonStyle(4);
    model.ColorScheme(1);
    model.BackColor(0x010203);  // style 4 keeps its scheme
    model.ShowFocusRect(true);
    model.Enabled(false);
    model.Font(tarvo::host::StdFont::Create(tarvo::host::FontDescription{L"Arial", 12.0, FW_BOLD}));
    model.Caption(L"&Go && stop");
    model.ForeColor(0x111111);
    model.ForeColorHover(0x222222);
    model.Mode(2);
    model.Value(true);
    model.MousePointer(11);
    model.HandPointer(true);
    model.PictureNormal(std::make_shared<StdPicture>(1, 2, std::vector<std::uint32_t>{0x80FF0000, 0x01020304},
                                                     tarvo::host::PictureType::AlphaBitmap));
    model.PictureHot(SolidPicture(1, 1, 3));
    model.PictureDown(SolidPicture(1, 1, 4, tarvo::host::PictureType::Icon));
    model.PictureAlign(7);
    model.PictureEffectOnOver(0);
    model.PictureEffectOnDown(1);
    model.PicturePushOnHover(true);
    model.PictureShadow(true);
    model.PictureOpacity(10);
    model.PictureOpacityOnOver(20);
    model.DisabledPictureMode(1);
    model.CaptionEffects(4);
    model.UseMaskColor(false);
    model.MaskColor(0x00FF00);
    model.CaptionAlign(2);
    model.ToolTip(L"Fast fix");
    model.ToolTipType(1);
    model.ToolTipIcon(3);
    model.TooltipTitle(L"Title");
    model.TooltipBackColor(0x333333);
    model.RightToLeft(true);
    model.DropDownSymbol(6);
    model.DropDownSeparator(true);
    model.MouseIcon(nullptr);  // pointer back to 0

    PropertyBag bag;
    model.WriteProperties(bag, ButtonAmbient{});
    ButtonModel loaded;
    loaded.ReadProperties(PropertyBag::Parse(bag.Serialize()), ButtonAmbient{});

    // Every value set above comes back, each in its own property.
    const auto values = [](const ButtonModel& m) {
        return std::tuple(m.ButtonStyle(), m.ColorScheme(), m.BackColor(), m.ShowFocusRect(), m.Enabled(), m.Caption(), m.AccessKey(),
                          m.ForeColor(), m.ForeColorHover(), m.Mode(), m.Value(), m.MousePointer(), m.HandPointer(), m.PictureAlign(),
                          m.PictureEffectOnOver(), m.PictureEffectOnDown(), m.PicturePushOnHover(), m.PictureShadow(),
                          m.PictureOpacity(), m.PictureOpacityOnOver(), m.DisabledPictureMode(), m.CaptionEffects(), m.UseMaskColor(),
                          m.MaskColor(), m.CaptionAlign(), m.ToolTip(), m.ToolTipType(), m.ToolTipIcon(), m.TooltipTitle(),
                          m.TooltipBackColor(), m.RightToLeft(), m.DropDownSymbol(), m.DropDownSeparator());
    };
    EXPECT_EQ(values(loaded), values(model));
    EXPECT_EQ(loaded.MousePointer(), 0);
    ASSERT_TRUE(loaded.Font() && loaded.PictureNormal() && loaded.PictureHot() && loaded.PictureDown());
    EXPECT_EQ(loaded.Font()->Description(), model.Font()->Description());
    EXPECT_EQ(loaded.PictureNormal()->Type(), tarvo::host::PictureType::AlphaBitmap);
    EXPECT_EQ(loaded.PictureNormal()->Pixels(), model.PictureNormal()->Pixels());
    EXPECT_EQ(loaded.PictureDown()->Type(), tarvo::host::PictureType::Icon);

    PropertyBag again;
    loaded.WriteProperties(again, ButtonAmbient{});
    EXPECT_EQ(again.Serialize(), bag.Serialize());
}

TEST(ButtonPersistence, DefaultsAreOmittedAndTheCaptionDefaultWorksBothWays) {
    ButtonModel model;
    model.ReadProperties(PropertyBag{}, ButtonAmbient{});
    PropertyBag bag;
    model.WriteProperties(bag, ButtonAmbient{});
    EXPECT_EQ(bag.Keys(), (std::vector<std::wstring>{L"font"}));

    model.Caption(L"Command");
    model.WriteProperties(bag, ButtonAmbient{});
    ButtonModel loaded;
    loaded.ReadProperties(bag, ButtonAmbient{});
    EXPECT_EQ(loaded.Caption(), L"Command");
}
