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
    // The colours controls use are answered here exactly as OleTranslateColor answers them without a
    // palette: an RGB value is itself, a system colour of the classic range (up to
    // COLOR_GRADIENTINACTIVECAPTION, which every version accepts) is GetSysColor of its index. The
    // rest goes to OLE automation, loaded by the first such colour: loading it (and COM with it) for
    // the first paint would add to every start-up.
    if ((color & 0xFF000000u) == 0) return color;
    if ((color & 0xFFFFFF00u) == kSystemColorFlag && (color & 0xFFu) <= COLOR_GRADIENTINACTIVECAPTION) {
        return static_cast<OleColor>(GetSysColor(static_cast<int>(color & 0xFFu)));
    }
    static const SystemFunction<decltype(&OleTranslateColor)> translate(L"oleaut32.dll", "OleTranslateColor");
    COLORREF rgb = 0;
    if (!translate || FAILED(translate(static_cast<OLE_COLOR>(color), nullptr, &rgb))) return kInvalidColor;
    return static_cast<OleColor>(rgb);
}

}  // namespace tarvo::host
