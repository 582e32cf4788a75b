// The layout of picture, caption and drop-down symbol, and their drawing over a style's background.
#include <string>

#include "controls/button/ButtonStyles.h"
#include "host/UniqueHandle.h"

namespace tarvo::controls::detail {

namespace {

constexpr host::OleColor kGrayTextRef = 0x80000011u;  // COLOR_GRAYTEXT
constexpr host::OleColor kSilhouetteGrey = 0xC0C0C0u;

bool IsOneOf(CommandStyle style, std::initializer_list<CommandStyle> styles) {
    for (const CommandStyle s : styles) {
        if (s == style) return true;
    }
    return false;
}

// The style drawn: style 13 without a theme is drawn as style 2.
CommandStyle DrawnStyle(const ButtonContext& c) {
    const CommandStyle style = c.model.Style();
    return style == CommandStyle::SystemTheme && !c.visual.themeActive ? CommandStyle::RoundedBlue : style;
}

// The picture for the state: pressed or checked, hot, normal.
const host::StdPicture* CurrentPicture(const ButtonContext& c) {
    const ButtonModel& m = c.model;
    if (c.Is(ButtonState::Down) || c.checked) {
        if (m.PictureDown()) return m.PictureDown().get();
        if (m.PictureHot()) return m.PictureHot().get();
        return m.PictureNormal().get();
    }
    if (c.Is(ButtonState::Hot) && m.PictureHot()) return m.PictureHot().get();
    return m.PictureNormal().get();
}

bool IsBlank(const std::wstring& text) { return text.find_first_not_of(L' ') == std::wstring::npos; }

void Move(RECT& rect, std::int32_t dx, std::int32_t dy) { OffsetRect(&rect, dx, dy); }

// Steps 3 to 6: the caption rectangle from its measured block.
void PlaceCaption(const ButtonContext& c, RECT& caption, SIZE picture, bool dropDown) {
    const ButtonModel& m = c.model;
    const auto captionAlign = static_cast<CaptionAlignment>(m.CaptionAlign());
    const auto pictureAlign = static_cast<PictureAlignment>(m.PictureAlign());
    const std::int32_t pw = picture.cx;
    const std::int32_t ph = picture.cy;
    const std::int32_t dy = (c.h - caption.bottom) / 2;
    switch (captionAlign) {
    case CaptionAlignment::Left: Move(caption, 2, dy); break;
    case CaptionAlignment::Center:
        Move(caption, ((c.w - caption.right) + pw) / 2, dy);
        if (dropDown) Move(caption, -8, 0);
        if (m.PictureAlign() >= 5) Move(caption, -(pw / 2), 0);
        break;
    case CaptionAlignment::Right: Move(caption, c.w - caption.right - 4, dy); break;
    }
    if (m.PictureNormal()) {
        switch (pictureAlign) {
        case PictureAlignment::RightEdge:
        case PictureAlignment::RightOfCaption:
            if (c.w - pw - 4 < caption.right) {
                caption.right = c.w - pw - 4;
                caption.left = caption.left - pw - 4;
            }
            if (captionAlign == CaptionAlignment::Center) Move(caption, -12, 0);
            break;
        case PictureAlignment::Behind:
            if (captionAlign == CaptionAlignment::Center) Move(caption, -16, 0);
            break;
        case PictureAlignment::TopEdge:
        case PictureAlignment::AboveCaption: Move(caption, 0, ph / 2); break;
        case PictureAlignment::BottomEdge:
        case PictureAlignment::BelowCaption: Move(caption, 0, -(ph / 2)); break;
        case PictureAlignment::LeftEdge:
        case PictureAlignment::LeftOfCaption:
            if (captionAlign != CaptionAlignment::Center && caption.left < pw + 4) {
                caption.left = pw + 4;
                caption.right += pw + 4;
            }
            break;
        }
    }
    if (captionAlign == CaptionAlignment::Right && dropDown) Move(caption, -16, 0);
    if (DrawnStyle(c) == CommandStyle::SystemTheme) {
        const RECT inside{4, 4, c.w - 4, c.h - 4};
        caption.left = std::max(caption.left, inside.left);
        caption.top = std::max(caption.top, inside.top);
        caption.right = std::min(caption.right, inside.right);
        caption.bottom = std::min(caption.bottom, inside.bottom);
    }
}

// Step 7: the picture rectangle.
RECT PlacePicture(const ButtonContext& c, const RECT& caption, SIZE picture, bool dropDown) {
    const std::int32_t pw = picture.cx;
    const std::int32_t ph = picture.cy;
    const std::int32_t centreX = (c.w - pw) / 2;
    const std::int32_t centreY = (c.h - ph) / 2;
    const auto align = static_cast<PictureAlignment>(c.model.PictureAlign());
    std::int32_t left = centreX;
    std::int32_t top = centreY;
    if (IsBlank(c.model.Caption()) || align == PictureAlignment::Behind) {
        if (dropDown) left -= 8;
    } else {
        switch (align) {
        case PictureAlignment::LeftEdge: left = 3; break;
        case PictureAlignment::LeftOfCaption: left = caption.left - pw - 4; break;
        case PictureAlignment::RightEdge:
        case PictureAlignment::RightOfCaption:
            left = align == PictureAlignment::RightEdge ? c.w - pw - 3 : caption.right + 4;
            if (dropDown) left -= 16;
            left = std::max(left, static_cast<std::int32_t>(caption.right) + 2);
            break;
        case PictureAlignment::TopEdge: top = 4; break;
        case PictureAlignment::AboveCaption: top = caption.top - ph - 2; break;
        case PictureAlignment::BottomEdge: top = c.h - ph - 4; break;
        case PictureAlignment::BelowCaption: top = caption.bottom + 2; break;
        case PictureAlignment::Behind: break;
        }
        if (static_cast<std::int32_t>(align) >= 5 && dropDown) left -= 8;
    }
    return RECT{left, top, left + pw, top + ph};
}

// DrawPictureShadow: two silhouettes from the average of grey and BackColor, then the picture.
void DrawPictureShadow(const ButtonContext& c, const SurfaceBlock& block, const host::StdPicture* picture, RECT rect) {
    const host::OleColor base = AverageColors(Rgb(0x808080u), c.bg);
    RECT shadow = rect;
    Move(shadow, 2, 2);
    DrawPicture(c, block, picture, shadow, ShiftColor(base, 0.05));
    shadow = rect;
    Move(shadow, 1, 1);
    DrawPicture(c, block, picture, shadow, ShiftColor(base, -0.1));
    DrawPicture(c, block, picture, rect);
}

// DrawCaptionEffect, ending with the caption itself in ForeColor (or grey text).
void DrawCaptionEffect(const ButtonContext& c, const RECT& caption, host::OleColor captionColor) {
    const std::wstring& text = c.model.Caption();
    const bool rtl = c.model.RightToLeft();
    const auto draw = [&](host::OleColor color, std::int32_t dx, std::int32_t dy) {
        DrawCaptionText(c.dc, text, caption, color, dx, dy, rtl);
    };
    const auto outline = [&](host::OleColor color) {
        draw(color, 1, 1);
        draw(color, -1, 1);
        draw(color, 1, -1);
        draw(color, -1, -1);
    };
    switch (static_cast<CaptionEffect>(c.model.CaptionEffects())) {
    case CaptionEffect::None: return;
    case CaptionEffect::Raised: draw(ShiftColor(c.bg, 0.14), -1, -1); break;
    case CaptionEffect::Sunken: draw(ShiftColor(c.bg, 0.14), 1, 1); break;
    case CaptionEffect::Shadow: draw(Rgb(kSilhouetteGrey), 1, 1); break;
    case CaptionEffect::LightOutline: outline(ShiftColor(c.bg, 0.1)); break;
    case CaptionEffect::DarkOutline: outline(ShiftColor(c.bg, -0.1)); break;
    }
    draw(captionColor, 0, 0);
}

void DrawDropDownSymbol(const ButtonContext& c, RECT rect, host::OleColor color) {
    LOGFONTW font{};
    font.lfHeight = 14;
    font.lfWeight = FW_NORMAL;
    font.lfCharSet = SYMBOL_CHARSET;
    lstrcpynW(font.lfFaceName, L"Marlett", LF_FACESIZE);
    const host::UniqueFont marlett(CreateFontIndirectW(&font));
    if (!marlett) return;
    const host::SelectedObject selected(c.dc, marlett.Get());
    SetTextColor(c.dc, color);
    const std::wstring glyph = std::to_wstring(c.model.DropDownSymbol()).substr(0, 1);  // its first digit
    DrawTextW(c.dc, glyph.c_str(), static_cast<int>(glyph.size()), &rect, DT_WORDBREAK);
}

}  // namespace

void DrawPlainFace(const ButtonContext& c) {
    c.UpdateRegion();
    c.FillClient(c.bg);
    DrawForeground(c);
}

void DrawForeground(const ButtonContext& c) {
    const ButtonModel& m = c.model;
    const CommandStyle style = DrawnStyle(c);
    const host::StdPicture* picture = CurrentPicture(c);
    const SIZE pictureSize = picture ? SIZE{picture->Width(), picture->Height()} : SIZE{0, 0};
    const bool dropDown = m.DropDownSymbol() != 0 || m.DropDownSeparator();
    const auto pictureAlign = static_cast<PictureAlignment>(m.PictureAlign());
    const UINT rtl = m.RightToLeft() ? DT_RTLREADING : 0u;

    // Step 2: the right reserve and the caption's block.
    std::int32_t reserve = 8;
    if (dropDown) {
        reserve = pictureAlign == PictureAlignment::RightEdge || pictureAlign == PictureAlignment::RightOfCaption ? 24 : 16;
    }
    RECT caption{0, 0, c.w - reserve, c.h};
    DrawTextW(c.dc, m.Caption().c_str(), static_cast<int>(m.Caption().size()), &caption, DT_CALCRECT | DT_WORDBREAK | rtl);
    PlaceCaption(c, caption, pictureSize, dropDown);
    RECT pictureRect = PlacePicture(c, caption, pictureSize, dropDown);
    RECT dropDownRect{};
    if (m.DropDownSymbol() != 0) dropDownRect = RECT{c.w - 15, Round(c.h / 2.0 - 7), c.w, Round(c.h / 2.0 + 8)};

    if (m.DropDownSeparator() && caption.right < c.w - 8) {
        const COLORREF sample = GetPixel(c.dc, 7, 7);
        const host::OleColor under = sample == CLR_INVALID ? c.bg : static_cast<host::OleColor>(sample);
        c.Line(c.w - 16, 3, c.w - 16, c.h - 3, ShiftColor(under, -0.1));
        c.Line(c.w - 15, 3, c.w - 15, c.h - 3, ShiftColor(under, 0.1));
    }

    const bool down = c.Is(ButtonState::Down);
    using S = CommandStyle;
    if (down && IsOneOf(style, {S::Standard, S::Flat, S::OrangeGradient, S::Plastic, S::SoftBlue, S::GlossyWhite, S::Classic,
                                S::ClassicFlat})) {
        Move(caption, 1, 1);
        Move(pictureRect, 1, 1);
        Move(dropDownRect, 1, 1);
    }

    if (picture) {
        // Every copy of the picture lands within 2 pixels of its rectangle: one block serves them all.
        RECT area{};
        const RECT reach{pictureRect.left - 2, pictureRect.top - 2, pictureRect.right + 2, pictureRect.bottom + 2};
        const RECT surface{0, 0, c.w, c.h};
        IntersectRect(&area, &reach, &surface);
        const SurfaceBlock block(c.dc, VisiblePart(c.dc, area));
        const bool pushed = m.PicturePushOnHover() && c.Is(ButtonState::Hot);
        if (pushed) {
            DrawPicture(c, block, picture, pictureRect, Rgb(kSilhouetteGrey));
            RECT lifted = pictureRect;
            Move(lifted, -2, -2);
            DrawPicture(c, block, picture, lifted);
        } else {
            DrawPicture(c, block, picture, pictureRect);
        }
        if (m.PictureShadow() && !pushed) DrawPictureShadow(c, block, picture, pictureRect);
        block.WriteBack();
    }

    const host::OleColor grayText = Rgb(kGrayTextRef);
    const host::OleColor captionColor = c.enabled ? c.fore : grayText;
    if (m.CaptionEffects() != 0) DrawCaptionEffect(c, caption, captionColor);
    const host::OleColor textColor = !c.enabled ? grayText : c.Is(ButtonState::Hot) ? Rgb(m.ForeColorHover()) : c.fore;
    DrawCaptionText(c.dc, m.Caption(), caption, textColor, 0, 0, m.RightToLeft());

    if (m.DropDownSymbol() != 0) {
        if (down && IsOneOf(style, {S::Standard, S::Flat, S::Plastic, S::SoftBlue, S::Classic, S::ClassicFlat})) {
            Move(dropDownRect, 1, 1);
        }
        DrawDropDownSymbol(c, dropDownRect, captionColor);
    }
    c.result.captionRect = caption;
    c.result.pictureRect = pictureRect;
    c.result.dropDownRect = dropDownRect;
}

}  // namespace tarvo::controls::detail
