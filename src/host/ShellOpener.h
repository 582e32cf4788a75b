#pragma once
// Opening a document or web address through the shell goes through this seam: the program asks the
// shell, tests record the request.
#include <windows.h>

#include <string>

namespace tarvo::host {

class ShellOpener {
public:
    virtual ~ShellOpener() = default;
    // The shell's "open" verb on the address, owned by `owner`, no parameters, no folder, shown
    // normally. True when the shell accepted it.
    virtual bool Open(HWND owner, const std::wstring& address) = 0;
};

class Win32ShellOpener final : public ShellOpener {
public:
    bool Open(HWND owner, const std::wstring& address) override;
};

}  // namespace tarvo::host
