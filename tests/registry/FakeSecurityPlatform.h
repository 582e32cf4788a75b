#pragma once
// A security platform for tests: privileges can be refused, hives are copied through a staging key
// (the test platform's own restore does nothing), the drives and volume flags are scripted, and the
// rename hive file lives in a temporary folder rather than beside the test executable.
#include <map>
#include <set>

#include "registry/SecurityPlatform.h"
#include "support/TempFolder.h"

namespace tarvo::testing {

class FakeSecurityPlatform final : public registry::SecurityPlatform {
public:
    bool EnablePrivilege(const std::wstring& privilegeName) override;
    // Writes the real hive file and copies the key's tree to HKCU\HiveStaging.
    LSTATUS SaveHive(HKEY key, const std::wstring& fileName) override;
    // Copies HKCU\HiveStaging into the key, or answers `restoreStatus` when it is set.
    LSTATUS RestoreHive(HKEY key, const std::wstring& fileName) override;
    std::vector<std::wstring> LogicalDrives() override { return drives; }
    std::optional<DWORD> FileSystemFlags(const std::wstring& root) override;
    std::wstring RenameHiveFile() override { return hiveFolder.Path() + L"\\Data.dat"; }

    std::set<std::wstring> refusedPrivileges;
    std::optional<LSTATUS> restoreStatus;
    std::vector<std::wstring> drives;
    std::map<std::wstring, DWORD> volumeFlags;  // by root; a missing root cannot be read
    TempFolder hiveFolder;
};

}  // namespace tarvo::testing
