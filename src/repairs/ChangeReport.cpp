#include "repairs/ChangeReport.h"

#include <cwctype>

#include "host/UniqueHandle.h"
#include "registry/Key.h"
#include "registry/RootNames.h"

namespace tarvo::repairs {

void GroupTally::Failed(const std::wstring& why, const std::wstring& what) {
    ++changes;
    if (failed++ == 0) {
        reason = why;
        target = what;
    }
}

std::wstring FailureLine(std::wstring_view text, const GroupTally& tally) {
    return std::wstring(text) + L" failed: " + std::to_wstring(tally.failed) + L" of " + std::to_wstring(tally.changes) +
           L" changes (" + tally.reason + L": " + tally.target + L")";
}

std::wstring ShortErrorText(DWORD error) {
    switch (error) {
    case ERROR_ACCESS_DENIED: return L"access denied";
    case ERROR_FILE_NOT_FOUND: return L"not found";
    case ERROR_PATH_NOT_FOUND: return L"path not found";
    case ERROR_SHARING_VIOLATION:
    case ERROR_LOCK_VIOLATION: return L"in use";
    case ERROR_WRITE_PROTECT: return L"write protected";
    case ERROR_DISK_FULL:
    case ERROR_HANDLE_DISK_FULL: return L"disk full";
    case ERROR_KEY_DELETED: return L"key deleted";
    case ERROR_CHILD_MUST_BE_VOLATILE: return L"parent key is volatile";
    default: break;
    }
    wchar_t* buffer = nullptr;
    const DWORD length = FormatMessageW(FORMAT_MESSAGE_ALLOCATE_BUFFER | FORMAT_MESSAGE_FROM_SYSTEM | FORMAT_MESSAGE_IGNORE_INSERTS,
                                        nullptr, error, 0, reinterpret_cast<wchar_t*>(&buffer), 0, nullptr);
    const host::UniqueLocalMemory owned(buffer);
    std::wstring text = length ? std::wstring(buffer, length) : L"error " + std::to_wstring(error);
    while (!text.empty() && (text.back() == L'\n' || text.back() == L'\r' || text.back() == L'.' || text.back() == L' ')) {
        text.pop_back();
    }
    if (!text.empty()) text[0] = static_cast<wchar_t>(towlower(text[0]));
    return text;
}

std::wstring RegistryPathText(registry::RegistryRoot root, std::wstring_view key) {
    return registry::RootShortName(root) + L"\\" + std::wstring(key);
}

bool KeyPresent(registry::RegistryRoot root, std::wstring_view key) {
    const LSTATUS status = registry::Key(registry::ToHkey(root)).TryOpen(std::wstring(key), KEY_QUERY_VALUE);
    return status != ERROR_FILE_NOT_FOUND && status != ERROR_PATH_NOT_FOUND && status != ERROR_INVALID_HANDLE;
}

DWORD WhyKeyCannotChange(registry::RegistryRoot root, std::wstring_view key, REGSAM access) {
    const registry::Key rootKey(registry::ToHkey(root));
    std::wstring path(key);
    LSTATUS status = rootKey.TryOpen(path, access);
    // A missing key: the write would have created it under its deepest existing ancestor.
    while (status == ERROR_FILE_NOT_FOUND) {
        const auto slash = path.rfind(L'\\');
        if (slash == std::wstring::npos) {
            status = rootKey.TryOpen(L"", KEY_CREATE_SUB_KEY, registry::LastLink::Follow);
            break;
        }
        path.resize(slash);
        status = rootKey.TryOpen(path, KEY_CREATE_SUB_KEY);
    }
    return status == ERROR_SUCCESS ? ERROR_ACCESS_DENIED : static_cast<DWORD>(status);
}

}  // namespace tarvo::repairs
