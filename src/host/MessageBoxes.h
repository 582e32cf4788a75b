#pragma once
// Message boxes go through this seam: the program shows real ones, tests record what would be shown
// and answer with a scripted button.
#include <windows.h>

#include <string>

namespace tarvo::host {

class MessageBoxes {
public:
    virtual ~MessageBoxes() = default;
    // Shows a modal box owned by `owner` (may be null) and returns the button pressed (IDOK, IDYES...).
    virtual int Show(HWND owner, const std::wstring& text, const std::wstring& title, UINT style) = 0;
};

class Win32MessageBoxes final : public MessageBoxes {
public:
    int Show(HWND owner, const std::wstring& text, const std::wstring& title, UINT style) override {
        return MessageBoxW(owner, text.c_str(), title.c_str(), style);
    }
};

// The process's real message boxes (stateless, shared).
MessageBoxes& SystemMessageBoxes();

}  // namespace tarvo::host
