// cRegistry: granting an account access to registry keys, files and folders.
#include <exception>

#include "host/UniqueHandle.h"
#include "registry/DaclApply.h"
#include "registry/FolderTree.h"
#include "registry/RegistryKeyIo.h"
#include "registry/cRegistry.h"

namespace tarvo::registry {

namespace {

// The entry to grant; flags and type arrive as 32-bit values and must fit the entry's bytes.
std::optional<AccountAce> MakeAccountAce(const std::wstring& account, std::uint32_t mask, std::uint32_t flags,
                                         std::uint32_t type) {
    if (flags > 0xFF || type > 0xFF) return std::nullopt;
    AccountAce ace;
    ace.accountName = account;
    ace.accessMask = mask;
    ace.aceFlags = static_cast<std::uint8_t>(flags);
    ace.aceType = static_cast<std::uint8_t>(type);
    return ace;
}

}  // namespace

void cRegistry::RaiseNComplete(const std::wstring& task) const {
    if (onComplete_) onComplete_(task);
}

void cRegistry::RaiseNErrorCond(const std::wstring& routine, DWORD lastError) const {
    if (onErrorCond_) onErrorCond_(routine, std::to_wstring(lastError));
}

bool cRegistry::GrantEntry(const wchar_t* routine, const std::wstring& account, std::uint32_t mask,
                           std::uint32_t flags, std::uint32_t type, const std::function<bool(AccountAce&)>& apply,
                           const std::wstring& doneText) {
    SID_IDENTIFIER_AUTHORITY worldAuthority = SECURITY_WORLD_SID_AUTHORITY;
    host::UniqueSid world;
    if (!AllocateAndInitializeSid(&worldAuthority, 1, SECURITY_WORLD_RID, 0, 0, 0, 0, 0, 0, 0, world.Put())) {
        RaiseNErrorCond(routine, GetLastError());
        return false;
    }
    try {
        std::optional<AccountAce> ace = MakeAccountAce(account, mask, flags, type);
        if (!ace) {
            RaiseNErrorCond(routine, GetLastError());
            return false;
        }
        if (!apply(*ace)) return false;
        RaiseNComplete(doneText + L" permissions were changed successfully.");
        return true;
    } catch (const std::exception&) {
        RaiseNErrorCond(routine, GetLastError());
        return false;
    }
}

bool cRegistry::KeySecurity(RegistryRoot root, const std::wstring& keyName, const std::wstring& account,
                            std::uint32_t accessMask, std::uint32_t accessType, std::uint32_t flags,
                            bool includSubKeys) {
    if (!includSubKeys) return NTFS_Key(ToHkey(root), keyName, account, accessMask, accessType, flags);
    bool allGranted = true;
    for (const std::wstring& path : ListSubkeyTree()) {
        allGranted = NTFS_Key(ToHkey(root), path, account, accessMask, accessType, flags) && allGranted;
    }
    return allGranted;
}

bool cRegistry::NTFS_Key(HKEY key, const std::wstring& keyPath, const std::wstring& account, std::uint32_t accessMask,
                         std::uint32_t type, std::uint32_t flags) {
    return GrantEntry(
        L"NTFS_Key", account, accessMask, flags, type,
        [&](AccountAce& ace) {
            const host::UniqueRegKey opened = OpenKey(key, keyPath, READ_CONTROL | WRITE_DAC);
            return opened && ApplyKeyDacl(opened.Get(), ace);
        },
        L"The Key: " + keyPath);
}

bool cRegistry::NTFS_Folder(const std::wstring& folder, const std::wstring& account, std::uint32_t fileAccess,
                            std::uint32_t flags, std::uint32_t type) {
    return GrantEntry(
        L"NTFS_Folder", account, fileAccess, flags, type,
        [&](AccountAce& ace) {
            // Backup semantics so that folders open too.
            const host::UniqueFileHandle handle(CreateFileW(folder.c_str(), READ_CONTROL | WRITE_DAC, 0, nullptr,
                                                            OPEN_EXISTING, FILE_FLAG_BACKUP_SEMANTICS, nullptr));
            return handle && ApplyHandleDacl(handle.Get(), ace);
        },
        L"The Object: " + folder);
}

bool cRegistry::NTFS_Recursive(const std::wstring& folder, const std::wstring& account, std::uint32_t fileAccess,
                               std::uint32_t flags, std::uint32_t type, bool children) {
    if (folder.empty()) {  // would walk the current folder
        RaiseNErrorCond(L"NTFS_Recursive", ERROR_INVALID_PARAMETER);
        return false;
    }
    try {
        const std::wstring root = folder.back() == L'\\' ? folder : folder + L'\\';
        for (const std::wstring& entry : ListFolderTree(root, children)) {
            if (entry.empty()) continue;
            if (!NTFS_Folder(entry, account, fileAccess, flags, type)) {
                RaiseNErrorCond(L"NTFS_Recursive", GetLastError());
                return false;
            }
        }
        RaiseNComplete(L"The Object: " + folder + L" permissions were changed successfully.");
        return true;
    } catch (const std::exception&) {
        RaiseNErrorCond(L"NTFS_Recursive", GetLastError());
        return false;
    }
}

}  // namespace tarvo::registry
