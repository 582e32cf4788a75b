#pragma once
// What cRegistry's privilege, hive and volume members need from the platform where a test machine
// cannot give the real thing (hive restore, volume flags) or a test must not write (the rename hive
// file beside the executable). The program uses the Win32 one; tests pass fakes and check the real
// path wherever the platform supports it.
#include <windows.h>

#include <optional>
#include <string>
#include <vector>

namespace tarvo::registry {

class SecurityPlatform {
public:
    virtual ~SecurityPlatform() = default;
    // Enables a privilege (such as "SeBackupPrivilege") in the process token; true when it is held.
    virtual bool EnablePrivilege(const std::wstring& privilegeName) = 0;
    // Saves an open key with everything below it into a new hive file in the latest format; 0 or a
    // Win32 error code.
    virtual LSTATUS SaveHive(HKEY key, const std::wstring& fileName) = 0;
    // Replaces the contents of an open key with a hive file's, even while keys below it are open
    // (a forced restore); 0 or a Win32 error code.
    virtual LSTATUS RestoreHive(HKEY key, const std::wstring& fileName) = 0;
    // The drive roots ("C:\") of the machine, in order.
    virtual std::vector<std::wstring> LogicalDrives() = 0;
    // A volume's file-system flags; nothing when the volume cannot be read.
    virtual std::optional<DWORD> FileSystemFlags(const std::wstring& root) = 0;
    // The hive file RenameKey passes a key through.
    virtual std::wstring RenameHiveFile() = 0;
};

// The two hive calls of the Win32 platform, replaceable so that a test can see the flags they are given
// (Wine's restore is a stub, and its save writes one format whatever the flags say).
struct HiveFileCalls {
    decltype(&RegSaveKeyExW) saveKey = RegSaveKeyExW;
    decltype(&RegRestoreKeyW) restoreKey = RegRestoreKeyW;
};

class Win32SecurityPlatform final : public SecurityPlatform {
public:
    Win32SecurityPlatform() = default;
    explicit Win32SecurityPlatform(HiveFileCalls calls) : calls_(calls) {}

    bool EnablePrivilege(const std::wstring& privilegeName) override;
    LSTATUS SaveHive(HKEY key, const std::wstring& fileName) override;
    LSTATUS RestoreHive(HKEY key, const std::wstring& fileName) override;
    std::vector<std::wstring> LogicalDrives() override;
    std::optional<DWORD> FileSystemFlags(const std::wstring& root) override;
    // "Data.dat" in the folder that holds the executable.
    std::wstring RenameHiveFile() override;

private:
    HiveFileCalls calls_;
};

// The process's real platform (stateless, shared).
SecurityPlatform& SystemSecurityPlatform();

}  // namespace tarvo::registry
