// cRegistry: granting an account access to registry keys, files and folders.
#include <exception>

#include "host/UniqueHandle.h"
#include "registry/DaclApply.h"
#include "registry/FolderTree.h"
#include "registry/PreparedGrant.h"
#include "registry/RegistryKeyIo.h"
#include "registry/cRegistry.h"

namespace tarvo::registry {

void cRegistry::RaiseNComplete(const std::wstring& task) const {
    if (onComplete_) onComplete_(task);
}

void cRegistry::RaiseNErrorCond(const std::wstring& routine, DWORD lastError) const {
    if (onErrorCond_) onErrorCond_(routine, std::to_wstring(lastError));
}

bool cRegistry::GrantEntry(const wchar_t* routine, PreparedGrant& grant, const std::function<bool(AccountAce&)>& apply,
                           const std::wstring& doneText) {
    if (!grant.Valid()) {
        RaiseNErrorCond(routine, grant.Error());
        return false;
    }
    try {
        AccountAce* ace = grant.Ace();
        if (!ace || !apply(*ace)) return false;  // an unknown account or a failed rewrite: no event
        RaiseNComplete(doneText + L" permissions were changed successfully.");
        return true;
    } catch (const std::exception&) {
        RaiseNErrorCond(routine, GetLastError());
        return false;
    }
}

bool cRegistry::GrantOpenKey(PreparedGrant& grant, HKEY key, const std::wstring& keyPath,
                             const host::ByteArray* knownDescriptor) {
    return GrantEntry(
        L"NTFS_Key", grant, [&](AccountAce& ace) { return ApplyKeyDacl(key, ace, knownDescriptor); },
        L"The Key: " + keyPath);
}

bool cRegistry::KeySecurity(RegistryRoot root, const std::wstring& keyName, const std::wstring& account,
                            std::uint32_t accessMask, std::uint32_t accessType, std::uint32_t flags,
                            bool includSubKeys) {
    if (!includSubKeys) return NTFS_Key(ToHkey(root), keyName, account, accessMask, accessType, flags);
    PreparedGrant grant(account, accessMask, flags, accessType);
    const std::wstring start = sectionKey_;  // the listing's own key and root, as the design has it
    return RunTreeJob(classKey_, start, TreeJobKind::GrantEveryKey, &grant).complete;
}

bool cRegistry::NTFS_Key(HKEY key, const std::wstring& keyPath, const std::wstring& account, std::uint32_t accessMask,
                         std::uint32_t type, std::uint32_t flags) {
    PreparedGrant grant(account, accessMask, flags, type);
    return GrantEntry(
        L"NTFS_Key", grant,
        [&](AccountAce& ace) {
            const UniqueRegKey opened = OpenKey(key, keyPath, READ_CONTROL | WRITE_DAC);
            return opened && ApplyKeyDacl(opened.Get(), ace);
        },
        L"The Key: " + keyPath);
}

bool cRegistry::NTFS_Folder(const std::wstring& folder, const std::wstring& account, std::uint32_t fileAccess,
                            std::uint32_t flags, std::uint32_t type) {
    PreparedGrant grant(account, fileAccess, flags, type);
    return GrantEntry(
        L"NTFS_Folder", grant,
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
