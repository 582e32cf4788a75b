#include "system/WindowStyle.h"

#include <cwctype>

namespace tarvo::system {

namespace {

constexpr int kClassNameBuffer = 1024;

std::wstring Lowered(std::wstring text) {
    for (wchar_t& c : text) c = static_cast<wchar_t>(std::towlower(c));
    return text;
}

}  // namespace

void RefreshShell() {
    DWORD_PTR unused = 0;
    SendMessageTimeoutW(HWND_BROADCAST, WM_WININICHANGE, SPI_SETNONCLIENTMETRICS, 0, SMTO_ABORTIFHUNG, 0, &unused);
    EnumWindows(EnumShellWindowsProc, 0);
}

std::wstring GetWindowClassName(HWND window) {
    wchar_t buffer[kClassNameBuffer] = {};
    const int length = GetClassNameW(window, buffer, kClassNameBuffer);
    return length > 0 ? std::wstring(buffer, static_cast<std::size_t>(length)) : std::wstring();
}

BOOL CALLBACK EnumShellWindowsProc(HWND window, LPARAM /*lParam*/) {
    const std::wstring name = Lowered(GetWindowClassName(window));
    if (name.find(L"cabinetwclass") != std::wstring::npos || name.find(L"progman") != std::wstring::npos) {
        PostMessageW(window, WM_ACTIVATE, WA_ACTIVE, 0);
        PostMessageW(window, WM_SYSKEYDOWN, VK_F5, 0);
        PostMessageW(window, WM_SYSKEYUP, VK_F5, 0);
    }
    return TRUE;
}

}  // namespace tarvo::system
