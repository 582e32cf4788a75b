#include "registry/RegistryKeyIo.h"

#include <algorithm>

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

host::UniqueRegKey OpenKey(HKEY parent, const std::wstring& path, REGSAM access) {
    host::UniqueRegKey key;
    if (RegOpenKeyExW(parent, path.c_str(), 0, access, key.Put()) != ERROR_SUCCESS) key.Release();
    return key;
}

host::UniqueRegKey CreateKeyPath(HKEY parent, const std::wstring& path) {
    host::UniqueRegKey key;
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
    DWORD size = 0;
    LSTATUS status = RegQueryValueExW(key, name.c_str(), nullptr, &value.type, nullptr, &size);
    if (status != ERROR_SUCCESS && status != ERROR_MORE_DATA) return std::nullopt;
    for (;;) {
        // Never a null buffer: with one, the call would report success for data it did not copy.
        value.data.assign(std::max<DWORD>(size, 1), 0);
        DWORD got = size;
        status = RegQueryValueExW(key, name.c_str(), nullptr, &value.type, value.data.data(), &got);
        if (status == ERROR_MORE_DATA) {
            size = std::max<DWORD>(got, size + 1);  // the value grew meanwhile
            continue;
        }
        if (status != ERROR_SUCCESS) return std::nullopt;
        value.data.resize(std::min(got, size));
        return value;
    }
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

LSTATUS OpenKeyNoFollow(HKEY parent, const std::wstring& path, REGSAM access, host::UniqueRegKey& key) {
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

namespace {
constexpr SECURITY_INFORMATION kSecurityParts = OWNER_SECURITY_INFORMATION | GROUP_SECURITY_INFORMATION | DACL_SECURITY_INFORMATION;
}  // namespace

bool IsRegistryLink(HKEY root, const std::wstring& path) {
    host::UniqueRegKey key;
    if (OpenKeyNoFollow(root, path, KEY_QUERY_VALUE, key) != ERROR_SUCCESS) return false;
    const std::optional<RawValue> link = QueryRawValue(key.Get(), L"SymbolicLinkValue");
    return link && link->type == REG_LINK;
}

// One call for the usual descriptor, which fits the first guess; a larger one is read at its size.
host::ByteArray ReadKeySecurity(HKEY key) {
    DWORD size = 512;
    host::ByteArray bytes(size);
    LSTATUS status = RegGetKeySecurity(key, kSecurityParts, bytes.data(), &size);
    while (status == ERROR_INSUFFICIENT_BUFFER && size > bytes.size()) {
        bytes.resize(size);
        status = RegGetKeySecurity(key, kSecurityParts, bytes.data(), &size);
    }
    if (status != ERROR_SUCCESS) return {};
    bytes.resize(size);
    return bytes;
}

bool WriteKeySecurity(HKEY key, const host::ByteArray& descriptor) {
    auto* bytes = const_cast<std::uint8_t*>(descriptor.data());
    return RegSetKeySecurity(key, kSecurityParts, bytes) == ERROR_SUCCESS ||
           RegSetKeySecurity(key, DACL_SECURITY_INFORMATION, bytes) == ERROR_SUCCESS;
}

}  // namespace tarvo::registry
