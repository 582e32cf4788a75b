#pragma once
// Functions of system DLLs the program needs seldom (the save dialog, screen readers, COM strings and
// memory, the known folders, file-name patterns, timer periods, colour translation) are found when
// first needed instead of imported: an import loads its DLL, and every DLL that one pulls in, at each
// start-up, before the window can appear.
#include <windows.h>

#include <utility>

namespace tarvo::host {

// `name` exported by `dll`, which is loaded from the system folder only (never from the program's or
// the current folder); null when either is missing. The DLL stays loaded.
FARPROC FindSystemFunction(const wchar_t* dll, const char* name) noexcept;

// One such function, found when the object is made. Keep it as a function-local static where the
// function is called, so it is looked up once, on first use, and only by code that uses it:
//     static const host::SystemFunction<decltype(&SysAllocStringLen)> allocate(L"oleaut32.dll", "SysAllocStringLen");
//     if (allocate) text = allocate(data, length);
template <typename Function>
class SystemFunction {
public:
    SystemFunction(const wchar_t* dll, const char* name) noexcept
        : entry_(reinterpret_cast<Function>(reinterpret_cast<void*>(FindSystemFunction(dll, name)))) {}

    explicit operator bool() const noexcept { return entry_ != nullptr; }

    // Calls the function; only when the object is true.
    template <typename... Args>
    decltype(auto) operator()(Args&&... args) const {
        return entry_(std::forward<Args>(args)...);
    }

private:
    Function entry_;
};

}  // namespace tarvo::host
