#include "controls/button/ButtonModel.h"

#include <algorithm>
#include <array>
#include <limits>
#include <stdexcept>
#include <type_traits>
#include <utility>
#include <variant>

#include "controls/button/ButtonColors.h"
#include "host/VbMath.h"

namespace tarvo::controls {

namespace {

using P = ButtonProperties;

constexpr host::OleColor kButtonFaceRef = 0x8000000Fu;  // COLOR_BTNFACE
constexpr host::OleColor kButtonTextRef = 0x80000012u;  // COLOR_BTNTEXT
constexpr host::OleColor kInfoBackRef = 0x80000018u;    // COLOR_INFOBK
constexpr host::OleColor kMaskColorDefault = 0xE0E0E0u;
constexpr std::int32_t kLastStyle = static_cast<std::int32_t>(CommandStyle::SystemTheme);

// When an assignment redraws the button.
enum class Redraws { Always, WithPicture, Never };

// One stored property: its bag key, the default a bag omits on saving and supplies on loading, the
// range a number is clamped to (from code and from a bag alike), when an assignment redraws, and the
// name of the container's change notification where it is not the key.
struct Property {
    using Member = std::variant<std::int32_t P::*, std::int16_t P::*, std::uint8_t P::*, bool P::*, host::OleColor P::*,
                                std::wstring P::*, std::shared_ptr<host::StdFont> P::*, std::shared_ptr<host::StdPicture> P::*>;
    const wchar_t* key;
    Member member;
    std::int64_t fallback = 0;  // numbers, Booleans and colours (a system colour is translated when used)
    const wchar_t* text = L"";  // texts
    std::int32_t low = 0, high = 0;
    Redraws redraw = Redraws::Always;
    const wchar_t* notice = nullptr;

    constexpr Property Redrawn(Redraws when) const { return Property{key, member, fallback, text, low, high, when, notice}; }
    constexpr Property Notified(const wchar_t* name) const { return Property{key, member, fallback, text, low, high, redraw, name}; }
    const wchar_t* Notice() const { return notice ? notice : key; }
};

template <typename T>
constexpr Property Number(const wchar_t* key, T P::*member, std::int32_t fallback, std::int32_t low, std::int32_t high) {
    return Property{key, member, fallback, L"", low, high};
}
constexpr Property Flag(const wchar_t* key, bool P::*member, bool fallback) { return Property{key, member, fallback}; }
constexpr Property Colour(const wchar_t* key, host::OleColor P::*member, host::OleColor fallback) { return Property{key, member, fallback}; }
constexpr Property Text(const wchar_t* key, std::wstring P::*member, const wchar_t* fallback) {
    return Property{.key = key, .member = member, .text = fallback};
}
template <typename T>
constexpr Property Object(const wchar_t* key, std::shared_ptr<T> P::*member) { return Property{key, member}; }

// Every stored property, in the order a bag is written.
constexpr Property kProperties[] = {
    Number(L"ButtonStyle", &P::buttonStyle, 1, 0, kLastStyle),
    Flag(L"ShowFocusRect", &P::showFocusRect, false).Redrawn(Redraws::Never),
    Flag(L"Enabled", &P::enabled, true),
    Object(L"Font", &P::font),  // a font is always stored; an absent one is the container's
    Colour(L"BackColor", &P::backColor, kButtonFaceRef),
    Text(L"Caption", &P::caption, kCaptionDefault),
    Colour(L"ForeColor", &P::foreColor, kButtonTextRef),
    Colour(L"ForeColorHover", &P::foreColorHover, kButtonTextRef),
    Number(L"Mode", &P::mode, 0, 0, 2),
    Flag(L"Value", &P::value, false),
    Number(L"MousePointer", &P::mousePointer, 0, -32768, 32767).Redrawn(Redraws::Never),
    Flag(L"HandPointer", &P::handPointer, false),
    Object(L"MouseIcon", &P::mouseIcon).Redrawn(Redraws::Never),
    Object(L"PictureNormal", &P::pictureNormal).Redrawn(Redraws::WithPicture),
    Object(L"PictureHot", &P::pictureHot),
    Object(L"PictureDown", &P::pictureDown),
    Number(L"PictureAlign", &P::pictureAlign, 1, 0, 8).Redrawn(Redraws::WithPicture),
    Number(L"PictureEffectOnOver", &P::pictureEffectOnOver, 1, 0, 2),
    Number(L"PictureEffectOnDown", &P::pictureEffectOnDown, 2, 0, 2),
    Flag(L"PicturePushOnHover", &P::picturePushOnHover, false),
    Flag(L"PictureShadow", &P::pictureShadow, false),
    Number(L"PictureOpacity", &P::pictureOpacity, 255, 0, 255),
    Number(L"PictureOpacityOnOver", &P::pictureOpacityOnOver, 255, 0, 255),
    Number(L"DisabledPictureMode", &P::disabledPictureMode, 0, 0, 1),
    Number(L"CaptionEffects", &P::captionEffects, 0, 0, 5),
    Flag(L"UseMaskColor", &P::useMaskColor, true).Redrawn(Redraws::WithPicture),
    Colour(L"MaskColor", &P::maskColor, kMaskColorDefault),
    Number(L"CaptionAlign", &P::captionAlign, 1, 0, 2),
    Text(L"ToolTip", &P::toolTip, L""),
    Number(L"TooltipType", &P::toolTipType, 0, 0, 1).Notified(L"ToolTipType"),
    Number(L"TooltipIcon", &P::toolTipIcon, 0, 0, 3),
    Text(L"TooltipTitle", &P::tooltipTitle, L""),
    Colour(L"TooltipBackColor", &P::tooltipBackColor, kInfoBackRef).Notified(L"TooltipBackcolor"),
    Flag(L"RightToLeft", &P::rightToLeft, false),
    Number(L"DropDownSymbol", &P::dropDownSymbol, 0, 0, std::numeric_limits<std::int32_t>::max()),
    Flag(L"DropDownSeparator", &P::dropDownSeparator, false),
    Number(L"ColorScheme", &P::colorScheme, 0, 0, kCustomColorScheme),
};

template <typename T>
const Property& PropertyOf(T P::*member) {
    for (const Property& property : kProperties) {
        if (const auto* candidate = std::get_if<T P::*>(&property.member); candidate && *candidate == member) return property;
    }
    throw std::logic_error("a button property without a row");
}

template <typename T>
constexpr bool kIsNumber = std::is_same_v<T, std::int32_t> || std::is_same_v<T, std::int16_t> || std::is_same_v<T, std::uint8_t>;

template <typename T, typename V>
T Clamped(const Property& property, V&& value) {
    if constexpr (kIsNumber<T>) return static_cast<T>(std::clamp<std::int32_t>(value, property.low, property.high));
    else return T(std::forward<V>(value));
}

// Property-bag values: numbers of any kind, Booleans as -1 / 0.
std::int32_t IntegerOf(const host::Variant& value) {
    if (value.IsInteger()) return value.IntegerValue();
    if (value.GetKind() == host::Variant::Kind::Double) return host::VbRound(value.AsDouble());
    if (value.GetKind() == host::Variant::Kind::Empty) return 0;
    throw std::invalid_argument("a number was expected");
}

template <typename T>
host::Variant Saved(const T& value) {
    if constexpr (std::is_same_v<T, bool>) return host::Variant(static_cast<std::int16_t>(value ? -1 : 0));
    else if constexpr (std::is_same_v<T, std::wstring>) return host::Variant(value);
    else return host::Variant(static_cast<std::int32_t>(value));  // numbers and colours
}

template <typename T>
host::Variant DefaultOf(const Property& property) {
    if constexpr (std::is_same_v<T, std::wstring>) return host::Variant(property.text);
    else if constexpr (std::is_same_v<T, host::OleColor>) return Saved(Rgb(static_cast<host::OleColor>(property.fallback)));
    else return Saved(static_cast<T>(property.fallback));
}

template <typename T>
T Loaded(const Property& property, const host::Variant& value) {
    if constexpr (std::is_same_v<T, std::wstring>) return value.TextForm();
    else if constexpr (std::is_same_v<T, bool>) return IntegerOf(value) != 0;
    else if constexpr (std::is_same_v<T, host::OleColor>) return static_cast<T>(IntegerOf(value));
    else return Clamped<T>(property, IntegerOf(value));
}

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

}  // namespace

ButtonModel::ButtonModel() {
    for (std::uint32_t v = 0u; v < 256u; ++v) {
        lightenTable_[v] = static_cast<std::uint8_t>(std::min<std::uint32_t>(255, v * 293 / 255));
        darkenTable_[v] = static_cast<std::uint8_t>(v * 217 / 255);
    }
    properties_.font = host::StdFont::Create();
    WatchFont();
}

template <typename T, typename V>
void ButtonModel::Put(T P::*member, V&& value) {
    properties_.*member = Clamped<T>(PropertyOf(member), std::forward<V>(value));
}

template <typename T>
void ButtonModel::Announce(T P::*member) {
    if (observer_) observer_->PropertyChanged(PropertyOf(member).Notice());
}

template <typename T, typename V, typename Then>
void ButtonModel::Assign(T P::*member, V&& value, Then then) {
    Put(member, std::forward<V>(value));
    if constexpr (!std::is_null_pointer_v<Then>) then();
    const Redraws redraw = PropertyOf(member).redraw;
    if (redraw == Redraws::Always || (redraw == Redraws::WithPicture && properties_.pictureNormal)) Redraw();
    Announce(member);
}

void ButtonModel::Redraw() {
    if (observer_) observer_->RedrawRequested();
}

void ButtonModel::WatchFont() {
    fontSubscription_ = properties_.font->Subscribe([this] {
        Redraw();
        Announce(&P::font);
    });
}

// Properties. Most only store, redraw as their row says and notify.

void ButtonModel::CaptionAlign(std::int32_t align) { Assign(&P::captionAlign, align); }
void ButtonModel::CaptionEffects(std::int32_t effect) { Assign(&P::captionEffects, effect); }
void ButtonModel::DisabledPictureMode(std::int32_t mode) { Assign(&P::disabledPictureMode, mode); }
void ButtonModel::DropDownSeparator(bool shown) { Assign(&P::dropDownSeparator, shown); }
void ButtonModel::DropDownSymbol(std::int32_t symbol) { Assign(&P::dropDownSymbol, symbol); }
void ButtonModel::ForeColor(host::OleColor color) { Assign(&P::foreColor, color); }
void ButtonModel::ForeColorHover(host::OleColor color) { Assign(&P::foreColorHover, color); }
void ButtonModel::MaskColor(host::OleColor color) { Assign(&P::maskColor, color); }
void ButtonModel::MousePointer(std::int16_t pointer) { Assign(&P::mousePointer, pointer); }
void ButtonModel::PictureAlign(std::int32_t align) { Assign(&P::pictureAlign, align); }
void ButtonModel::PictureEffectOnDown(std::int32_t effect) { Assign(&P::pictureEffectOnDown, effect); }
void ButtonModel::PictureEffectOnOver(std::int32_t effect) { Assign(&P::pictureEffectOnOver, effect); }
void ButtonModel::PictureOpacity(std::uint8_t opacity) { Assign(&P::pictureOpacity, opacity); }
void ButtonModel::PictureOpacityOnOver(std::uint8_t opacity) { Assign(&P::pictureOpacityOnOver, opacity); }
void ButtonModel::PicturePushOnHover(bool push) { Assign(&P::picturePushOnHover, push); }
void ButtonModel::PictureShadow(bool shadow) { Assign(&P::pictureShadow, shadow); }
void ButtonModel::RightToLeft(bool rightToLeft) { Assign(&P::rightToLeft, rightToLeft); }
void ButtonModel::ShowFocusRect(bool show) { Assign(&P::showFocusRect, show); }
void ButtonModel::ToolTip(std::wstring text) { Assign(&P::toolTip, std::move(text)); }
void ButtonModel::TooltipBackColor(host::OleColor color) { Assign(&P::tooltipBackColor, color); }
void ButtonModel::ToolTipIcon(std::int32_t icon) { Assign(&P::toolTipIcon, icon); }
void ButtonModel::TooltipTitle(std::wstring title) { Assign(&P::tooltipTitle, std::move(title)); }
void ButtonModel::ToolTipType(std::int32_t type) { Assign(&P::toolTipType, type); }
void ButtonModel::UseMaskColor(bool use) { Assign(&P::useMaskColor, use); }
void ButtonModel::ColorScheme(std::int32_t scheme) { Assign(&P::colorScheme, scheme, [this] { ApplyColorScheme(); }); }

void ButtonModel::BackColor(host::OleColor color) {
    Assign(&P::backColor, color, [this] {
        if (!IsStyle(properties_.buttonStyle, CommandStyle::ToolbarBox)) properties_.colorScheme = kCustomColorScheme;
    });
}

void ButtonModel::ButtonStyle(std::int32_t style) {
    Assign(&P::buttonStyle, style, [this] {
        DefaultSchemeForStyle();
        ApplyColorScheme();
        if (observer_) observer_->RegionRequested();
    });
}

void ButtonModel::Caption(std::wstring caption) {
    Assign(&P::caption, std::move(caption), [this] {
        UpdateAccessKey();
        if (observer_) observer_->CaptionChanged();
    });
}

void ButtonModel::Enabled(bool enabled) {
    Assign(&P::enabled, enabled, [this] {
        if (observer_) observer_->EnabledChanged(properties_.enabled);
    });
}

void ButtonModel::Font(std::shared_ptr<host::StdFont> font) {
    Assign(&P::font, std::move(font), [this] {
        if (!properties_.font) properties_.font = host::StdFont::Create();
        WatchFont();
    });
}

void ButtonModel::HandPointer(bool hand) {
    Assign(&P::handPointer, hand, [this] {
        if (!properties_.handPointer) return;
        properties_.mousePointer = kDefaultPointer;
        if (observer_) observer_->HandCursorRequested();
    });
}

void ButtonModel::Mode(std::int32_t mode) {
    Put(&P::mode, mode);
    if (properties_.mode == 0 && observer_) observer_->ButtonStateReset();
    Redraw();
    Announce(&P::value);
    Announce(&P::mode);
}

void ButtonModel::MouseIcon(std::shared_ptr<host::StdPicture> icon) {
    Assign(&P::mouseIcon, std::move(icon), [this] {
        if (properties_.mouseIcon) properties_.handPointer = false;
        properties_.mousePointer = properties_.mouseIcon ? kCustomPointer : kDefaultPointer;
    });
}

void ButtonModel::PictureNormal(std::shared_ptr<host::StdPicture> picture) {
    Assign(&P::pictureNormal, std::move(picture), [this] {
        if (properties_.pictureNormal) return;
        if (observer_) observer_->ResizeRequested();
        properties_.pictureHot.reset();
        Announce(&P::pictureHot);
        properties_.pictureDown.reset();
        Announce(&P::pictureDown);
    });
}

void ButtonModel::PictureHot(std::shared_ptr<host::StdPicture> picture) { AssignStatePicture(&P::pictureHot, std::move(picture)); }
void ButtonModel::PictureDown(std::shared_ptr<host::StdPicture> picture) { AssignStatePicture(&P::pictureDown, std::move(picture)); }

void ButtonModel::AssignStatePicture(std::shared_ptr<host::StdPicture> P::*member, std::shared_ptr<host::StdPicture> picture) {
    if (!properties_.pictureNormal) member = &P::pictureNormal;  // the first picture is the normal one, whichever property it came through
    Put(member, std::move(picture));
    Announce(member);
    if (member != &P::pictureNormal) Redraw();
}

void ButtonModel::Value(bool value) {
    if (properties_.mode != 0) Put(&P::value, value);  // a push button keeps no Value
    if ((properties_.mode == 0 || !value) && observer_) observer_->ButtonStateReset();
    Redraw();
    if (properties_.mode != 0) Announce(&P::value);
}

// Algorithms.

void ButtonModel::ApplyColorScheme() {
    if (const auto back = SchemeBackColor(properties_.buttonStyle, properties_.colorScheme)) properties_.backColor = *back;
    properties_.foreColor = Rgb(kButtonTextRef);
    properties_.showFocusRect = IsStyle(properties_.buttonStyle, CommandStyle::Standard) || IsStyle(properties_.buttonStyle, CommandStyle::Flat) ||
                     IsStyle(properties_.buttonStyle, CommandStyle::TintedGradient);
    if (IsStyle(properties_.buttonStyle, CommandStyle::ToolbarBox)) properties_.picturePushOnHover = true;
}

void ButtonModel::FallBackFromSystemTheme() {
    properties_.buttonStyle = static_cast<std::int32_t>(CommandStyle::RoundedBlue);
    properties_.colorScheme = 0;
    ApplyColorScheme();
}

void ButtonModel::DefaultSchemeForStyle() {
    switch (static_cast<CommandStyle>(properties_.buttonStyle)) {
    case CommandStyle::Glass:
    case CommandStyle::TintedGradient:
        properties_.colorScheme = 2;
        break;
    case CommandStyle::OrangeGradient:
    case CommandStyle::Classic:
    case CommandStyle::ClassicFlat:
    case CommandStyle::SystemTheme:
        break;
    default:
        properties_.colorScheme = 0;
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

void ButtonModel::UpdateAccessKey() { accessKey_ = AccessKeyOf(properties_.caption); }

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
    ButtonProperties& p = properties_;
    p.enabled = true;
    p.buttonStyle = kLastStyle;
    p.caption = ambient.displayName;
    host::FontDescription description = ambient.font ? ambient.font->Description() : host::FontDescription{};
    description.name = L"Tahoma";
    p.font = host::StdFont::Create(description);
    WatchFont();
    p.pictureOpacity = 255;
    p.pictureOpacityOnOver = 255;
    p.pictureAlign = 1;
    p.captionAlign = 1;
    p.useMaskColor = true;
    p.maskColor = kMaskColorDefault;
    DefaultSchemeForStyle();
    ApplyColorScheme();  // also ShowFocusRect, which a new control sets True first: False for style 13
    UpdateAccessKey();
}

void ButtonModel::ReadProperties(const host::PropertyBag& bag, const ButtonAmbient& ambient) {
    // Everything is read before anything is stored, so a malformed value leaves the model as it was.
    // Value is kept as saved whatever Mode is: a push button ignores it (never drawn or reported
    // checked), as the running control keeps its Value when Mode is set back to 0.
    ButtonProperties loaded = properties_;
    for (const Property& property : kProperties) {
        std::visit([&](auto member) {
            auto& field = loaded.*member;
            using T = std::remove_reference_t<decltype(field)>;
            if constexpr (std::is_same_v<T, std::shared_ptr<host::StdFont>>) {
                field = bag.ReadFont(property.key);
                if (!field) field = host::StdFont::Create(ambient.font ? ambient.font->Description() : host::FontDescription{});
            } else if constexpr (std::is_same_v<T, std::shared_ptr<host::StdPicture>>) {
                field = bag.ReadPicture(property.key);
            } else {
                field = Loaded<T>(property, bag.ReadProperty(property.key, DefaultOf<T>(property)));
            }
        }, property.member);
    }
    // The picture rule: a hot or pressed picture without a normal one is the normal one.
    if (!loaded.pictureNormal) std::swap(loaded.pictureNormal, loaded.pictureHot ? loaded.pictureHot : loaded.pictureDown);
    properties_ = std::move(loaded);
    WatchFont();
    UpdateAccessKey();
}

void ButtonModel::WriteProperties(host::PropertyBag& bag, const ButtonAmbient& /*ambient*/) const {
    for (const Property& property : kProperties) {
        std::visit([&](auto member) {
            const auto& field = properties_.*member;
            using T = std::remove_cvref_t<decltype(field)>;
            if constexpr (std::is_same_v<T, std::shared_ptr<host::StdFont>>) bag.WriteFont(property.key, field.get());
            else if constexpr (std::is_same_v<T, std::shared_ptr<host::StdPicture>>) bag.WritePicture(property.key, field);
            else bag.WriteProperty(property.key, Saved(field), DefaultOf<T>(property));
        }, property.member);
    }
}

void ClearOptionGroup(const ButtonModel& self, std::span<ButtonModel* const> sameContainer) {
    for (ButtonModel* other : sameContainer) {
        if (other && other != &self && other->Mode() == static_cast<std::int32_t>(ButtonMode::Option)) other->Value(false);
    }
}

}  // namespace tarvo::controls
