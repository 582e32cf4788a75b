#pragma once
// The Command button's properties, their side effects and their persistence, without a window.
// Every assignment stores the value and then tells the observer what else it asks for (the colour
// scheme, a new region, a redraw, the container's change notification), in the order the control
// does it; the window class carries those out. Numbers outside a property's range are clamped to
// the nearest value of the range, from code and from a property bag alike, so no value can index
// past a table or draw garbage.
#include <windows.h>

#include <array>
#include <cstddef>
#include <cstdint>
#include <memory>
#include <optional>
#include <span>
#include <string>
#include <string_view>

#include "host/ColorTranslation.h"
#include "host/MessageBoxes.h"
#include "host/PropertyBag.h"
#include "host/ShellOpener.h"
#include "host/StdFont.h"
#include "host/StdPicture.h"

namespace tarvo::controls {

// Values of ButtonStyle.
enum class CommandStyle : std::int32_t {
    Standard = 0,
    Flat = 1,
    RoundedBlue = 2,
    Glass = 3,
    ToolbarBox = 4,
    OrangeGradient = 5,
    Plastic = 6,
    SoftBlue = 7,
    OrangeGlow = 8,
    TintedGradient = 9,
    GlossyWhite = 10,
    Classic = 11,
    ClassicFlat = 12,
    SystemTheme = 13,
};

// Values of ColorScheme: three colour variants of a style, and Custom (the user's BackColor stands).
constexpr std::int32_t kCustomColorScheme = 3;

// Values of CaptionAlign.
enum class CaptionAlignment : std::int32_t { Left = 0, Center = 1, Right = 2 };

// Values of CaptionEffects.
enum class CaptionEffect : std::int32_t { None = 0, Raised = 1, Sunken = 2, Shadow = 3, LightOutline = 4, DarkOutline = 5 };

// Values of PictureAlign.
enum class PictureAlignment : std::int32_t {
    LeftEdge = 0,
    LeftOfCaption = 1,
    RightEdge = 2,
    RightOfCaption = 3,
    Behind = 4,  // centred, behind the caption
    TopEdge = 5,
    AboveCaption = 6,
    BottomEdge = 7,
    BelowCaption = 8,
};

// Values of PictureEffectOnOver and PictureEffectOnDown.
enum class PictureEffect : std::int32_t { None = 0, Lighten = 1, Darken = 2 };

// Values of DisabledPictureMode: faded (opacity 52) or grey at three quarters of PictureOpacity.
enum class DisabledPicture : std::int32_t { Faded = 0, Grey = 1 };

// Values of Mode.
enum class ButtonMode : std::int32_t { Push = 0, Toggle = 1, Option = 2 };

// Values of ToolTipType and ToolTipIcon (the platform's tooltip title icons).
enum class TooltipKind : std::int32_t { Standard = 0, Balloon = 1 };
enum class TooltipIconKind : std::int32_t { None = 0, Information = 1, Warning = 2, Error = 3 };

// DropDownSymbol codes drawn in the Marlett font (any non-zero code is drawn as its first digit).
constexpr std::int32_t kDropDownLeft = 3;
constexpr std::int32_t kDropDownRight = 4;
constexpr std::int32_t kDropDownUp = 5;
constexpr std::int32_t kDropDownDown = 6;

// MousePointer codes the model sets itself.
constexpr std::int16_t kDefaultPointer = 0;
constexpr std::int16_t kCustomPointer = 99;

// The Caption a bag omits on saving and supplies on loading: one value both ways, so a caption
// survives a round trip.
inline constexpr const wchar_t* kCaptionDefault = L"Command1";

// Minimum width and height the resize handling keeps, in twips.
constexpr double kMinimumSizeTwips = 220.0;

// What the container gives the control: its display name for a new control, its font.
struct ButtonAmbient {
    std::wstring displayName = kCaptionDefault;
    std::shared_ptr<host::StdFont> font;  // null: a new default font
};

// A drop-down menu attached with SetPopupMenu.
struct PopupMenuAttachment {
    HMENU menu = nullptr;            // not owned
    std::int32_t align = 0;          // 0..7, where the menu opens relative to the button
    std::uint32_t flags = 0;         // TrackPopupMenu flags (PlaceMenu adds to them or replaces them)
    std::optional<UINT> defaultItem; // shown in bold
};

// What an assignment asks of the hosting window besides storing the value. Every method has an
// empty default so a host overrides only what it carries out. The window draws with the model's
// font, colours and pointer as they are when it paints or sets the cursor, so their changes need no
// request of their own beyond the redraw.
class ButtonModelObserver {
public:
    virtual ~ButtonModelObserver() = default;
    // The container's property-changed notification (a designer marks its form dirty).
    virtual void PropertyChanged(std::wstring_view /*name*/) {}
    // The whole button is drawn again.
    virtual void RedrawRequested() {}
    // Caption changed (the window text follows it).
    virtual void CaptionChanged() {}
    // UpdateRegion: a new window region for the style and size.
    virtual void RegionRequested() {}
    // Resize handling: the 220-twip minimum (MinimumSize), then the region and a redraw.
    virtual void ResizeRequested() {}
    // The runtime ButtonState becomes Normal.
    virtual void ButtonStateReset() {}
    // Enabled also sets the hosting window's enabled state.
    virtual void EnabledChanged(bool /*enabled*/) {}
    // HandPointer became True: load the system hand cursor unless it is loaded (IDC_HAND). A host
    // that cannot load it calls HandPointerUnavailable.
    virtual void HandCursorRequested() {}
    // UnsetPopupMenu ran: the menu-closed-on-button flag goes with the menu.
    virtual void PopupMenuRemoved() {}
};

// The stored properties of a Command button, as a property bag keeps them. The initial values are
// those of a blank control, before InitProperties or ReadProperties.
struct ButtonProperties {
    host::OleColor backColor = 0;
    std::int32_t buttonStyle = static_cast<std::int32_t>(CommandStyle::SystemTheme);
    std::wstring caption;
    std::int32_t captionAlign = 1;
    std::int32_t captionEffects = 0;
    std::int32_t colorScheme = 0;
    std::int32_t disabledPictureMode = 0;
    bool dropDownSeparator = false;
    std::int32_t dropDownSymbol = 0;
    bool enabled = true;
    std::shared_ptr<host::StdFont> font;
    host::OleColor foreColor = 0;
    host::OleColor foreColorHover = 0;
    bool handPointer = false;
    host::OleColor maskColor = 0xE0E0E0u;
    std::int32_t mode = 0;
    std::shared_ptr<host::StdPicture> mouseIcon;
    std::int16_t mousePointer = kDefaultPointer;
    std::int32_t pictureAlign = 1;
    std::shared_ptr<host::StdPicture> pictureDown;
    std::int32_t pictureEffectOnDown = 0;
    std::int32_t pictureEffectOnOver = 0;
    std::shared_ptr<host::StdPicture> pictureHot;
    std::shared_ptr<host::StdPicture> pictureNormal;
    std::uint8_t pictureOpacity = 255;
    std::uint8_t pictureOpacityOnOver = 255;
    bool picturePushOnHover = false;
    bool pictureShadow = false;
    bool rightToLeft = false;
    bool showFocusRect = false;
    std::wstring toolTip;
    host::OleColor tooltipBackColor = 0;
    std::int32_t toolTipIcon = 0;
    std::wstring tooltipTitle;
    std::int32_t toolTipType = 0;
    bool useMaskColor = true;
    bool value = false;
};

class ButtonModel {
public:
    // Initialize: the lighten and darken tables; properties as a form host has them before
    // InitProperties or ReadProperties (the new-control values of a blank control).
    ButtonModel();
    ButtonModel(const ButtonModel&) = delete;
    ButtonModel& operator=(const ButtonModel&) = delete;

    // Not owned; null for none. The observer must outlive the model or be reset first.
    void Observer(ButtonModelObserver* observer) noexcept { observer_ = observer; }

    // Properties (getter P(), setter P(value)). Setters run the side effects in the control's order.
    host::OleColor BackColor() const noexcept { return properties_.backColor; }
    void BackColor(host::OleColor color);  // ColorScheme becomes 3 unless ButtonStyle is 4; Redraw
    std::int32_t ButtonStyle() const noexcept { return properties_.buttonStyle; }
    void ButtonStyle(std::int32_t style);  // DefaultSchemeForStyle, ApplyColorScheme, region, Redraw
    const std::wstring& Caption() const noexcept { return properties_.caption; }
    void Caption(std::wstring caption);  // UpdateAccessKey, Redraw
    std::int32_t CaptionAlign() const noexcept { return properties_.captionAlign; }
    void CaptionAlign(std::int32_t align);
    std::int32_t CaptionEffects() const noexcept { return properties_.captionEffects; }
    void CaptionEffects(std::int32_t effect);
    std::int32_t ColorScheme() const noexcept { return properties_.colorScheme; }
    void ColorScheme(std::int32_t scheme);  // ApplyColorScheme, Redraw
    std::int32_t DisabledPictureMode() const noexcept { return properties_.disabledPictureMode; }
    void DisabledPictureMode(std::int32_t mode);
    bool DropDownSeparator() const noexcept { return properties_.dropDownSeparator; }
    void DropDownSeparator(bool shown);
    std::int32_t DropDownSymbol() const noexcept { return properties_.dropDownSymbol; }
    void DropDownSymbol(std::int32_t symbol);  // 0 none; negative codes clamp to 0
    bool Enabled() const noexcept { return properties_.enabled; }
    void Enabled(bool enabled);
    // Never null.
    const std::shared_ptr<host::StdFont>& Font() const noexcept { return properties_.font; }
    void Font(std::shared_ptr<host::StdFont> font);  // null: a new default font
    host::OleColor ForeColor() const noexcept { return properties_.foreColor; }
    void ForeColor(host::OleColor color);
    host::OleColor ForeColorHover() const noexcept { return properties_.foreColorHover; }
    void ForeColorHover(host::OleColor color);
    bool HandPointer() const noexcept { return properties_.handPointer; }
    void HandPointer(bool hand);
    // The host could not load the hand cursor: HandPointer becomes False without a notification.
    void HandPointerUnavailable() noexcept { properties_.handPointer = false; }
    host::OleColor MaskColor() const noexcept { return properties_.maskColor; }
    void MaskColor(host::OleColor color);
    std::int32_t Mode() const noexcept { return properties_.mode; }
    void Mode(std::int32_t mode);  // 0 resets ButtonState; notifies "Value" and "Mode"
    const std::shared_ptr<host::StdPicture>& MouseIcon() const noexcept { return properties_.mouseIcon; }
    void MouseIcon(std::shared_ptr<host::StdPicture> icon);  // HandPointer False, pointer 99 (0 for none)
    std::int16_t MousePointer() const noexcept { return properties_.mousePointer; }
    void MousePointer(std::int16_t pointer);  // no redraw
    std::int32_t PictureAlign() const noexcept { return properties_.pictureAlign; }
    void PictureAlign(std::int32_t align);  // Redraw only with a normal picture
    const std::shared_ptr<host::StdPicture>& PictureDown() const noexcept { return properties_.pictureDown; }
    void PictureDown(std::shared_ptr<host::StdPicture> picture);  // the picture rule
    std::int32_t PictureEffectOnDown() const noexcept { return properties_.pictureEffectOnDown; }
    void PictureEffectOnDown(std::int32_t effect);
    std::int32_t PictureEffectOnOver() const noexcept { return properties_.pictureEffectOnOver; }
    void PictureEffectOnOver(std::int32_t effect);
    const std::shared_ptr<host::StdPicture>& PictureHot() const noexcept { return properties_.pictureHot; }
    void PictureHot(std::shared_ptr<host::StdPicture> picture);  // the picture rule
    const std::shared_ptr<host::StdPicture>& PictureNormal() const noexcept { return properties_.pictureNormal; }
    void PictureNormal(std::shared_ptr<host::StdPicture> picture);  // the picture rule
    std::uint8_t PictureOpacity() const noexcept { return properties_.pictureOpacity; }
    void PictureOpacity(std::uint8_t opacity);
    std::uint8_t PictureOpacityOnOver() const noexcept { return properties_.pictureOpacityOnOver; }
    void PictureOpacityOnOver(std::uint8_t opacity);
    bool PicturePushOnHover() const noexcept { return properties_.picturePushOnHover; }
    void PicturePushOnHover(bool push);
    bool PictureShadow() const noexcept { return properties_.pictureShadow; }
    void PictureShadow(bool shadow);
    bool RightToLeft() const noexcept { return properties_.rightToLeft; }
    void RightToLeft(bool rightToLeft);
    bool ShowFocusRect() const noexcept { return properties_.showFocusRect; }
    void ShowFocusRect(bool show);  // no redraw
    const std::wstring& ToolTip() const noexcept { return properties_.toolTip; }
    void ToolTip(std::wstring text);
    host::OleColor TooltipBackColor() const noexcept { return properties_.tooltipBackColor; }
    void TooltipBackColor(host::OleColor color);  // notified as "TooltipBackcolor"
    std::int32_t ToolTipIcon() const noexcept { return properties_.toolTipIcon; }
    void ToolTipIcon(std::int32_t icon);  // notified as "TooltipIcon"
    const std::wstring& TooltipTitle() const noexcept { return properties_.tooltipTitle; }
    void TooltipTitle(std::wstring title);
    std::int32_t ToolTipType() const noexcept { return properties_.toolTipType; }
    void ToolTipType(std::int32_t type);  // notified as "ToolTipType"
    bool UseMaskColor() const noexcept { return properties_.useMaskColor; }
    void UseMaskColor(bool use);  // Redraw only with a normal picture
    bool Value() const noexcept { return properties_.value; }
    void Value(bool value);  // the Value rule: not stored on a push button

    // Typed views of the numeric properties (already clamped into range).
    CommandStyle Style() const noexcept { return static_cast<CommandStyle>(properties_.buttonStyle); }
    bool Checked() const noexcept { return properties_.mode != 0 && properties_.value; }  // a toggle or option button that is set

    // The caption's access key, lower-cased; 0 for none. Kept by UpdateAccessKey.
    wchar_t AccessKey() const noexcept { return accessKey_; }

    // Algorithms of the control.
    void ApplyColorScheme();
    void DefaultSchemeForStyle();
    void UpdateAccessKey();
    // Redraw of style 13 without an active visual style: ButtonStyle 2, ColorScheme 0, ApplyColorScheme.
    // The property stays changed; no notification (the redraw that runs this draws the result).
    void FallBackFromSystemTheme();
    // Style 6 sets ForeColor itself on every drawing (white when pressed); no notification.
    void StyleForeColor(host::OleColor color) noexcept { properties_.foreColor = color; }
    // The access key UpdateAccessKey finds in a caption (0 for none).
    static wchar_t AccessKeyOf(std::wstring_view caption);
    // LightenTable[v] = min(255, v * 293 \ 255), DarkenTable[v] = v * 217 \ 255.
    const std::array<std::uint8_t, 256>& LightenTable() const noexcept { return lightenTable_; }
    const std::array<std::uint8_t, 256>& DarkenTable() const noexcept { return darkenTable_; }
    // The resize handling's size: each side at least 220 twips at the given DPI.
    static SIZE MinimumSize(SIZE pixels, int dpi);

    // Methods.
    // Message box "About", information icon: the version line and the credits, each ended by CR LF.
    void About(host::MessageBoxes& boxes, HWND owner) const;
    static std::wstring AboutText();
    // Asks the shell to "open" the address; no address is built in. Returns what the shell said.
    bool OpenWebsite(host::ShellOpener& shell, HWND owner, const std::wstring& sAddress) const;
    // Ignored (false) unless menu is a menu handle (IsMenu).
    bool SetPopupMenu(HMENU menu, std::int32_t align, std::uint32_t flags, std::optional<UINT> defaultMenu = std::nullopt);
    void UnsetPopupMenu();
    const std::optional<PopupMenuAttachment>& PopupMenu() const noexcept { return popupMenu_; }

    // Persistence. InitProperties: a control placed on a form for the first time. ReadProperties:
    // the keys in the control's order with the absent-key defaults, ApplyColorScheme not run (stored
    // colours stand), then the access key. Neither asks anything of the window: the host then sets
    // its enabled state and runs the hand cursor and resize handling (which redraws).
    // A value of the wrong kind in the bag throws std::invalid_argument and leaves the model as it was.
    void InitProperties(const ButtonAmbient& ambient);
    void ReadProperties(const host::PropertyBag& bag, const ButtonAmbient& ambient);
    void WriteProperties(host::PropertyBag& bag, const ButtonAmbient& ambient) const;

private:
    // Stores the value clamped into its property's range (the table in ButtonModel.cpp).
    template <typename T, typename V>
    void Put(T ButtonProperties::*member, V&& value);
    // The container's change notification under the property's name.
    template <typename T>
    void Announce(T ButtonProperties::*member);
    // What most assignments do: Put, then `then` (unless null), a redraw as the property asks, and Announce.
    template <typename T, typename V, typename Then = std::nullptr_t>
    void Assign(T ButtonProperties::*member, V&& value, Then then = nullptr);
    void Redraw();
    // The picture rule of PictureHot and PictureDown.
    void AssignStatePicture(std::shared_ptr<host::StdPicture> ButtonProperties::*member, std::shared_ptr<host::StdPicture> picture);
    void WatchFont();

    ButtonModelObserver* observer_ = nullptr;
    std::array<std::uint8_t, 256> lightenTable_{};
    std::array<std::uint8_t, 256> darkenTable_{};
    ButtonProperties properties_;
    host::FontSubscription fontSubscription_;
    wchar_t accessKey_ = 0;
    std::optional<PopupMenuAttachment> popupMenu_;
};

// ClearOptionGroup: every other option button (Mode 2) among the Command controls of this button's
// container gets Value False. The host passes the models of the Command windows that share the
// container window (this one may be among them).
void ClearOptionGroup(const ButtonModel& self, std::span<ButtonModel* const> sameContainer);

}  // namespace tarvo::controls
