// cRegistry: saving keys to hive files, restoring them, renaming a key through a hive file.
#include <cwctype>

#include "registry/Key.h"
#include "registry/cRegistry.h"

namespace tarvo::registry {

namespace {

bool FileExists(const std::wstring& path) {
    const DWORD attributes = GetFileAttributesW(path.c_str());
    return attributes != INVALID_FILE_ATTRIBUTES && !(attributes & FILE_ATTRIBUTE_DIRECTORY);
}

std::wstring Folded(std::wstring path) {
    for (wchar_t& c : path) c = static_cast<wchar_t>(std::towlower(c));
    while (!path.empty() && path.back() == L'\\') path.pop_back();
    return path;
}

bool IsSameOrBelow(const std::wstring& key, const std::wstring& base) {
    const std::wstring foldedKey = Folded(key);
    const std::wstring foldedBase = Folded(base);
    return foldedKey == foldedBase || foldedKey.starts_with(foldedBase + L'\\');
}

// A rename onto the key itself or into its own subtree would delete what it just restored; one onto
// an ancestor would replace the old key (and its siblings) by the restore itself.
bool AreNested(const std::wstring& a, const std::wstring& b) { return IsSameOrBelow(a, b) || IsSameOrBelow(b, a); }

}  // namespace

std::optional<LSTATUS> cRegistry::SaveHiveFile(RegistryRoot root, const std::wstring& keyName,
                                               const std::wstring& fileName) {
    if (!EnablePrivilege(L"SeBackupPrivilege")) return std::nullopt;
    const UniqueRegKey key = OpenKey(ToHkey(root), keyName, KEY_ALL_ACCESS);
    // Keep an existing file when there is nothing to save into it.
    if (!key) return ERROR_FILE_NOT_FOUND;
    if (FileExists(fileName)) DeleteFileW(fileName.c_str());
    return platform_->SaveHive(key.Get(), fileName);
}

std::optional<LSTATUS> cRegistry::RestoreHiveFile(RegistryRoot root, const std::wstring& keyName,
                                                  const std::wstring& fileName) {
    if (!EnablePrivilege(L"SeRestorePrivilege")) return std::nullopt;
    if (!FileExists(fileName)) return ERROR_FILE_NOT_FOUND;
    if (!CreateKeyPath(ToHkey(root), keyName)) return ERROR_CANTOPEN;
    const UniqueRegKey key = OpenKey(ToHkey(root), keyName, KEY_ALL_ACCESS);
    if (!key) return ERROR_CANTOPEN;
    return platform_->RestoreHive(key.Get(), fileName);
}

bool cRegistry::SaveKey(RegistryRoot predefinedKey, const std::wstring& keyName, const std::wstring& fileName) {
    const std::optional<LSTATUS> status = SaveHiveFile(predefinedKey, keyName, fileName);
    return status && *status != ERROR_SUCCESS;
}

bool cRegistry::RestoreKey(RegistryRoot predefinedKey, const std::wstring& keyName, const std::wstring& fileName) {
    const std::optional<LSTATUS> status = RestoreHiveFile(predefinedKey, keyName, fileName);
    return status && *status != ERROR_SUCCESS;
}

bool cRegistry::RenameKey(const std::wstring& keyName, const std::wstring& newKeyName) {
    if (keyName.find_first_not_of(L'\\') == std::wstring::npos ||
        newKeyName.find_first_not_of(L'\\') == std::wstring::npos || AreNested(newKeyName, keyName)) {
        return false;
    }
    const std::wstring hiveFile = platform_->RenameHiveFile();
    const std::optional<LSTATUS> saved = SaveHiveFile(classKey_, keyName, hiveFile);
    if (saved != ERROR_SUCCESS) return false;  // the hive file is left as it is

    bool renamed = false;
    UniqueRegKey oldKey = OpenKey(ToHkey(classKey_), keyName, KEY_QUERY_VALUE);
    const bool newExisted = static_cast<bool>(OpenKey(ToHkey(classKey_), newKeyName, KEY_QUERY_VALUE));
    if (oldKey && RestoreHiveFile(classKey_, newKeyName, hiveFile) == ERROR_SUCCESS) {
        // Delete the old key only when the new one really holds its contents.
        const UniqueRegKey newKey = OpenKey(ToHkey(classKey_), newKeyName, KEY_QUERY_VALUE);
        const std::optional<KeyInfo> oldInfo = Key(oldKey.Get()).Info();
        const std::optional<KeyInfo> newInfo = newKey ? Key(newKey.Get()).Info() : std::nullopt;
        if (oldInfo && newInfo && newInfo->subkeys == oldInfo->subkeys && newInfo->values == oldInfo->values) {
            oldKey.Reset();
            renamed = DeleteKeyTree(classKey_, keyName, false);
        }
    }
    // A failed rename takes back the key that the restore created.
    if (oldKey && !renamed && !newExisted) DeleteKeyTree(classKey_, newKeyName, false);
    DeleteFileW(hiveFile.c_str());
    return renamed;
}

}  // namespace tarvo::registry
