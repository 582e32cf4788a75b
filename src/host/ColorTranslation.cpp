#include "host/ColorTranslation.h"

#include <windows.h>
#include <ole2.h>
#include <olectl.h>

#include "host/SystemFunction.h"

namespace tarvo::host {

OleColor ResolveColor(OleColor color) noexcept {
    if (!IsSystemColor(color)) return color;
    return static_cast<OleColor>(GetSysColor(static_cast<int>(color & ~kSystemColorFlag)));
}

OleColor TranslateColor(OleColor color) noexcept {
    // OLE's automation library is loaded by the first translation that needs it, not with the program.
    static const SystemFunction<decltype(&OleTranslateColor)> translate(L"oleaut32.dll", "OleTranslateColor");
    COLORREF rgb = 0;
    if (!translate || FAILED(translate(static_cast<OLE_COLOR>(color), nullptr, &rgb))) return kInvalidColor;
    return static_cast<OleColor>(rgb);
}

}  // namespace tarvo::host
