#include "controls/button/ButtonModel.h"

#include <algorithm>
#include <array>
#include <stdexcept>
#include <utility>

#include "controls/button/ButtonColors.h"
#include "host/VbMath.h"

namespace tarvo::controls {

namespace {

constexpr host::OleColor kButtonFaceRef = 0x8000000Fu;  // COLOR_BTNFACE
constexpr host::OleColor kButtonTextRef = 0x80000012u;  // COLOR_BTNTEXT
constexpr host::OleColor kInfoBackRef = 0x80000018u;    // COLOR_INFOBK
constexpr host::OleColor kMaskColorDefault = 0xE0E0E0u;
constexpr std::int32_t kLastStyle = static_cast<std::int32_t>(CommandStyle::SystemTheme);

std::int32_t Clamp(std::int32_t value, std::int32_t low, std::int32_t high) { return std::clamp(value, low, high); }

bool IsStyle(std::int32_t style, CommandStyle which) { return style == static_cast<std::int32_t>(which); }

// BackColor by ButtonStyle and ColorScheme; nullopt leaves it. The styles without colour variants
// (0, 1, 4, 6, 7, 11, 12) take the button face for every scheme, the custom scheme 3 included, so
// assigning ButtonStyle or ColorScheme replaces a custom colour there as on every other style; the
// styles with variants keep it under scheme 3, and style 13 always does.
std::optional<host::OleColor> SchemeBackColor(std::int32_t style, std::int32_t scheme) {
    const auto variant = [scheme](const std::array<host::OleColor, 3>& colors) -> std::optional<host::OleColor> {
        if (scheme == kCustomColorScheme) return std::nullopt;
        return colors[static_cast<std::size_t>(scheme)];
    };
    switch (static_cast<CommandStyle>(style)) {
    case CommandStyle::RoundedBlue: return variant({0xE7EBEC, 0xDBEEF3, 0xFCF1F0});
    case CommandStyle::Glass: return variant({0xFDECE0, 0xDEEDE8, ShiftColor(0xD4D4D4, 0.06)});
    case CommandStyle::OrangeGradient: return variant({0xFCE1CA, 0xBAD6D4, ShiftColor(0xBA9EA0, 0.15)});
    case CommandStyle::OrangeGlow:
    case CommandStyle::GlossyWhite: return variant({0xFFD1AD, 0xBAD6D4, 0xE3DFE0});
    case CommandStyle::TintedGradient: return variant({0xFFD1AD, 0xBAD6D4, 0xE1D6D5});
    case CommandStyle::SystemTheme: return std::nullopt;
    default: return Rgb(kButtonFaceRef);  // 0, 1, 4, 6, 7, 11, 12
    }
}

// Property-bag values: numbers of any kind, Booleans as -1 / 0.
std::int32_t IntegerOf(const host::Variant& value) {
    if (value.IsInteger()) return value.IntegerValue();
    if (value.GetKind() == host::Variant::Kind::Double) return host::VbRound(value.AsDouble());
    if (value.GetKind() == host::Variant::Kind::Empty) return 0;
    throw std::invalid_argument("a number was expected");
}

host::Variant Int(std::int32_t value) { return host::Variant(value); }
host::Variant Bool(bool value) { return host::Variant(static_cast<std::int16_t>(value ? -1 : 0)); }
host::Variant Color(host::OleColor value) { return host::Variant(static_cast<std::int32_t>(value)); }

}  // namespace

ButtonModel::ButtonModel() : font_(host::StdFont::Create()) {
    for (std::uint32_t v = 0u; v < 256u; ++v) {
        lightenTable_[v] = static_cast<std::uint8_t>(std::min<std::uint32_t>(255, v * 293 / 255));
        darkenTable_[v] = static_cast<std::uint8_t>(v * 217 / 255);
    }
    WatchFont();
}

void ButtonModel::Notify(std::wstring_view name) {
    if (observer_) observer_->PropertyChanged(name);
}

void ButtonModel::Redraw() {
    if (observer_) observer_->RedrawRequested();
}

template <typename T, typename V>
void ButtonModel::Assign(T& member, V&& value, const wchar_t* name) {
    member = std::forward<V>(value);
    Redraw();
    Notify(name);
}

void ButtonModel::WatchFont() {
    fontSubscription_ = font_->Subscribe([this] {
        Redraw();
        Notify(L"Font");
    });
}

// Properties.

void ButtonModel::BackColor(host::OleColor color) {
    backColor_ = color;
    if (!IsStyle(buttonStyle_, CommandStyle::ToolbarBox)) colorScheme_ = kCustomColorScheme;
    Redraw();
    Notify(L"BackColor");
}

void ButtonModel::ButtonStyle(std::int32_t style) {
    buttonStyle_ = Clamp(style, 0, kLastStyle);
    DefaultSchemeForStyle();
    ApplyColorScheme();
    if (observer_) observer_->RegionRequested();
    Redraw();
    Notify(L"ButtonStyle");
}

void ButtonModel::Caption(std::wstring caption) {
    caption_ = std::move(caption);
    UpdateAccessKey();
    if (observer_) observer_->CaptionChanged();
    Redraw();
    Notify(L"Caption");
}

void ButtonModel::CaptionAlign(std::int32_t align) { Assign(captionAlign_, Clamp(align, 0, 2), L"CaptionAlign"); }

void ButtonModel::CaptionEffects(std::int32_t effect) { Assign(captionEffects_, Clamp(effect, 0, 5), L"CaptionEffects"); }

void ButtonModel::ColorScheme(std::int32_t scheme) {
    colorScheme_ = Clamp(scheme, 0, kCustomColorScheme);
    ApplyColorScheme();
    Redraw();
    Notify(L"ColorScheme");
}

void ButtonModel::DisabledPictureMode(std::int32_t mode) { Assign(disabledPictureMode_, Clamp(mode, 0, 1), L"DisabledPictureMode"); }

void ButtonModel::DropDownSeparator(bool shown) { Assign(dropDownSeparator_, shown, L"DropDownSeparator"); }

void ButtonModel::DropDownSymbol(std::int32_t symbol) { Assign(dropDownSymbol_, std::max(symbol, 0), L"DropDownSymbol"); }

void ButtonModel::Enabled(bool enabled) {
    enabled_ = enabled;
    if (observer_) observer_->EnabledChanged(enabled);
    Redraw();
    Notify(L"Enabled");
}

void ButtonModel::Font(std::shared_ptr<host::StdFont> font) {
    font_ = font ? std::move(font) : host::StdFont::Create();
    WatchFont();
    Redraw();
    Notify(L"Font");
}

void ButtonModel::ForeColor(host::OleColor color) {
    foreColor_ = color;
    Redraw();
    Notify(L"ForeColor");
}

void ButtonModel::ForeColorHover(host::OleColor color) {
    foreColorHover_ = color;
    Redraw();
    Notify(L"ForeColorHover");
}

void ButtonModel::HandPointer(bool hand) {
    handPointer_ = hand;
    if (hand) {
        mousePointer_ = kDefaultPointer;
        if (observer_) observer_->HandCursorRequested();
    }
    Redraw();
    Notify(L"HandPointer");
}

void ButtonModel::MaskColor(host::OleColor color) { Assign(maskColor_, color, L"MaskColor"); }

void ButtonModel::Mode(std::int32_t mode) {
    mode_ = Clamp(mode, 0, 2);
    if (mode_ == 0 && observer_) observer_->ButtonStateReset();
    Redraw();
    Notify(L"Value");
    Notify(L"Mode");
}

void ButtonModel::MouseIcon(std::shared_ptr<host::StdPicture> icon) {
    mouseIcon_ = std::move(icon);
    if (mouseIcon_) {
        handPointer_ = false;
        mousePointer_ = kCustomPointer;
    } else {
        mousePointer_ = kDefaultPointer;
    }
    Notify(L"MouseIcon");
}

void ButtonModel::MousePointer(std::int16_t pointer) {
    mousePointer_ = pointer;
    Notify(L"MousePointer");
}

void ButtonModel::PictureAlign(std::int32_t align) {
    pictureAlign_ = Clamp(align, 0, 8);
    if (pictureNormal_) Redraw();
    Notify(L"PictureAlign");
}

void ButtonModel::ClearPictures() {
    pictureHot_.reset();
    Notify(L"PictureHot");
    pictureDown_.reset();
    Notify(L"PictureDown");
}

void ButtonModel::PictureNormal(std::shared_ptr<host::StdPicture> picture) {
    pictureNormal_ = std::move(picture);
    if (!pictureNormal_) {
        if (observer_) observer_->ResizeRequested();
        ClearPictures();
    } else {
        Redraw();
    }
    Notify(L"PictureNormal");
}

void ButtonModel::AssignStatePicture(std::shared_ptr<host::StdPicture>& member, std::shared_ptr<host::StdPicture> picture,
                                     const wchar_t* name) {
    if (!pictureNormal_) {  // the first picture is the normal one, whichever property it came through
        pictureNormal_ = std::move(picture);
        Notify(L"PictureNormal");
        return;
    }
    member = std::move(picture);
    Notify(name);
    Redraw();
}

void ButtonModel::PictureHot(std::shared_ptr<host::StdPicture> picture) { AssignStatePicture(pictureHot_, std::move(picture), L"PictureHot"); }

void ButtonModel::PictureDown(std::shared_ptr<host::StdPicture> picture) {
    AssignStatePicture(pictureDown_, std::move(picture), L"PictureDown");
}

void ButtonModel::PictureEffectOnDown(std::int32_t effect) { Assign(pictureEffectOnDown_, Clamp(effect, 0, 2), L"PictureEffectOnDown"); }

void ButtonModel::PictureEffectOnOver(std::int32_t effect) { Assign(pictureEffectOnOver_, Clamp(effect, 0, 2), L"PictureEffectOnOver"); }

void ButtonModel::PictureOpacity(std::uint8_t opacity) { Assign(pictureOpacity_, opacity, L"PictureOpacity"); }

void ButtonModel::PictureOpacityOnOver(std::uint8_t opacity) { Assign(pictureOpacityOnOver_, opacity, L"PictureOpacityOnOver"); }

void ButtonModel::PicturePushOnHover(bool push) { Assign(picturePushOnHover_, push, L"PicturePushOnHover"); }

void ButtonModel::PictureShadow(bool shadow) { Assign(pictureShadow_, shadow, L"PictureShadow"); }

void ButtonModel::RightToLeft(bool rightToLeft) { Assign(rightToLeft_, rightToLeft, L"RightToLeft"); }

void ButtonModel::ShowFocusRect(bool show) {
    showFocusRect_ = show;
    Notify(L"ShowFocusRect");
}

void ButtonModel::ToolTip(std::wstring text) { Assign(toolTip_, std::move(text), L"ToolTip"); }

void ButtonModel::TooltipBackColor(host::OleColor color) { Assign(tooltipBackColor_, color, L"TooltipBackcolor"); }

void ButtonModel::ToolTipIcon(std::int32_t icon) { Assign(toolTipIcon_, Clamp(icon, 0, 3), L"TooltipIcon"); }

void ButtonModel::TooltipTitle(std::wstring title) { Assign(tooltipTitle_, std::move(title), L"TooltipTitle"); }

void ButtonModel::ToolTipType(std::int32_t type) { Assign(toolTipType_, Clamp(type, 0, 1), L"ToolTipType"); }

void ButtonModel::UseMaskColor(bool use) {
    useMaskColor_ = use;
    if (pictureNormal_) Redraw();
    Notify(L"UseMaskColor");
}

void ButtonModel::Value(bool value) {
    if (mode_ == 0) {
        if (observer_) observer_->ButtonStateReset();
        Redraw();
        return;
    }
    value_ = value;
    if (!value && observer_) observer_->ButtonStateReset();
    Redraw();
    Notify(L"Value");
}

// Algorithms.

void ButtonModel::ApplyColorScheme() {
    if (const auto back = SchemeBackColor(buttonStyle_, colorScheme_)) backColor_ = *back;
    foreColor_ = Rgb(kButtonTextRef);
    showFocusRect_ = IsStyle(buttonStyle_, CommandStyle::Standard) || IsStyle(buttonStyle_, CommandStyle::Flat) ||
                     IsStyle(buttonStyle_, CommandStyle::TintedGradient);
    if (IsStyle(buttonStyle_, CommandStyle::ToolbarBox)) picturePushOnHover_ = true;
}

void ButtonModel::FallBackFromSystemTheme() {
    buttonStyle_ = static_cast<std::int32_t>(CommandStyle::RoundedBlue);
    colorScheme_ = 0;
    ApplyColorScheme();
}

void ButtonModel::DefaultSchemeForStyle() {
    switch (static_cast<CommandStyle>(buttonStyle_)) {
    case CommandStyle::Glass:
    case CommandStyle::TintedGradient:
        colorScheme_ = 2;
        break;
    case CommandStyle::OrangeGradient:
    case CommandStyle::Classic:
    case CommandStyle::ClassicFlat:
    case CommandStyle::SystemTheme:
        break;
    default:
        colorScheme_ = 0;
        break;
    }
}

wchar_t ButtonModel::AccessKeyOf(std::wstring_view caption) {
    const std::size_t first = caption.find(L'&');
    if (first == std::wstring_view::npos || first + 1 >= caption.size()) return 0;  // none, or "&" last
    std::size_t keyAt = first + 1;
    if (caption[keyAt] == L'&') {  // "&&" is a literal ampersand: the next "&" may mark the key
        const std::size_t next = caption.find(L'&', first + 2);
        if (next == std::wstring_view::npos || next + 1 >= caption.size() || caption[next + 1] == L'&') return 0;
        keyAt = next + 1;
    }
    wchar_t key = caption[keyAt];
    CharLowerBuffW(&key, 1);
    return key;
}

void ButtonModel::UpdateAccessKey() { accessKey_ = AccessKeyOf(caption_); }

SIZE ButtonModel::MinimumSize(SIZE pixels, int dpi) {
    const std::int32_t minimum = host::TwipsToPixels(kMinimumSizeTwips, dpi);
    return SIZE{std::max<LONG>(pixels.cx, minimum), std::max<LONG>(pixels.cy, minimum)};
}

// Methods.

std::wstring ButtonModel::AboutText() {
    return L"Corvel v 1.02\r\n"
           L"Written by the Tarvo developers\r\n"
           L"Contact: the Tarvo support page\r\n"
           L"\r\n"
           L"All rights reserved.\r\n";
}

void ButtonModel::About(host::MessageBoxes& boxes, HWND owner) const {
    boxes.Show(owner, AboutText(), L"About", MB_OK | MB_ICONINFORMATION);
}

bool ButtonModel::OpenWebsite(host::ShellOpener& shell, HWND owner, const std::wstring& sAddress) const {
    return shell.Open(owner, sAddress);
}

bool ButtonModel::SetPopupMenu(HMENU menu, std::int32_t align, std::uint32_t flags, std::optional<UINT> defaultMenu) {
    if (!menu || !IsMenu(menu)) return false;
    popupMenu_ = PopupMenuAttachment{menu, align, flags, defaultMenu};
    return true;
}

void ButtonModel::UnsetPopupMenu() {
    popupMenu_.reset();
    if (observer_) observer_->PopupMenuRemoved();
}

// Persistence.

void ButtonModel::InitProperties(const ButtonAmbient& ambient) {
    enabled_ = true;
    buttonStyle_ = kLastStyle;
    caption_ = ambient.displayName;
    host::FontDescription description = ambient.font ? ambient.font->Description() : host::FontDescription{};
    description.name = L"Tahoma";
    font_ = host::StdFont::Create(description);
    WatchFont();
    pictureOpacity_ = 255;
    pictureOpacityOnOver_ = 255;
    pictureAlign_ = 1;
    captionAlign_ = 1;
    useMaskColor_ = true;
    maskColor_ = kMaskColorDefault;
    DefaultSchemeForStyle();
    ApplyColorScheme();  // also ShowFocusRect, which a new control sets True first: False for style 13
    UpdateAccessKey();
}

void ButtonModel::ReadProperties(const host::PropertyBag& bag, const ButtonAmbient& ambient) {
    const auto number = [&bag](const wchar_t* key, std::int32_t absent) { return IntegerOf(bag.ReadProperty(key, Int(absent))); };
    const auto flag = [&bag](const wchar_t* key, bool absent) { return IntegerOf(bag.ReadProperty(key, Bool(absent))) != 0; };
    const auto color = [&number](const wchar_t* key, host::OleColor absent) {
        return static_cast<host::OleColor>(number(key, static_cast<std::int32_t>(absent)));
    };
    const auto text = [&bag](const wchar_t* key, const wchar_t* absent) { return bag.ReadProperty(key, host::Variant(absent)).TextForm(); };
    const host::OleColor buttonText = Rgb(kButtonTextRef);

    // Everything is read before anything is stored, so a malformed value leaves the model as it was.
    const std::int32_t style = Clamp(number(L"ButtonStyle", 1), 0, kLastStyle);
    const bool showFocusRect = flag(L"ShowFocusRect", false);
    std::shared_ptr<host::StdFont> font = bag.ReadFont(L"Font");
    if (!font) font = host::StdFont::Create(ambient.font ? ambient.font->Description() : host::FontDescription{});
    const host::OleColor backColor = color(L"BackColor", Rgb(kButtonFaceRef));
    const bool enabled = flag(L"Enabled", true);
    std::wstring caption = text(L"Caption", kCaptionDefault);
    const bool value = flag(L"Value", false);
    const auto mousePointer = static_cast<std::int16_t>(Clamp(number(L"MousePointer", 0), -32768, 32767));
    const bool handPointer = flag(L"HandPointer", false);
    auto mouseIcon = bag.ReadPicture(L"MouseIcon");
    auto pictureNormal = bag.ReadPicture(L"PictureNormal");
    auto pictureHot = bag.ReadPicture(L"PictureHot");
    auto pictureDown = bag.ReadPicture(L"PictureDown");
    const bool pictureShadow = flag(L"PictureShadow", false);
    const auto opacity = static_cast<std::uint8_t>(Clamp(number(L"PictureOpacity", 255), 0, 255));
    const auto opacityOnOver = static_cast<std::uint8_t>(Clamp(number(L"PictureOpacityOnOver", 255), 0, 255));
    const std::int32_t disabledPictureMode = Clamp(number(L"DisabledPictureMode", 0), 0, 1);
    const bool pushOnHover = flag(L"PicturePushOnHover", false);
    const std::int32_t effectOnOver = Clamp(number(L"PictureEffectOnOver", 1), 0, 2);
    const std::int32_t effectOnDown = Clamp(number(L"PictureEffectOnDown", 2), 0, 2);
    const host::OleColor maskColor = color(L"MaskColor", kMaskColorDefault);
    const bool useMaskColor = flag(L"UseMaskColor", true);
    const std::int32_t captionEffects = Clamp(number(L"CaptionEffects", 0), 0, 5);
    const std::int32_t mode = Clamp(number(L"Mode", 0), 0, 2);
    const std::int32_t pictureAlign = Clamp(number(L"PictureAlign", 1), 0, 8);
    const std::int32_t captionAlign = Clamp(number(L"CaptionAlign", 1), 0, 2);
    const host::OleColor foreColor = color(L"ForeColor", buttonText);
    const host::OleColor foreColorHover = color(L"ForeColorHover", buttonText);
    const bool dropDownSeparator = flag(L"DropDownSeparator", false);
    std::wstring tooltipTitle = text(L"TooltipTitle", L"");
    std::wstring toolTip = text(L"ToolTip", L"");
    const std::int32_t toolTipIcon = Clamp(number(L"TooltipIcon", 0), 0, 3);
    const std::int32_t toolTipType = Clamp(number(L"TooltipType", 0), 0, 1);
    const host::OleColor tooltipBackColor = color(L"TooltipBackColor", Rgb(kInfoBackRef));
    const bool rightToLeft = flag(L"RightToLeft", false);
    const std::int32_t dropDownSymbol = std::max(number(L"DropDownSymbol", 0), 0);
    const std::int32_t colorScheme = Clamp(number(L"ColorScheme", 0), 0, kCustomColorScheme);

    buttonStyle_ = style;
    showFocusRect_ = showFocusRect;
    font_ = std::move(font);
    WatchFont();
    backColor_ = backColor;
    enabled_ = enabled;
    caption_ = std::move(caption);
    mode_ = mode;
    // Stored as saved, whatever Mode is: a push button ignores its Value (never drawn or reported
    // checked) until Mode makes it a toggle or option button, as in the running control, where a
    // Mode set back to 0 keeps the Value it had. So a save and reload changes nothing.
    value_ = value;
    mousePointer_ = mousePointer;
    handPointer_ = handPointer;
    mouseIcon_ = std::move(mouseIcon);
    // Through the picture rule: a hot or pressed picture without a normal one becomes the normal one.
    pictureNormal_.reset();
    pictureHot_.reset();
    pictureDown_.reset();
    if (pictureNormal) pictureNormal_ = std::move(pictureNormal);
    if (pictureHot) (pictureNormal_ ? pictureHot_ : pictureNormal_) = std::move(pictureHot);
    if (pictureDown) (pictureNormal_ ? pictureDown_ : pictureNormal_) = std::move(pictureDown);
    pictureShadow_ = pictureShadow;
    pictureOpacity_ = opacity;
    pictureOpacityOnOver_ = opacityOnOver;
    disabledPictureMode_ = disabledPictureMode;
    picturePushOnHover_ = pushOnHover;
    pictureEffectOnOver_ = effectOnOver;
    pictureEffectOnDown_ = effectOnDown;
    maskColor_ = maskColor;
    useMaskColor_ = useMaskColor;
    captionEffects_ = captionEffects;
    pictureAlign_ = pictureAlign;
    captionAlign_ = captionAlign;
    foreColor_ = foreColor;
    foreColorHover_ = foreColorHover;
    dropDownSeparator_ = dropDownSeparator;
    tooltipTitle_ = std::move(tooltipTitle);
    toolTip_ = std::move(toolTip);
    toolTipIcon_ = toolTipIcon;
    toolTipType_ = toolTipType;
    tooltipBackColor_ = tooltipBackColor;
    rightToLeft_ = rightToLeft;
    dropDownSymbol_ = dropDownSymbol;
    colorScheme_ = colorScheme;
    UpdateAccessKey();
}

void ButtonModel::WriteProperties(host::PropertyBag& bag, const ButtonAmbient& /*ambient*/) const {
    const host::OleColor buttonText = Rgb(kButtonTextRef);
    bag.WriteProperty(L"ButtonStyle", Int(buttonStyle_), Int(1));
    bag.WriteProperty(L"ShowFocusRect", Bool(showFocusRect_), Bool(false));
    bag.WriteProperty(L"Enabled", Bool(enabled_), Bool(true));
    bag.WriteFont(L"Font", font_.get());  // a font is always stored
    bag.WriteProperty(L"BackColor", Color(backColor_), Color(Rgb(kButtonFaceRef)));
    bag.WriteProperty(L"Caption", host::Variant(caption_), host::Variant(kCaptionDefault));
    bag.WriteProperty(L"ForeColor", Color(foreColor_), Color(buttonText));
    bag.WriteProperty(L"ForeColorHover", Color(foreColorHover_), Color(buttonText));
    bag.WriteProperty(L"Mode", Int(mode_), Int(0));
    bag.WriteProperty(L"Value", Bool(value_), Bool(false));
    bag.WriteProperty(L"MousePointer", Int(mousePointer_), Int(0));
    bag.WriteProperty(L"HandPointer", Bool(handPointer_), Bool(false));
    bag.WritePicture(L"MouseIcon", mouseIcon_);
    bag.WritePicture(L"PictureNormal", pictureNormal_);
    bag.WritePicture(L"PictureHot", pictureHot_);
    bag.WritePicture(L"PictureDown", pictureDown_);
    bag.WriteProperty(L"PictureAlign", Int(pictureAlign_), Int(1));
    bag.WriteProperty(L"PictureEffectOnOver", Int(pictureEffectOnOver_), Int(1));
    bag.WriteProperty(L"PictureEffectOnDown", Int(pictureEffectOnDown_), Int(2));
    bag.WriteProperty(L"PicturePushOnHover", Bool(picturePushOnHover_), Bool(false));
    bag.WriteProperty(L"PictureShadow", Bool(pictureShadow_), Bool(false));
    bag.WriteProperty(L"PictureOpacity", Int(pictureOpacity_), Int(255));
    bag.WriteProperty(L"PictureOpacityOnOver", Int(pictureOpacityOnOver_), Int(255));
    bag.WriteProperty(L"DisabledPictureMode", Int(disabledPictureMode_), Int(0));
    bag.WriteProperty(L"CaptionEffects", Int(captionEffects_), Int(0));
    bag.WriteProperty(L"UseMaskColor", Bool(useMaskColor_), Bool(true));
    bag.WriteProperty(L"MaskColor", Color(maskColor_), Color(kMaskColorDefault));
    bag.WriteProperty(L"CaptionAlign", Int(captionAlign_), Int(1));
    bag.WriteProperty(L"ToolTip", host::Variant(toolTip_), host::Variant(L""));
    bag.WriteProperty(L"TooltipType", Int(toolTipType_), Int(0));
    bag.WriteProperty(L"TooltipIcon", Int(toolTipIcon_), Int(0));
    bag.WriteProperty(L"TooltipTitle", host::Variant(tooltipTitle_), host::Variant(L""));
    bag.WriteProperty(L"TooltipBackColor", Color(tooltipBackColor_), Color(Rgb(kInfoBackRef)));
    bag.WriteProperty(L"RightToLeft", Bool(rightToLeft_), Bool(false));
    bag.WriteProperty(L"DropDownSymbol", Int(dropDownSymbol_), Int(0));
    bag.WriteProperty(L"DropDownSeparator", Bool(dropDownSeparator_), Bool(false));
    bag.WriteProperty(L"ColorScheme", Int(colorScheme_), Int(0));
}

void ClearOptionGroup(const ButtonModel& self, std::span<ButtonModel* const> sameContainer) {
    for (ButtonModel* other : sameContainer) {
        if (other && other != &self && other->Mode() == static_cast<std::int32_t>(ButtonMode::Option)) other->Value(false);
    }
}

}  // namespace tarvo::controls
