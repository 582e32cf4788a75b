#include "host/WindowSubclass.h"

#include <commctrl.h>

namespace tarvo::host {

bool WindowSubclass::Install(HWND window, Procedure procedure) {
    Remove();
    if (!window || !procedure) return false;
    procedure_ = std::make_shared<Procedure>(std::move(procedure));
    // The object's address is both the subclass id and its reference data: two objects can watch
    // the same window, and one object never installs twice.
    if (!SetWindowSubclass(window, &WindowSubclass::Dispatch, reinterpret_cast<UINT_PTR>(this),
                           reinterpret_cast<DWORD_PTR>(this))) {
        procedure_ = nullptr;
        return false;
    }
    window_ = window;
    return true;
}

void WindowSubclass::Remove() noexcept {
    if (!window_) return;
    RemoveWindowSubclass(window_, &WindowSubclass::Dispatch, reinterpret_cast<UINT_PTR>(this));
    window_ = nullptr;
    procedure_ = nullptr;
}

LRESULT WindowSubclass::CallPrevious(HWND window, UINT message, WPARAM wParam, LPARAM lParam) noexcept {
    return DefSubclassProc(window, message, wParam, lParam);
}

LRESULT CALLBACK WindowSubclass::Dispatch(HWND window, UINT message, WPARAM wParam, LPARAM lParam,
                                          UINT_PTR, DWORD_PTR self) noexcept {
    auto* subclass = reinterpret_cast<WindowSubclass*>(self);
    if (message == WM_NCDESTROY) {
        // The window goes first: pass the message on, then let go so the object's end does nothing.
        const LRESULT result = DefSubclassProc(window, message, wParam, lParam);
        subclass->Remove();
        return result;
    }
    const std::shared_ptr<Procedure> procedure = subclass->procedure_;
    if (!procedure) return DefSubclassProc(window, message, wParam, lParam);
    try {
        return (*procedure)(window, message, wParam, lParam);
    } catch (...) {
        // No exception may cross the window procedure; the message still reaches the window.
        return DefSubclassProc(window, message, wParam, lParam);
    }
}

}  // namespace tarvo::host
