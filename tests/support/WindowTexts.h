#pragma once
// A window's text and class name as tests read them; the text through a message that gives up on a
// hung window, so a window of another process can be read too.
#include <windows.h>

#include <string>

namespace tarvo::testing {

inline std::wstring WindowText(HWND window) {
    wchar_t text[512] = {};
    SendMessageTimeoutW(window, WM_GETTEXT, 512, reinterpret_cast<LPARAM>(text), SMTO_ABORTIFHUNG, 5000, nullptr);
    return text;
}

inline std::wstring ClassName(HWND window) {
    wchar_t name[64] = {};
    GetClassNameW(window, name, 64);
    return name;
}

}  // namespace tarvo::testing
