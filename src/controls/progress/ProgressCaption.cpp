// The caption centred on the bar; Dark and Glossy draw it again in a second colour over the bar.
#include <string>

#include "controls/progress/ProgressColors.h"
#include "controls/progress/ProgressStyles.h"
#include "host/UniqueHandle.h"

namespace tarvo::controls::detail {

namespace {

constexpr UINT kCaptionFormat = DT_SINGLELINE;  // left and top aligned, clipped to the rectangle

RECT CentreCaption(HDC dc, const std::wstring& text, std::int32_t width, std::int32_t height) {
    RECT measured{0, 0, 0, 0};
    DrawTextW(dc, text.c_str(), static_cast<int>(text.size()), &measured, kCaptionFormat | DT_CALCRECT);
    const std::int32_t w = measured.right - measured.left;
    const std::int32_t h = measured.bottom - measured.top;
    const std::int32_t left = Coordinate(width / 2.0 - w / 2.0);
    const std::int32_t top = Coordinate(height / 2.0 - h / 2.0);
    return RECT{left, top, left + w, top + h};
}

void DrawText(HDC dc, const std::wstring& text, RECT rect) {
    DrawTextW(dc, text.c_str(), static_cast<int>(text.size()), &rect, kCaptionFormat);
}

}  // namespace

RECT DrawCaption(const PaintContext& c) {
    const auto style = static_cast<ScrollingStyle>(c.model.Scrolling());
    const bool twoTone = style == ScrollingStyle::Dark || style == ScrollingStyle::Glossy;
    const std::wstring text = style == ScrollingStyle::Searching ? std::wstring(L"Searching..") : c.model.ShowText();
    const HFONT font = c.model.Font()->Handle();

    const double barEnd = c.fraction * c.width;
    // One selection of the font for both colours: selecting a font is dearer than drawing the text.
    const host::SelectedObject selected(c.dc, font);
    SetBkMode(c.dc, TRANSPARENT);  // stays in force after the redraw
    SetTextColor(c.dc, style == ScrollingStyle::Dark ? 0xC0C0C0 : 0x000000);
    const RECT caption = CentreCaption(c.dc, text, c.width, c.height);
    if (!(twoTone && barEnd > caption.right)) DrawText(c.dc, text, caption);
    if (twoTone && barEnd >= caption.left) {
        // Once the bar reaches the caption, the whole caption shows in the over-bar colour.
        SetTextColor(c.dc, style == ScrollingStyle::Dark ? host::ResolveColor(LightenColor(c.color, 80)) : 0xFFFFFF);
        DrawText(c.dc, text, caption);
    }
    return caption;
}

}  // namespace tarvo::controls::detail
