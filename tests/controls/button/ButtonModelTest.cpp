// The Command button's properties: what each assignment asks of the window, the colour schemes, the
// rules of Value, Mode and the pictures, clamping, access keys, and persistence.
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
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

// What the model asked of its window, sorted: notifications by name, the other requests in lower case.
class Requests final : public ButtonModelObserver {
public:
    // Sorting before joining makes the string independent of the order the model raised its calls.
    // Byte order puts the capitalised property names before the lower-case requests, which is why
    // the expected strings read like "Caption caption redraw". Clearing makes each Take report
    // only what happened since the previous one; with nothing recorded it returns an empty string.
    std::string Take() {
        std::sort(seen_.begin(), seen_.end());
        std::string text;
        for (const std::string& s : seen_) text += (text.empty() ? "" : " ") + s;
        seen_.clear();
        return text;
    }

private:
    // The wide name is narrowed one code unit at a time, which keeps the ASCII property names the
    // tests compare against.
    void PropertyChanged(std::wstring_view name) override { seen_.push_back(std::string(name.begin(), name.end())); }
    void RedrawRequested() override { seen_.push_back("redraw"); }
    void CaptionChanged() override { seen_.push_back("caption"); }
    void RegionRequested() override { seen_.push_back("region"); }
    void ResizeRequested() override { seen_.push_back("resize"); }
    void ButtonStateReset() override { seen_.push_back("normal"); }
    // The new enabled value is ignored; only the fact of the call is recorded.
    void EnabledChanged(bool) override { seen_.push_back("enabled"); }
    void HandCursorRequested() override { seen_.push_back("hand"); }
    void PopupMenuRemoved() override { seen_.push_back("menu"); }
    std::vector<std::string> seen_;
};

// Places the model as a new control with the ambient name Command7; the tests below rely on this
// giving style 13 and that caption.
void PlaceNew(ButtonModel& model) { model.InitProperties(ButtonAmbient{L"Command7", nullptr}); }

// The order of the bag's keys is not relied on, so they are sorted before comparison; they come
// back in lower case.
std::vector<std::wstring> SortedKeys(const PropertyBag& bag) {
    std::vector<std::wstring> keys = bag.Keys();
    std::sort(keys.begin(), keys.end());
    return keys;
}

// Every property assigned a value it does not have by default, with what the assignment asks of the
// window, in an order where each one shows: a change of the font object itself redraws; PictureAlign
// redraws only with a picture; the first picture is the normal one; a push button stores no Value.
using Assign = std::function<void(ButtonModel&)>;
// One shared 1 x 1 picture; the lambdas capture nothing, so they can reach it only as a
// namespace-scope constant.
const auto kPicture = SolidPicture(1, 1, 1);
// Pastes the call after "m." inside a captureless lambda, so a row may chain calls as in
// Font()->Size(20), and pairs it with the text Take() should return.
#define ASSIGN(call, requests) {[](ButtonModel& m) { m.call; }, requests}
// The rows run in sequence on one model, so each expectation depends on the rows before it. For
// example, PictureNormal(nullptr) reports all three picture names and a resize because PictureHot
// has just filled the normal slot.
const std::pair<Assign, const char*> kAssignments[] = {
    ASSIGN(BackColor(1), "BackColor redraw"), ASSIGN(ButtonStyle(5), "ButtonStyle redraw region"),
    ASSIGN(Caption(L"Go"), "Caption caption redraw"), ASSIGN(CaptionAlign(2), "CaptionAlign redraw"),
    ASSIGN(CaptionEffects(2), "CaptionEffects redraw"), ASSIGN(ColorScheme(1), "ColorScheme redraw"),
    ASSIGN(DisabledPictureMode(1), "DisabledPictureMode redraw"), ASSIGN(DropDownSeparator(true), "DropDownSeparator redraw"),
    ASSIGN(DropDownSymbol(6), "DropDownSymbol redraw"), ASSIGN(Enabled(false), "Enabled enabled redraw"),
    ASSIGN(Font(nullptr), "Font redraw"), ASSIGN(Font()->Size(20), "Font redraw"), ASSIGN(ForeColor(1), "ForeColor redraw"),
    ASSIGN(ForeColorHover(1), "ForeColorHover redraw"), ASSIGN(HandPointer(true), "HandPointer hand redraw"),
    ASSIGN(HandPointer(false), "HandPointer redraw"), ASSIGN(MaskColor(1), "MaskColor redraw"),
    ASSIGN(Mode(1), "Mode Value redraw"), ASSIGN(Mode(0), "Mode Value normal redraw"), ASSIGN(MouseIcon(kPicture), "MouseIcon"),
    ASSIGN(MousePointer(11), "MousePointer"), ASSIGN(PictureAlign(3), "PictureAlign"),
    ASSIGN(UseMaskColor(false), "UseMaskColor"), ASSIGN(PictureHot(kPicture), "PictureNormal"),
    ASSIGN(PictureNormal(nullptr), "PictureDown PictureHot PictureNormal resize"), ASSIGN(PictureDown(kPicture), "PictureNormal"),
    ASSIGN(PictureNormal(kPicture), "PictureNormal redraw"), ASSIGN(PictureEffectOnDown(1), "PictureEffectOnDown redraw"),
    ASSIGN(PictureEffectOnOver(2), "PictureEffectOnOver redraw"), ASSIGN(PictureOpacity(9), "PictureOpacity redraw"),
    ASSIGN(PictureOpacityOnOver(9), "PictureOpacityOnOver redraw"), ASSIGN(PicturePushOnHover(true), "PicturePushOnHover redraw"),
    ASSIGN(PictureShadow(true), "PictureShadow redraw"), ASSIGN(RightToLeft(true), "RightToLeft redraw"),
    ASSIGN(ShowFocusRect(true), "ShowFocusRect"), ASSIGN(ToolTip(L"t"), "ToolTip redraw"),
    ASSIGN(TooltipBackColor(1), "TooltipBackcolor redraw"), ASSIGN(ToolTipIcon(2), "TooltipIcon redraw"),
    ASSIGN(TooltipTitle(L"t"), "TooltipTitle redraw"), ASSIGN(ToolTipType(1), "ToolTipType redraw"),
    ASSIGN(Value(true), "normal redraw"), ASSIGN(UnsetPopupMenu(), "menu"),
};
#undef ASSIGN

}  // namespace

TEST(ButtonModel, EachAssignmentAsksTheWindowForWhatItChanges) {
    ButtonModel model;
    Requests requests;
    model.Observer(&requests);
    // Taking the requests after every row drains the recorder, so one row's requests cannot appear
    // in the next row's string.
    for (const auto& [assign, expected] : kAssignments) {
        assign(model);
        EXPECT_EQ(requests.Take(), expected);
    }
    // Once a normal picture exists, setters that only notified in the table also redraw; the Take
    // after this discards the requests of setting it.
    model.PictureNormal(kPicture);
    requests.Take();
    // The comma operator runs the four calls left to right, and their requests are collected
    // together: four notifications and four redraws.
    model.PictureAlign(1), model.UseMaskColor(true), model.PictureHot(kPicture), model.PictureDown(kPicture);
    EXPECT_EQ(requests.Take(), "PictureAlign PictureDown PictureHot UseMaskColor redraw redraw redraw redraw");
}

TEST(ButtonModel, ValueIsKeptByToggleAndOptionButtonsFalseResetsTheStateAndModeZeroKeepsIt) {
    ButtonModel model;
    Requests requests;
    model.Observer(&requests), model.Value(true);
    // A push button refuses True, so Value stays False.
    EXPECT_FALSE(model.Value()) << "a push button keeps False";
    for (const std::int32_t mode : {1, 2}) {
        model.Mode(mode);
        // Drops the requests of the Mode change so only the Value assignments are compared.
        requests.Take();
        // In both toggle (1) and option (2) mode, False reports Value, resets the button state and
        // redraws, while True only reports and redraws.
        model.Value(false);
        EXPECT_EQ(requests.Take(), "Value normal redraw");
        model.Value(true);
        EXPECT_EQ(requests.Take(), "Value redraw");
    }
    // A push button ignores its Value (never drawn or reported checked) but does not lose it: the
    // running control and a reloaded one agree.
    model.Mode(0);
    // After switching back to Mode 0, Value still returns the stored True, yet Checked is false,
    // so only drawing and reporting ignore it.
    EXPECT_TRUE(model.Value() && !model.Checked());
    PropertyBag bag;
    // Round trip through a bag with a default ambient: Value True is written and read back
    // together with Mode 0.
    model.WriteProperties(bag, ButtonAmbient{});
    ButtonModel loaded;
    loaded.ReadProperties(bag, ButtonAmbient{});
    EXPECT_TRUE(loaded.Value() && loaded.Mode() == 0);
}

TEST(ButtonModel, ColorSchemesSetBackColorAndBackColorMakesTheSchemeCustom) {
    ButtonModel model;
    PlaceNew(model);
    EXPECT_EQ(model.BackColor(), 0u) << "style 13 leaves BackColor";
    model.ButtonStyle(3);
    // ButtonStyle(3) picks scheme 2 and its colour. 0xD4 is 212, and 212 plus 0.06 x 255 = 15.3
    // gives 227.3, which rounds to 227 = 0xE3 in every channel.
    EXPECT_TRUE(model.ColorScheme() == 2 && model.BackColor() == 0xE3E3E3u) << "shift(0xD4D4D4, +0.06)";
    model.ButtonStyle(5), model.ColorScheme(2);
    // Same arithmetic with 0.15 x 255 = 38.25: 0xBA (186) becomes 224 = 0xE0, 0x9E (158) becomes
    // 196 = 0xC4, and 0xA0 (160) becomes 198 = 0xC6.
    EXPECT_EQ(model.BackColor(), 0xE0C4C6u) << "shift(0xBA9EA0, +0.15)";
    model.BackColor(0x123456);
    // Assigning a BackColor switches the scheme to 3, the custom one.
    EXPECT_EQ(model.ColorScheme(), 3);
    model.ButtonStyle(2);
    // Changing to style 2 drops scheme 3 for scheme 0 and that scheme's colour.
    EXPECT_TRUE(model.ColorScheme() == 0 && model.BackColor() == 0xE7EBECu) << "the custom colour is replaced";
    model.ButtonStyle(4), model.ColorScheme(1), model.BackColor(0x123456);
    EXPECT_EQ(model.ColorScheme(), 1) << "ToolbarBox keeps its scheme";

    // Scheme 3 keeps a custom colour on the styles with colour variants; the others take the button
    // face for every scheme, so assigning their style (11 and 12 keep scheme 3) or scheme replaces it.
    const OleColor face = SysColor(COLOR_BTNFACE);
    // Styles 5, 13 and 2 keep the custom 0x123456. Styles 11, 12 and 0 fall back to the system
    // button face whether the style or scheme 3 is assigned again.
    const std::tuple<std::int32_t, bool, OleColor> custom[] = {  // style, assigned again (else ColorScheme(3)), BackColor
        {5, true, 0x123456}, {13, true, 0x123456}, {11, true, face}, {12, true, face}, {2, false, 0x123456}, {0, false, face}};
    for (const auto& [style, again, back] : custom) {
        // The comma operator sets the style first and then the custom colour, which leaves the
        // scheme at 3 before the second step.
        model.ButtonStyle(style), model.BackColor(0x123456);
        // The flag chooses between reassigning the same style and assigning scheme 3 explicitly.
        again ? model.ButtonStyle(style) : model.ColorScheme(3);
        EXPECT_EQ(model.BackColor(), back) << "style " << style;
    }
    model.ButtonStyle(4);
    EXPECT_TRUE(model.PicturePushOnHover()) << "ToolbarBox turns it on";
    model.ButtonStyle(9);
    EXPECT_TRUE(model.PicturePushOnHover()) << "and another style leaves it on";
    EXPECT_TRUE(model.ShowFocusRect()) << "styles 0, 1 and 9 show it";
}

TEST(ButtonModel, NumbersOutOfRangeAreClampedFromCodeAndFromABag) {
    // Code and bags clamp by one table of ranges: ButtonStyle and Mode (its own setter) stand for code.
    const auto numbers = [](const ButtonModel& m) {
        // The getter order here must match the highest and lowest vectors and the bag key list,
        // because the vectors are compared position by position.
        return std::vector<int>{m.ButtonStyle(), m.CaptionAlign(), m.CaptionEffects(), m.DisabledPictureMode(), m.Mode(),
                                m.PictureAlign(), m.PictureEffectOnDown(), m.PictureEffectOnOver(), m.ToolTipIcon(),
                                m.ToolTipType(), m.ColorScheme(), m.DropDownSymbol(), m.PictureOpacity(),
                                m.PictureOpacityOnOver(), m.MousePointer()};
    };
    // Expected limits in the same order. DropDownSymbol's high entry equals the input itself, so
    // 100000 passes through unchanged, and MousePointer is bounded by the signed 16-bit range.
    const std::vector<int> highest{13, 2, 5, 1, 2, 8, 2, 2, 3, 1, 3, 100000, 255, 255, 32767};
    const std::vector<int> lowest{0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, -32768};
    // One fresh model per sign: the setters clamp first, then a bag holding the same out-of-range
    // value under every key must clamp on load.
    for (const int n : {100000, -100000}) {
        ButtonModel model;
        model.ButtonStyle(n), model.Mode(n);
        EXPECT_TRUE(model.ButtonStyle() == (n > 0 ? 13 : 0) && model.Mode() == (n > 0 ? 2 : 0)) << n;

        PropertyBag bag;
        for (const wchar_t* key : {L"ButtonStyle", L"CaptionAlign", L"CaptionEffects", L"DisabledPictureMode", L"Mode",
                                   L"PictureAlign", L"PictureEffectOnDown", L"PictureEffectOnOver", L"TooltipIcon",
                                   L"TooltipType", L"ColorScheme", L"DropDownSymbol", L"PictureOpacity",
                                   L"PictureOpacityOnOver", L"MousePointer"}) {
            // Every key receives the same integer, so each property's clamp is tested against one
            // value.
            bag.WriteProperty(key, Variant(n));
        }
        model.ReadProperties(bag, ButtonAmbient{});
        EXPECT_EQ(numbers(model), n > 0 ? highest : lowest);
    }
    PropertyBag bag;
    bag.WriteProperty(L"PictureAlign", Variant(2.5));  // rounded half to even
    bag.WriteProperty(L"CaptionAlign", Variant(), Variant(1));  // empty: 0
    ButtonModel model;
    model.ReadProperties(bag, ButtonAmbient{});
    EXPECT_EQ(model.PictureAlign(), 2);
    EXPECT_EQ(model.CaptionAlign(), 0);
}

TEST(ButtonModel, AMalformedBagLeavesTheModelAsItWas) {
    ButtonModel model;
    PlaceNew(model);
    PropertyBag bag;
    bag.WriteProperty(L"ButtonStyle", Variant(3));
    // ColorScheme holds text that is not a number, so loading must fail.
    bag.WriteProperty(L"ColorScheme", Variant(L"blue"));
    // The failure surfaces as std::invalid_argument rather than as a partly loaded model.
    EXPECT_THROW(model.ReadProperties(bag, ButtonAmbient{}), std::invalid_argument);
    // The model keeps the style and caption PlaceNew gave it; even the valid ButtonStyle 3 from
    // the same bag was not applied.
    EXPECT_TRUE(model.ButtonStyle() == 13 && model.Caption() == L"Command7");
}

TEST(ButtonModel, AccessKeys) {
    // The last two end at an ampersand with more text behind them in memory: nothing past the end is read.
    const std::pair<std::wstring_view, wchar_t> captions[] = {
        {L"A&&B", 0}, {L"&File", L'f'}, {L"A&&B&C", L'c'}, {L"A&&B&&C", 0}, {L"AB&", 0}, {L"&", 0}, {L"A&&&C&", L'c'},
        {L"&F", L'f'}, {L"A", 0},       {L"", 0},          {std::wstring_view(L"AB&C", 3), 0}, {std::wstring_view(L"&C", 1), 0}};
    // The key is the character after a single ampersand, in lower case. A doubled ampersand is a
    // literal one and is skipped. A trailing ampersand adds no key, so "A&&&C&" still gives 'c'.
    // Building the message string uses the view's length, not a terminator.
    for (const auto& [caption, key] : captions) EXPECT_EQ(ButtonModel::AccessKeyOf(caption), key) << std::wstring(caption);
}

TEST(ButtonModel, ASideSmallerThan220TwipsGrowsBackTo220) {
    // Only the side below the minimum changes: the width of 5 becomes 15, while the height of 40
    // is already enough and stays.
    const SIZE grown = ButtonModel::MinimumSize(SIZE{5, 40}, 96);
    EXPECT_TRUE(grown.cx == 15 && grown.cy == 40) << "220 twips are 14.67 pixels at 96 DPI";
    // At 144 DPI the minimum is exactly 220 / 1440 x 144 = 22 pixels, so a height of 14 becomes
    // 22.
    EXPECT_EQ(ButtonModel::MinimumSize(SIZE{100, 14}, 144).cy, 22);
}

TEST(ButtonModel, ColourArithmeticRoundsHalfToEven) {
    // ShiftColor adds delta x 255 to each channel. 0x74, 0x3C and 0x00 (116, 60, 0) plus 76.5 give
    // 192.5, 136.5 and 76.5, which are stored as 192, 136 and 76.
    EXPECT_EQ(ShiftColor(0x743C00, 0.3), 0xC0884Cu) << "76.5, 136.5 and 192.5 round to even";
    // 231, 235 and 236 minus 25.5 give 205.5, 209.5 and 210.5, which round to 206, 210 and 210.
    EXPECT_EQ(ShiftColor(0xE7EBEC, -0.1), 0xCED2D2u) << "210.5 down, 209.5 up";
    // Channels are capped at 255: 0xFD and 0xEC plus 25.5 exceed it, and only 0xE0 (224) lands on
    // 249.5.
    EXPECT_EQ(ShiftColor(0xFDECE0, 0.1), 0xFFFFFAu) << "249.5 rounds to 250, the others are capped";
    // Channels stop at 0 as well: 16 minus 25.5 is negative in every channel.
    EXPECT_EQ(ShiftColor(0x101010, -0.1), 0x000000u);
    // AverageColors halves each channel sum: 486 / 2 = 243 and 490 / 2 = 245 are exact, while (255
    // + 236) / 2 = 245.5 is the one that needs rounding.
    EXPECT_EQ(AverageColors(0xFFFFFF, 0xE7EBEC), 0xF3F5F6u) << "245.5 rounds to 246";
    EXPECT_EQ(AverageColors(0x000001, 0x000002), 0x000002u) << "1.5 rounds to 2";
}

TEST(ButtonModel, AboutAndThePopupMenu) {
    tarvo::testing::RecordingMessageBoxes boxes;
    ButtonModel model;
    // About shows its box through the recorder passed in, which keeps each request for the test to
    // read instead of opening a window.
    model.About(boxes, nullptr);
    ASSERT_EQ(boxes.Boxes().size(), 1u);
    const auto& box = boxes.Boxes()[0];
    // Only the icon bits of the style are compared, masked with MB_ICONMASK, so other style flags
    // do not matter.
    EXPECT_TRUE(box.title == L"About" && (box.style & MB_ICONMASK) == MB_ICONINFORMATION && box.text.starts_with(L"Corvel v 1.02\r\n"));

    // A handle that is not an existing menu is refused: SetPopupMenu returns false and no menu is
    // stored.
    EXPECT_FALSE(model.SetPopupMenu(reinterpret_cast<HMENU>(0x1234), 0, 0) || model.PopupMenu().has_value());
    const HMENU menu = CreatePopupMenu();
    // A real menu is accepted; the test keeps ownership and destroys it only after UnsetPopupMenu
    // has cleared it from the model.
    EXPECT_TRUE(model.SetPopupMenu(menu, 5, TPM_LEFTBUTTON, 7u) && model.PopupMenu().has_value());
    model.UnsetPopupMenu();
    EXPECT_FALSE(model.PopupMenu().has_value());
    DestroyMenu(menu);
}

TEST(ButtonPersistence, ANewControlDiffersFromABlankLoadedOneInItsStyleColoursCaptionAndPictureEffects) {
    PropertyBag blank;
    ButtonModel loaded;
    loaded.ReadProperties(PropertyBag{}, ButtonAmbient{});
    // Written back, the loaded model stores only the font key, so properties equal to their
    // defaults are left out of the bag.
    loaded.WriteProperties(blank, ButtonAmbient{});
    EXPECT_EQ(SortedKeys(blank), (std::vector<std::wstring>{L"font"})) << "every absent key loads its default";
    // These are the defaults a blank load gives: caption Command1, style 1, and picture effects 1
    // on over and 2 on down.
    EXPECT_TRUE(loaded.Caption() == L"Command1" && loaded.ButtonStyle() == 1 && loaded.PictureEffectOnOver() == 1 &&
                loaded.PictureEffectOnDown() == 2);

    ButtonModel placed;
    PlaceNew(placed);
    PropertyBag bag;
    // The placed control differs from those defaults in the keys listed below, so exactly those
    // are written.
    placed.WriteProperties(bag, ButtonAmbient{});
    std::vector<std::wstring> keys{L"backcolor",           L"buttonstyle",         L"caption",         L"font",
                                   L"pictureeffectondown", L"pictureeffectonover", L"tooltipbackcolor"};
    // Inserting at index 4 keeps the list sorted: "forecolorhover" falls between "font" and
    // "pictureeffectondown".
    if (SysColor(COLOR_BTNTEXT) != 0) keys.insert(keys.begin() + 4, L"forecolorhover");  // black for a new control
    EXPECT_EQ(SortedKeys(bag), keys);
    EXPECT_TRUE(placed.Font()->Description().name == L"Tahoma" && placed.Enabled());
}

TEST(ButtonPersistence, EveryPropertySurvivesSavingAndLoadingAsText) {
    ButtonModel model;
    // Applying every table row leaves each property off its default, so a loss on the round trip
    // would show.
    for (const auto& [assign, requests] : kAssignments) assign(model);
    model.HandPointer(true), model.MouseIcon(SolidPicture(2, 2, 5));
    EXPECT_TRUE(!model.HandPointer() && model.MousePointer() == kCustomPointer) << "a mouse icon ends the hand";
    model.Mode(2), model.Value(true);
    // An alpha bitmap with two distinct pixel values, so both its type and its pixels can be
    // compared after loading; the hot and pressed pictures use other types.
    model.PictureNormal(std::make_shared<StdPicture>(1, 2, std::vector<std::uint32_t>{0x80FF0000, 0x01020304},
                                                     tarvo::host::PictureType::AlphaBitmap));
    model.PictureHot(SolidPicture(1, 1, 3)), model.PictureDown(SolidPicture(1, 1, 4, tarvo::host::PictureType::Icon));
    // The hand pointer is switched on again and then MousePointer(11) is set last; the tuple
    // compares both as they end up.
    model.HandPointer(true), model.MousePointer(11);

    PropertyBag bag;
    model.WriteProperties(bag, ButtonAmbient{});
    EXPECT_EQ(bag.ReadProperty(L"ShowFocusRect").IntegerValue(), -1) << "True is saved as -1";
    ButtonModel loaded;
    // The bag is serialized to text and parsed back, so the round trip goes through the text form,
    // not the in-memory bag.
    loaded.ReadProperties(PropertyBag::Parse(bag.Serialize()), ButtonAmbient{});

    const auto values = [](const ButtonModel& m) {
        return std::tuple(m.ButtonStyle(), m.ColorScheme(), m.BackColor(), m.ShowFocusRect(), m.Enabled(), m.Caption(), m.AccessKey(),
                          m.ForeColor(), m.ForeColorHover(), m.Mode(), m.Value(), m.MousePointer(), m.HandPointer(), m.PictureAlign(),
                          m.PictureEffectOnOver(), m.PictureEffectOnDown(), m.PicturePushOnHover(), m.PictureShadow(),
                          m.PictureOpacity(), m.PictureOpacityOnOver(), m.DisabledPictureMode(), m.CaptionEffects(), m.UseMaskColor(),
                          m.MaskColor(), m.CaptionAlign(), m.ToolTip(), m.ToolTipType(), m.ToolTipIcon(), m.TooltipTitle(),
                          m.TooltipBackColor(), m.RightToLeft(), m.DropDownSymbol(), m.DropDownSeparator());
    };
    // The tuple checks all listed getters at once; the pictures and the font are compared
    // separately below.
    EXPECT_EQ(values(loaded), values(model));
    ASSERT_TRUE(loaded.PictureNormal() && loaded.PictureHot() && loaded.PictureDown() && loaded.MouseIcon());
    EXPECT_EQ(loaded.Font()->Description(), model.Font()->Description());
    EXPECT_EQ(loaded.PictureNormal()->Pixels(), model.PictureNormal()->Pixels());
    EXPECT_TRUE(loaded.PictureNormal()->Type() == tarvo::host::PictureType::AlphaBitmap &&
                loaded.PictureDown()->Type() == tarvo::host::PictureType::Icon);

    PropertyBag again;
    loaded.WriteProperties(again, ButtonAmbient{});
    // Saving the loaded model again gives identical text, so what is written comes back unchanged.
    EXPECT_EQ(again.Serialize(), bag.Serialize());
}

TEST(ButtonPersistence, AHotOrPressedPictureWithoutANormalOneLoadsAsTheNormalOne) {
    PropertyBag bag;
    bag.WritePicture(L"PictureDown", SolidPicture(1, 1, 4));
    ButtonModel model;
    // With only a pressed picture in the bag, loading puts it in the normal slot and leaves the
    // pressed one empty.
    model.ReadProperties(bag, ButtonAmbient{});
    EXPECT_TRUE(model.PictureNormal() && !model.PictureDown());
    bag.WritePicture(L"PictureHot", SolidPicture(1, 1, 3));
    // Loading the same model again, now with hot and pressed pictures: the hot one becomes the
    // normal one, the pressed one stays pressed, and the hot slot stays empty.
    model.ReadProperties(bag, ButtonAmbient{});
    EXPECT_TRUE(model.PictureNormal() && model.PictureDown() && !model.PictureHot());
}
