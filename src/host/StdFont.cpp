#include "host/StdFont.h"

#include <algorithm>
#include <cmath>
#include <cwchar>
#include <utility>

#include "host/VbMath.h"

namespace tarvo::host {

int ScreenDpi() {
    WindowDc screen(nullptr);
    if (!screen) return 96;
    const int dpi = GetDeviceCaps(screen.Get(), LOGPIXELSY);
    return dpi > 0 ? dpi : 96;
}

FontDescription FontDescription::FromLogFont(const LOGFONTW& logFont, int dpi) {
    FontDescription description;
    description.name = logFont.lfFaceName;
    // A character height (negative) is the em size; a cell height (positive) is close enough.
    description.size = std::abs(static_cast<double>(logFont.lfHeight)) * 72.0 / dpi;
    description.weight = logFont.lfWeight == 0 ? FW_NORMAL : static_cast<int>(logFont.lfWeight);
    description.italic = logFont.lfItalic != 0;
    description.underline = logFont.lfUnderline != 0;
    description.strikethrough = logFont.lfStrikeOut != 0;
    description.charset = logFont.lfCharSet;
    return description;
}

LOGFONTW FontDescription::ToLogFont(int dpi) const {
    LOGFONTW logFont{};
    logFont.lfHeight = -VbRound(size * dpi / 72.0);
    logFont.lfWeight = weight;
    logFont.lfItalic = italic ? TRUE : FALSE;
    logFont.lfUnderline = underline ? TRUE : FALSE;
    logFont.lfStrikeOut = strikethrough ? TRUE : FALSE;
    logFont.lfCharSet = static_cast<BYTE>(charset);
    logFont.lfQuality = DEFAULT_QUALITY;
    const std::size_t count = std::min(name.size(), static_cast<std::size_t>(LF_FACESIZE - 1));
    std::wmemcpy(logFont.lfFaceName, name.data(), count);
    logFont.lfFaceName[count] = L'\0';
    return logFont;
}

FontSubscription::FontSubscription(FontSubscription&& other) noexcept
    : font_(std::move(other.font_)), id_(std::exchange(other.id_, 0)) {}

FontSubscription& FontSubscription::operator=(FontSubscription&& other) noexcept {
    if (this != &other) {
        Reset();
        font_ = std::move(other.font_);
        id_ = std::exchange(other.id_, 0);
    }
    return *this;
}

void FontSubscription::Reset() noexcept {
    if (auto font = font_.lock()) font->handlers_.erase(id_);
    font_.reset();
    id_ = 0;
}

std::shared_ptr<StdFont> StdFont::Create(FontDescription description) {
    return std::make_shared<StdFont>(PrivateTag{}, std::move(description));
}

void StdFont::Description(const FontDescription& description) {
    if (description == description_) return;
    description_ = description;
    Changed();
}

void StdFont::Name(const std::wstring& name) {
    FontDescription changed = description_;
    changed.name = name;
    Description(changed);
}

void StdFont::Size(double points) {
    FontDescription changed = description_;
    changed.size = points;
    Description(changed);
}

void StdFont::Bold(bool bold) {
    FontDescription changed = description_;
    changed.weight = bold ? FW_BOLD : FW_NORMAL;
    Description(changed);
}

void StdFont::Italic(bool italic) {
    FontDescription changed = description_;
    changed.italic = italic;
    Description(changed);
}

HFONT StdFont::Handle() const {
    if (!handle_) {
        const LOGFONTW logFont = description_.ToLogFont(ScreenDpi());
        handle_.Reset(CreateFontIndirectW(&logFont));
    }
    return handle_.Get();
}

FontSubscription StdFont::Subscribe(std::function<void()> handler) {
    const int id = nextId_++;
    handlers_.emplace(id, std::move(handler));
    return FontSubscription(weak_from_this(), id);
}

void StdFont::Changed() {
    handle_.Reset();
    // Copy first: a handler may subscribe or unsubscribe while it runs.
    const auto handlers = handlers_;
    for (const auto& [id, handler] : handlers) handler();
}

}  // namespace tarvo::host
