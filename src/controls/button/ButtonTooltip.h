#pragma once
// The Command button's own tooltip: a fresh tooltips_class32 window made at each hover that makes
// the button Hot, so a changed text, title or look shows at the next hover. The tooltip watches the
// button's mouse messages itself (TTF_SUBCLASS) and goes with the button window at the latest.
#include <windows.h>

#include <cstdint>
#include <string>

#include "host/ColorTranslation.h"
#include "host/UniqueHandle.h"

namespace tarvo::controls {

struct TooltipLook {
    std::wstring text;
    std::wstring title;
    std::int32_t icon = 0;     // TTI_NONE .. TTI_ERROR
    bool balloon = false;
    bool rightToLeft = false;
    host::OleColor backColor = 0;  // 0 keeps the system's tooltip colour
};

class ButtonTooltip {
public:
    static constexpr int kMaxTipWidth = 240;

    // Destroys the previous tooltip and makes one for `button` with `look`. Failures (no window, the
    // tooltip's own messages) are ignored: the button works without its tooltip.
    void Create(HWND button, HINSTANCE instance, const TooltipLook& look);
    void Destroy() noexcept { window_.Reset(); }
    HWND Window() const noexcept { return window_.Get(); }

private:
    host::UniqueWindow window_;
};

}  // namespace tarvo::controls
