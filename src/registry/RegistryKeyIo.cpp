#include "registry/RegistryKeyIo.h"

#include "registry/Key.h"

namespace tarvo::registry {

namespace {

// NtDeleteKey is the one call that deletes a key through its own handle; ntdll has it on every NT.
struct NtKeyCalls {
    using DeleteKey = LONG(NTAPI*)(HANDLE);
    using ToWin32Error = ULONG(NTAPI*)(LONG);
    DeleteKey deleteKey = nullptr;
    ToWin32Error toWin32Error = nullptr;
};

const NtKeyCalls& NtCalls() {
    static const NtKeyCalls calls = [] {
        NtKeyCalls found;
        if (const HMODULE ntdll = GetModuleHandleW(L"ntdll.dll")) {
            found.deleteKey = reinterpret_cast<NtKeyCalls::DeleteKey>(
                reinterpret_cast<void*>(GetProcAddress(ntdll, "NtDeleteKey")));
            found.toWin32Error = reinterpret_cast<NtKeyCalls::ToWin32Error>(
                reinterpret_cast<void*>(GetProcAddress(ntdll, "RtlNtStatusToDosError")));
        }
        return found;
    }();
    return calls;
}

}  // namespace

UniqueRegKey OpenKey(HKEY parent, const std::wstring& path, REGSAM access) {
    UniqueRegKey key;
    if (RegOpenKeyExW(parent, path.c_str(), 0, access, key.Put()) != ERROR_SUCCESS) key.Release();
    return key;
}

UniqueRegKey CreateKeyPath(HKEY parent, const std::wstring& path) {
    UniqueRegKey key;
    DWORD disposition = 0;
    wchar_t noClass[] = L"";
    if (RegCreateKeyExW(parent, path.c_str(), 0, noClass, REG_OPTION_NON_VOLATILE, KEY_ALL_ACCESS, nullptr, key.Put(),
                        &disposition) != ERROR_SUCCESS) {
        key.Release();
    }
    return key;
}

std::optional<RawValue> QueryRawValue(HKEY key, const std::wstring& name) {
    RawValue value;
    if (Key(key).Read(name, value) != ERROR_SUCCESS) return std::nullopt;
    return value;
}

std::vector<std::wstring> SubkeyNames(HKEY key) {
    std::vector<std::wstring> names;
    for (DWORD index = 0;; ++index) {
        wchar_t name[256] = {};  // a key name has at most 255 characters
        DWORD length = 256;
        if (RegEnumKeyExW(key, index, name, &length, nullptr, nullptr, nullptr, nullptr) != ERROR_SUCCESS) break;
        names.emplace_back(name);  // cut at the first NUL
    }
    return names;
}

LSTATUS OpenKeyNoFollow(HKEY parent, const std::wstring& path, REGSAM access, UniqueRegKey& key) {
    const LSTATUS status = RegOpenKeyExW(parent, path.c_str(), REG_OPTION_OPEN_LINK, access, key.Put());
    if (status != ERROR_SUCCESS) key.Release();
    return status;
}

LSTATUS DeleteOpenKey(HKEY key) {
    const NtKeyCalls& nt = NtCalls();
    if (!nt.deleteKey || !nt.toWin32Error) return ERROR_CALL_NOT_IMPLEMENTED;
    const LONG status = nt.deleteKey(key);
    return status == 0 ? ERROR_SUCCESS : static_cast<LSTATUS>(nt.toWin32Error(status));
}

bool IsRegistryLink(HKEY root, const std::wstring& path) {
    Key key;
    RawValue link;
    return Key(root).Open(path, KEY_QUERY_VALUE, key) == ERROR_SUCCESS &&
           key.Read(L"SymbolicLinkValue", link) == ERROR_SUCCESS && link.type == REG_LINK;
}

}  // namespace tarvo::registry
