#include "host/ColorTranslation.h"

#include <windows.h>
#include <ole2.h>
#include <olectl.h>

namespace tarvo::host {

OleColor ResolveColor(OleColor color) noexcept {
    if (!IsSystemColor(color)) return color;
    return static_cast<OleColor>(GetSysColor(static_cast<int>(color & ~kSystemColorFlag)));
}

OleColor TranslateColor(OleColor color) noexcept {
    COLORREF rgb = 0;
    if (FAILED(OleTranslateColor(static_cast<OLE_COLOR>(color), nullptr, &rgb))) return kInvalidColor;
    return static_cast<OleColor>(rgb);
}

}  // namespace tarvo::host
