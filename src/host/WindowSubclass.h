#pragma once
// RAII window subclassing through the common controls' SetWindowSubclass / DefSubclassProc, so no
// window procedure is ever replaced by hand. The procedure sees each message before the window's
// previous procedure and passes it on with CallPrevious (or answers it itself). The subclass is
// removed when the object goes or when the window is destroyed, whichever comes first; destroying
// the object afterwards is safe. Install and destroy on the window's own thread.
#include <windows.h>

#include <functional>
#include <memory>

namespace tarvo::host {

class WindowSubclass {
public:
    using Procedure = std::function<LRESULT(HWND, UINT, WPARAM, LPARAM)>;

    WindowSubclass() noexcept = default;
    WindowSubclass(const WindowSubclass&) = delete;
    WindowSubclass& operator=(const WindowSubclass&) = delete;
    ~WindowSubclass() { Remove(); }

    // Installs procedure on window (removing any earlier installation of this object first).
    // Returns false, and holds nothing, when the platform refuses.
    bool Install(HWND window, Procedure procedure);
    void Remove() noexcept;
    bool Installed() const noexcept { return window_ != nullptr; }
    HWND Window() const noexcept { return window_; }

    // The window's previous procedure for this message (DefSubclassProc).
    static LRESULT CallPrevious(HWND window, UINT message, WPARAM wParam, LPARAM lParam) noexcept;

private:
    static LRESULT CALLBACK Dispatch(HWND window, UINT message, WPARAM wParam, LPARAM lParam,
                                     UINT_PTR id, DWORD_PTR self) noexcept;

    HWND window_ = nullptr;
    // Shared so that a procedure that ends its own subclass (or its owner) is not destroyed while it runs.
    std::shared_ptr<Procedure> procedure_;
};

}  // namespace tarvo::host
