#include "FakeSecurityPlatform.h"

#include "registry/RegistryKeyIo.h"

namespace tarvo::testing {

namespace {
constexpr wchar_t kStaging[] = L"HiveStaging";
}

bool FakeSecurityPlatform::EnablePrivilege(const std::wstring& privilegeName) {
    return !refusedPrivileges.contains(privilegeName) &&
           registry::SystemSecurityPlatform().EnablePrivilege(privilegeName);
}

LSTATUS FakeSecurityPlatform::SaveHive(HKEY key, const std::wstring& fileName) {
    const LSTATUS saved = registry::SystemSecurityPlatform().SaveHive(key, fileName);
    if (saved != ERROR_SUCCESS) return saved;
    RegDeleteTreeW(HKEY_CURRENT_USER, kStaging);
    registry::UniqueRegKey staging;
    const LSTATUS created = RegCreateKeyExW(HKEY_CURRENT_USER, kStaging, 0, nullptr, 0, KEY_ALL_ACCESS, nullptr,
                                            staging.Put(), nullptr);
    return created != ERROR_SUCCESS ? created : RegCopyTreeW(key, nullptr, staging.Get());
}

LSTATUS FakeSecurityPlatform::RestoreHive(HKEY key, const std::wstring&) {
    if (restoreStatus) return *restoreStatus;
    registry::UniqueRegKey staging;
    const LSTATUS opened = RegOpenKeyExW(HKEY_CURRENT_USER, kStaging, 0, KEY_READ, staging.Put());
    return opened != ERROR_SUCCESS ? opened : RegCopyTreeW(staging.Get(), nullptr, key);
}

std::optional<DWORD> FakeSecurityPlatform::FileSystemFlags(const std::wstring& root) {
    const auto found = volumeFlags.find(root);
    if (found == volumeFlags.end()) return std::nullopt;
    return found->second;
}

}  // namespace tarvo::testing
