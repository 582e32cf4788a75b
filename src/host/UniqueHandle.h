#pragma once
// One RAII owner for every Win32 handle kind the program uses (registry keys: registry/RegistryKeyIo.h).
// Each kind's traits name its handle type, "no handle" value and release; none is closed by hand anywhere.
#include <windows.h>
#include <dbt.h>

#include <utility>

namespace tarvo::host {

template <typename Traits>
class UniqueHandle {
public:
    using Handle = typename Traits::Handle;

    UniqueHandle() noexcept = default;
    explicit UniqueHandle(Handle handle) noexcept : handle_(handle) {}
    UniqueHandle(const UniqueHandle&) = delete;
    UniqueHandle& operator=(const UniqueHandle&) = delete;
    UniqueHandle(UniqueHandle&& other) noexcept : handle_(other.Release()) {}
    UniqueHandle& operator=(UniqueHandle&& other) noexcept {
        if (this != &other) Reset(other.Release());
        return *this;
    }
    ~UniqueHandle() { Reset(); }

    Handle Get() const noexcept { return handle_; }
    explicit operator bool() const noexcept { return handle_ != Traits::Invalid(); }

    // For out-parameters: releases what is held and hands out the slot.
    Handle* Put() noexcept {
        Reset();
        return &handle_;
    }

    Handle Release() noexcept { return std::exchange(handle_, Traits::Invalid()); }

    void Reset(Handle handle = Traits::Invalid()) noexcept {
        const Handle old = std::exchange(handle_, handle);
        if (old != Traits::Invalid()) Traits::Close(old);
    }

    // Closes now and reports whether the platform accepted the close (for callers that report it).
    bool Close() noexcept {
        const Handle old = Release();
        return old == Traits::Invalid() || Traits::Close(old);
    }

private:
    Handle handle_ = Traits::Invalid();
};

struct KernelHandleTraits {  // events, processes, threads, tokens
    using Handle = HANDLE;
    static Handle Invalid() noexcept { return nullptr; }
    static bool Close(Handle h) noexcept { return CloseHandle(h) != FALSE; }
};
struct FileHandleTraits {  // CreateFile results: failure is INVALID_HANDLE_VALUE
    using Handle = HANDLE;
    static Handle Invalid() noexcept { return INVALID_HANDLE_VALUE; }
    static bool Close(Handle h) noexcept { return CloseHandle(h) != FALSE; }
};
struct FindHandleTraits {
    using Handle = HANDLE;
    static Handle Invalid() noexcept { return INVALID_HANDLE_VALUE; }
    static bool Close(Handle h) noexcept { return FindClose(h) != FALSE; }
};
template <typename GdiHandle>
struct GdiObjectTraits {  // pens, brushes, fonts, bitmaps, regions
    using Handle = GdiHandle;
    static Handle Invalid() noexcept { return nullptr; }
    static bool Close(Handle h) noexcept { return DeleteObject(h) != FALSE; }
};
struct MemoryDcTraits {  // CreateCompatibleDC / CreateDC results
    using Handle = HDC;
    static Handle Invalid() noexcept { return nullptr; }
    static bool Close(Handle h) noexcept { return DeleteDC(h) != FALSE; }
};
struct LocalMemoryTraits {  // buffers the platform allocates with LocalAlloc (security descriptors, ACLs)
    using Handle = HLOCAL;
    static Handle Invalid() noexcept { return nullptr; }
    static bool Close(Handle h) noexcept { return LocalFree(h) == nullptr; }
};
struct SidTraits {  // AllocateAndInitializeSid results
    using Handle = PSID;
    static Handle Invalid() noexcept { return nullptr; }
    static bool Close(Handle h) noexcept { return FreeSid(h) == nullptr; }
};
struct WindowTraits {
    using Handle = HWND;
    static Handle Invalid() noexcept { return nullptr; }
    static bool Close(Handle h) noexcept { return DestroyWindow(h) != FALSE; }
};
struct DeviceNotifyTraits {
    using Handle = HDEVNOTIFY;
    static Handle Invalid() noexcept { return nullptr; }
    static bool Close(Handle h) noexcept { return UnregisterDeviceNotification(h) != FALSE; }
};

using UniqueKernelHandle = UniqueHandle<KernelHandleTraits>;
using UniqueFileHandle = UniqueHandle<FileHandleTraits>;
using UniqueFindHandle = UniqueHandle<FindHandleTraits>;
using UniqueFont = UniqueHandle<GdiObjectTraits<HFONT>>;
using UniqueBrush = UniqueHandle<GdiObjectTraits<HBRUSH>>;
using UniquePen = UniqueHandle<GdiObjectTraits<HPEN>>;
using UniqueBitmap = UniqueHandle<GdiObjectTraits<HBITMAP>>;
using UniqueRegion = UniqueHandle<GdiObjectTraits<HRGN>>;
using UniqueMemoryDc = UniqueHandle<MemoryDcTraits>;
using UniqueLocalMemory = UniqueHandle<LocalMemoryTraits>;
using UniqueSid = UniqueHandle<SidTraits>;
using UniqueWindow = UniqueHandle<WindowTraits>;
using UniqueDeviceNotify = UniqueHandle<DeviceNotifyTraits>;

// A window's DC from GetDC, released to its window.
class WindowDc {
public:
    explicit WindowDc(HWND window) noexcept : window_(window), dc_(GetDC(window)) {}
    WindowDc(const WindowDc&) = delete;
    WindowDc& operator=(const WindowDc&) = delete;
    ~WindowDc() {
        if (dc_) ReleaseDC(window_, dc_);
    }
    HDC Get() const noexcept { return dc_; }
    explicit operator bool() const noexcept { return dc_ != nullptr; }

private:
    HWND window_;
    HDC dc_;
};

// Selects a GDI object into a DC and puts the previous one back on scope exit.
class SelectedObject {
public:
    SelectedObject(HDC dc, HGDIOBJ object) noexcept : dc_(dc), previous_(object ? SelectObject(dc, object) : nullptr) {}
    SelectedObject(const SelectedObject&) = delete;
    SelectedObject& operator=(const SelectedObject&) = delete;
    ~SelectedObject() {
        if (previous_ && previous_ != HGDI_ERROR) SelectObject(dc_, previous_);
    }

private:
    HDC dc_;
    HGDIOBJ previous_;
};

}  // namespace tarvo::host
