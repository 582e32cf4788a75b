#include "controls/button/ButtonAccessible.h"

#include <cwctype>

namespace tarvo::controls {

std::wstring CaptionWithoutPrefix(std::wstring_view caption) {
    std::wstring name;
    for (std::size_t i = 0; i < caption.size(); ++i) {
        if (caption[i] != L'&') {
            name += caption[i];
        } else if (i + 1 < caption.size() && caption[i + 1] == L'&') {
            name += L'&';  // "&&" is a literal ampersand
            ++i;
        }  // a lone "&" only marks the access key
    }
    return name;
}

long ButtonAccessible::Role() const {
    switch (static_cast<ButtonMode>(model_.Mode())) {
    case ButtonMode::Toggle: return ROLE_SYSTEM_CHECKBUTTON;
    case ButtonMode::Option: return ROLE_SYSTEM_RADIOBUTTON;
    default: return ROLE_SYSTEM_PUSHBUTTON;
    }
}

long ButtonAccessible::State(long standardState) const {
    long state = standardState & ~(STATE_SYSTEM_PRESSED | STATE_SYSTEM_CHECKED | STATE_SYSTEM_UNAVAILABLE);
    if (model_.Checked()) {
        state |= STATE_SYSTEM_CHECKED;
    } else if (model_.Mode() == 0 && visual_.state == ButtonState::Down) {
        state |= STATE_SYSTEM_PRESSED;
    }
    if (!model_.Enabled()) state |= STATE_SYSTEM_UNAVAILABLE;  // the window's enabled state is the property
    if (const HWND window = window_.Get(); window && GetFocus() == window) state |= STATE_SYSTEM_FOCUSED;
    return state | STATE_SYSTEM_FOCUSABLE;
}

std::optional<std::wstring> ButtonAccessible::DefaultAction() const {
    switch (static_cast<ButtonMode>(model_.Mode())) {
    case ButtonMode::Toggle: return model_.Value() ? L"Uncheck" : L"Check";
    case ButtonMode::Option: return L"Check";
    default: return L"Press";
    }
}

bool ButtonAccessible::DoDefaultAction() {
    if (!model_.Enabled()) return false;
    return PostMessageW(window_.Get(), BM_CLICK, {}, {}) != FALSE;
}

std::optional<std::wstring> ButtonAccessible::KeyboardShortcut() const {
    const wchar_t key = model_.AccessKey();
    if (!key) return std::nullopt;
    return std::wstring(L"Alt+") + static_cast<wchar_t>(std::towupper(key));
}

}  // namespace tarvo::controls
