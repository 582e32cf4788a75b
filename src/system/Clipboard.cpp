#include "system/Clipboard.h"

#include <cstring>

#include "host/UniqueHandle.h"

namespace tarvo::system {

namespace {

struct GlobalMemoryTraits {  // GlobalAlloc results until the clipboard takes them over
    using Handle = HGLOBAL;
    static Handle Invalid() noexcept { return nullptr; }
    static bool Close(Handle h) noexcept { return GlobalFree(h) == nullptr; }
};
using UniqueGlobalMemory = host::UniqueHandle<GlobalMemoryTraits>;

// The clipboard is open for the life of this object.
class OpenedClipboard {
public:
    explicit OpenedClipboard(HWND owner) {
        // Another program may hold it for a moment (clipboard managers, remote desktop): try a few times.
        for (int attempt = 0; attempt < 5 && !open_; ++attempt) {
            open_ = OpenClipboard(owner) != FALSE;
            if (!open_) Sleep(10);
        }
    }
    ~OpenedClipboard() {
        if (open_) CloseClipboard();
    }
    OpenedClipboard(const OpenedClipboard&) = delete;
    OpenedClipboard& operator=(const OpenedClipboard&) = delete;
    explicit operator bool() const { return open_; }

private:
    bool open_ = false;
};

}  // namespace

bool CopyTextToClipboard(HWND owner, const std::wstring& text) {
    const std::size_t bytes = (text.size() + 1) * sizeof(wchar_t);
    UniqueGlobalMemory memory(GlobalAlloc(GMEM_MOVEABLE, bytes));
    if (!memory) return false;
    void* target = GlobalLock(memory.Get());
    if (!target) return false;
    std::memcpy(target, text.c_str(), bytes);
    GlobalUnlock(memory.Get());

    OpenedClipboard clipboard(owner);
    if (!clipboard || !EmptyClipboard()) return false;
    if (!SetClipboardData(CF_UNICODETEXT, memory.Get())) return false;
    memory.Release();  // the clipboard owns it now
    return true;
}

std::wstring ClipboardText(HWND owner) {
    OpenedClipboard clipboard(owner);
    if (!clipboard) return {};
    const HANDLE data = GetClipboardData(CF_UNICODETEXT);
    if (!data) return {};
    const auto* text = static_cast<const wchar_t*>(GlobalLock(data));
    if (!text) return {};
    // Never read past the block, even if it lacks its terminating NUL.
    const std::size_t capacity = GlobalSize(data) / sizeof(wchar_t);
    std::size_t length = 0;
    while (length < capacity && text[length] != L'\0') ++length;
    std::wstring result(text, length);
    GlobalUnlock(data);
    return result;
}

}  // namespace tarvo::system
