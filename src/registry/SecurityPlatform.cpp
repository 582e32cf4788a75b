#include "registry/SecurityPlatform.h"

#include "host/AppIdentity.h"
#include "host/UniqueHandle.h"

namespace tarvo::registry {

bool Win32SecurityPlatform::EnablePrivilege(const std::wstring& privilegeName) {
    host::UniqueKernelHandle token;
    if (!OpenProcessToken(GetCurrentProcess(), TOKEN_ADJUST_PRIVILEGES | TOKEN_QUERY, token.Put())) return false;
    TOKEN_PRIVILEGES wanted{};
    wanted.PrivilegeCount = 1;
    wanted.Privileges[0].Attributes = SE_PRIVILEGE_ENABLED;
    if (!LookupPrivilegeValueW(nullptr, privilegeName.c_str(), &wanted.Privileges[0].Luid)) return false;
    TOKEN_PRIVILEGES previous{};
    DWORD previousSize = sizeof previous;
    SetLastError(ERROR_SUCCESS);
    if (!AdjustTokenPrivileges(token.Get(), FALSE, &wanted, sizeof wanted, &previous, &previousSize)) return false;
    // The call succeeds for a privilege the token does not hold; it then says so in the last error.
    return GetLastError() == ERROR_SUCCESS;
}

LSTATUS Win32SecurityPlatform::SaveHive(HKEY key, const std::wstring& fileName) {
    return calls_.saveKey(key, fileName.c_str(), nullptr, REG_LATEST_FORMAT);
}

LSTATUS Win32SecurityPlatform::RestoreHive(HKEY key, const std::wstring& fileName) {
    return calls_.restoreKey(key, fileName.c_str(), REG_FORCE_RESTORE);
}

std::vector<std::wstring> Win32SecurityPlatform::LogicalDrives() {
    const DWORD needed = GetLogicalDriveStringsW(0, nullptr);
    std::wstring buffer(needed, L'\0');
    const DWORD written = GetLogicalDriveStringsW(needed, buffer.data());
    std::vector<std::wstring> roots;
    if (written == 0 || written >= needed) return roots;
    for (std::size_t start = 0; start < written;) {
        const std::size_t end = buffer.find(L'\0', start);
        if (end == start || end == std::wstring::npos) break;
        roots.push_back(buffer.substr(start, end - start));
        start = end + 1;
    }
    return roots;
}

std::optional<DWORD> Win32SecurityPlatform::FileSystemFlags(const std::wstring& root) {
    wchar_t volumeName[256] = {};
    wchar_t fileSystem[256] = {};
    DWORD serial = 0;
    DWORD maxComponent = 0;
    DWORD flags = 0;
    if (!GetVolumeInformationW(root.c_str(), volumeName, 256, &serial, &maxComponent, &flags, fileSystem, 256)) {
        return std::nullopt;
    }
    return flags;
}

std::wstring Win32SecurityPlatform::RenameHiveFile() { return host::ExecutableFolder() + L"\\Data.dat"; }

SecurityPlatform& SystemSecurityPlatform() {
    static Win32SecurityPlatform platform;
    return platform;
}

}  // namespace tarvo::registry
