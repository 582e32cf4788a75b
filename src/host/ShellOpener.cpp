#include "host/ShellOpener.h"

#include <shellapi.h>

namespace tarvo::host {

bool Win32ShellOpener::Open(HWND owner, const std::wstring& address) {
    // ShellExecute reports success as a value above 32.
    const auto result = reinterpret_cast<INT_PTR>(ShellExecuteW(owner, L"open", address.c_str(), nullptr, nullptr, SW_SHOWNORMAL));
    return result > 32;
}

}  // namespace tarvo::host
