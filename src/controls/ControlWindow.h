#pragma once
// What the controls' window classes share: registering a class once per process, the window procedure
// that ties the control object to its window, and painting between BeginPaint and EndPaint.
#include <windows.h>

namespace tarvo::controls {

// Registers a control's window class with the arrow cursor unless the module has it already; false
// when the platform refuses.
bool RegisterControlClass(HINSTANCE instance, const wchar_t* className, WNDPROC procedure, UINT style);

// The window procedure of a control class whose object creates its window with itself as the creation
// parameter. WM_NCCREATE ties the object to the window (`Attach(window)`), WM_NCDESTROY unties it
// (`Detach()`: the window is already going), and every other message goes to `HandleMessage`; no
// exception crosses the platform's frames, the message then gets the default handling.
template <typename Control>
LRESULT CALLBACK ControlWindowProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) noexcept {
    if (message == WM_NCCREATE) {
        auto* self = static_cast<Control*>(reinterpret_cast<CREATESTRUCTW*>(lParam)->lpCreateParams);
        SetWindowLongPtrW(window, GWLP_USERDATA, reinterpret_cast<LONG_PTR>(self));
        self->Attach(window);
    }
    auto* self = reinterpret_cast<Control*>(GetWindowLongPtrW(window, GWLP_USERDATA));
    if (!self) return DefWindowProcW(window, message, wParam, lParam);
    if (message == WM_NCDESTROY) {
        SetWindowLongPtrW(window, GWLP_USERDATA, 0);
        self->Detach();
        return DefWindowProcW(window, message, wParam, lParam);
    }
    try {
        return self->HandleMessage(message, wParam, lParam);
    } catch (...) {
        return DefWindowProcW(window, message, wParam, lParam);
    }
}

// BeginPaint and EndPaint as a pair: the window is validated even when the redraw throws.
class PaintScope {
public:
    explicit PaintScope(HWND window) noexcept : window_(window) { BeginPaint(window_, &paint_); }
    PaintScope(const PaintScope&) = delete;
    PaintScope& operator=(const PaintScope&) = delete;
    ~PaintScope() { EndPaint(window_, &paint_); }
    HDC Dc() const noexcept { return paint_.hdc; }

private:
    HWND window_;
    PAINTSTRUCT paint_{};
};

}  // namespace tarvo::controls
