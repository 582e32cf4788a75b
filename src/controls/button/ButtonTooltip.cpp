#include "controls/button/ButtonTooltip.h"

#include <commctrl.h>

namespace tarvo::controls {

void ButtonTooltip::Create(HWND button, HINSTANCE instance, const TooltipLook& look) {
    Destroy();
    DWORD style = TTS_ALWAYSTIP | TTS_NOPREFIX;
    if (look.balloon) style |= TTS_BALLOON;
    DWORD exStyle{};
    if (look.rightToLeft) exStyle = WS_EX_LAYOUTRTL;
    window_.Reset(CreateWindowExW(exStyle, TOOLTIPS_CLASSW, nullptr, style, CW_USEDEFAULT, CW_USEDEFAULT, CW_USEDEFAULT,
                                  CW_USEDEFAULT, button, nullptr, instance, nullptr));
    const HWND tip = window_.Get();
    if (!tip) return;
    // The drop shadow is a class style: every tooltip of the process shows it from now on.
    SetClassLongPtrW(tip, GCL_STYLE, GetClassLongPtrW(tip, GCL_STYLE) | CS_DROPSHADOW);

    TOOLINFOW tool{};
    tool.cbSize = TTTOOLINFOW_V2_SIZE;  // understood by every common-controls version
    tool.uFlags = TTF_IDISHWND | TTF_SUBCLASS;
    tool.hwnd = button;
    tool.uId = reinterpret_cast<UINT_PTR>(button);
    GetClientRect(button, &tool.rect);
    tool.hinst = instance;
    std::wstring text = look.text;  // the message takes a non-const pointer
    tool.lpszText = text.data();
    SendMessageW(tip, TTM_ADDTOOLW, {}, reinterpret_cast<LPARAM>(&tool));

    if (!look.title.empty()) {
        SendMessageW(tip, TTM_SETTITLEW, static_cast<WPARAM>(look.icon), reinterpret_cast<LPARAM>(look.title.c_str()));
    }
    SendMessageW(tip, TTM_SETMAXTIPWIDTH, {}, kMaxTipWidth);
    if (look.backColor != 0) {  // 0 keeps the system's tooltip colour
        SendMessageW(tip, TTM_SETTIPBKCOLOR, static_cast<WPARAM>(host::TranslateColor(look.backColor)), {});
    }
}

}  // namespace tarvo::controls
