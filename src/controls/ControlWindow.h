#pragma once
// What the controls' window classes share: registering a class once per process, and painting
// between BeginPaint and EndPaint.
#include <windows.h>

namespace tarvo::controls {

// Registers a control's window class with the arrow cursor unless the module has it already; false
// when the platform refuses.
bool RegisterControlClass(HINSTANCE instance, const wchar_t* className, WNDPROC procedure, UINT style);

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
