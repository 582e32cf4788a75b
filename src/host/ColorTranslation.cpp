#include "host/ColorTranslation.h"

#include <windows.h>
#include <ole2.h>
#include <olectl.h>

namespace tarvo::host {

namespace {

using OleTranslateColorFunction = HRESULT(WINAPI*)(OLE_COLOR, HPALETTE, COLORREF*);

// OLE's automation library is loaded on the first translation that needs it, not with the program:
// loading it (and the COM libraries it pulls in) would add to every start-up. It stays loaded.
OleTranslateColorFunction OleTranslateColorEntry() noexcept {
    static const auto entry = [] {
        const HMODULE oleAut = LoadLibraryExW(L"oleaut32.dll", nullptr, LOAD_LIBRARY_SEARCH_SYSTEM32);
        return oleAut ? reinterpret_cast<OleTranslateColorFunction>(
                            reinterpret_cast<void*>(GetProcAddress(oleAut, "OleTranslateColor")))
                      : nullptr;
    }();
    return entry;
}

}  // namespace

OleColor ResolveColor(OleColor color) noexcept {
    if (!IsSystemColor(color)) return color;
    return static_cast<OleColor>(GetSysColor(static_cast<int>(color & ~kSystemColorFlag)));
}

OleColor TranslateColor(OleColor color) noexcept {
    const OleTranslateColorFunction translate = OleTranslateColorEntry();
    COLORREF rgb = 0;
    if (!translate || FAILED(translate(static_cast<OLE_COLOR>(color), nullptr, &rgb))) return kInvalidColor;
    return static_cast<OleColor>(rgb);
}

}  // namespace tarvo::host
