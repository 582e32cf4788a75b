#include "support/RegistryLinkKey.h"

#include <stdexcept>
#include <vector>

#include "registry/RegistryKeyIo.h"

namespace tarvo::testing {

std::wstring RegistryInternalName(HKEY root, const std::wstring& path) {
    using QueryKey = LONG(NTAPI*)(HANDLE, int, PVOID, ULONG, PULONG);
    const auto query = reinterpret_cast<QueryKey>(
        reinterpret_cast<void*>(GetProcAddress(GetModuleHandleW(L"ntdll.dll"), "NtQueryKey")));
    registry::UniqueRegKey key;
    if (!query || RegOpenKeyExW(root, path.c_str(), 0, KEY_QUERY_VALUE, key.Put()) != ERROR_SUCCESS) {
        throw std::runtime_error("cannot open a link's target");
    }
    constexpr int kKeyNameInformation = 3;  // KEY_NAME_INFORMATION: byte length, then the name
    std::vector<BYTE> buffer(4096, 0);
    ULONG got = 0;
    if (query(key.Get(), kKeyNameInformation, buffer.data(), static_cast<ULONG>(buffer.size()), &got) != 0) {
        throw std::runtime_error("cannot read a key's registry name");
    }
    const ULONG bytes = *reinterpret_cast<const ULONG*>(buffer.data());
    return std::wstring(reinterpret_cast<const wchar_t*>(buffer.data() + sizeof(ULONG)), bytes / sizeof(wchar_t));
}

RegistryLinkKey::RegistryLinkKey(HKEY root, const std::wstring& path, const std::wstring& target)
    : root_(root), path_(path) {
    const std::wstring internalName = RegistryInternalName(root, target);
    registry::UniqueRegKey link;
    if (RegCreateKeyExW(root, path.c_str(), 0, nullptr, REG_OPTION_CREATE_LINK, KEY_ALL_ACCESS | KEY_CREATE_LINK,
                        nullptr, link.Put(), nullptr) != ERROR_SUCCESS ||
        RegSetValueExW(link.Get(), L"SymbolicLinkValue", 0, REG_LINK,
                       reinterpret_cast<const BYTE*>(internalName.data()),
                       static_cast<DWORD>(internalName.size() * sizeof(wchar_t))) != ERROR_SUCCESS) {
        throw std::runtime_error("cannot create a registry link");
    }
}

RegistryLinkKey::~RegistryLinkKey() {
    // Removed as the link: the sandbox's own clean-up would follow it.
    registry::UniqueRegKey link;
    if (registry::OpenKeyNoFollow(root_, path_, DELETE, link) == ERROR_SUCCESS) registry::DeleteOpenKey(link.Get());
}

}  // namespace tarvo::testing
