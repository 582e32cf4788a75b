// cRegistry: deleting key trees, enumerating values and subkeys, listing a subtree.
#include <new>

#include "host/AppIdentity.h"
#include "host/RegistryError.h"
#include "registry/RegistryKeyIo.h"
#include "registry/cRegistry.h"

namespace tarvo::registry {

namespace {

constexpr std::uint32_t kFullAccess = KEY_ALL_ACCESS;  // 0xF003F
constexpr auto kAccessAllowed = static_cast<std::uint8_t>(ACCESS_ALLOWED_ACE_TYPE);
constexpr auto kInheritedToAll =
    static_cast<std::uint8_t>(OBJECT_INHERIT_ACE | CONTAINER_INHERIT_ACE | INHERITED_ACE);  // 0x13

bool IsPredefinedRoot(RegistryRoot root) {
    const auto value = static_cast<std::uint32_t>(root);
    return value >= 0x80000000u && value <= 0x80000006u;
}

// Appends `entry` the way the callers' 1-based arrays grow: the count says where it goes.
void AppendEntry(std::vector<std::wstring>& entries, std::int32_t& count, const std::wstring& entry) {
    if (count < 0) count = 0;
    ++count;
    entries.resize(static_cast<std::size_t>(count));
    entries.back() = entry;
}

}  // namespace

bool cRegistry::DeleteKey(bool unlockKey) {
    // An empty path (or one of backslashes only) would address the root itself: never delete a root.
    if (sectionKey_.find_first_not_of(L'\\') == std::wstring::npos) return false;
    if (unlockKey) KeySecurity(classKey_, sectionKey_, L"everyone", kFullAccess, kAccessAllowed, kInheritedToAll, true);
    if (!IsPredefinedRoot(classKey_)) return false;
    return DeleteKeyTree(classKey_, sectionKey_);
}

bool cRegistry::DeleteKeyTree(RegistryRoot root, std::wstring path) {
    if (!path.empty() && path.back() == L'\\') path.pop_back();
    DeleteSubkeyTree(ToHkey(root), path);
    const auto slash = path.rfind(L'\\');
    if (slash == std::wstring::npos) {
        RegDeleteKeyW(ToHkey(root), path.c_str());
        return true;
    }
    const host::UniqueRegKey parent = OpenKey(ToHkey(root), path.substr(0, slash), KEY_ALL_ACCESS);
    if (!parent) return false;
    RegDeleteKeyW(parent.Get(), path.substr(slash + 1).c_str());
    return true;
}

void cRegistry::DeleteSubkeyTree(HKEY root, const std::wstring& path) {
    const host::UniqueRegKey key = OpenKey(root, path, KEY_ALL_ACCESS);
    if (!key) return;
    for (const std::wstring& name : SubkeyNames(key.Get())) {
        DeleteSubkeyTree(root, path + L'\\' + name);
        RegDeleteKeyW(key.Get(), name.c_str());
    }
}

bool cRegistry::EnumerateValues(std::vector<std::wstring>& keyNames, std::int32_t& keyCount) {
    keyNames.clear();
    keyCount = 0;
    const host::UniqueRegKey key = OpenKey(ToHkey(classKey_), sectionKey_, KEY_QUERY_VALUE);
    if (!key) return true;
    DWORD longest = 0;
    if (RegQueryInfoKeyW(key.Get(), nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, &longest, nullptr,
                         nullptr, nullptr) != ERROR_SUCCESS) {
        return true;
    }
    for (DWORD index = 0;; ++index) {
        std::wstring name(longest + 1, L'\0');
        DWORD length = longest + 1;
        if (RegEnumValueW(key.Get(), index, name.data(), &length, nullptr, nullptr, nullptr, nullptr) != ERROR_SUCCESS) {
            break;
        }
        name.resize(length);
        AppendEntry(keyNames, keyCount, name);
    }
    return true;
}

bool cRegistry::EnumerateSections(std::vector<std::wstring>& sections, std::int32_t& sectionCount, bool includeSubkeys) {
    try {
        if (includeSubkeys) {
            // Appended after whatever the caller passed in.
            for (const std::wstring& path : ListSubkeyTree()) AppendEntry(sections, sectionCount, path);
            return true;
        }
        sectionCount = 0;
        sections.clear();
        const host::UniqueRegKey key = OpenKey(ToHkey(classKey_), sectionKey_, KEY_ENUMERATE_SUB_KEYS);
        if (key) {
            for (const std::wstring& name : SubkeyNames(key.Get())) AppendEntry(sections, sectionCount, name);
        }
        return true;
    } catch (const std::bad_alloc&) {
        throw host::RegistryError(kErrEnumerateSections, ErrorSource(), L"Out of memory");
    }
}

std::vector<std::wstring> cRegistry::ListSubkeyTree() {
    subkeyAccumulator_.clear();
    std::vector<std::wstring> paths{sectionKey_};
    try {
        CollectSubkeys(classKey_, sectionKey_);
    } catch (...) {
        subkeyAccumulator_.clear();
        throw;
    }
    paths.insert(paths.end(), subkeyAccumulator_.begin(), subkeyAccumulator_.end());
    subkeyAccumulator_.clear();
    return paths;
}

void cRegistry::ShowListingError(const wchar_t* text) {
    boxes_->Show(nullptr, text, host::ApplicationTitle(), MB_OK | MB_TASKMODAL);
}

void cRegistry::CollectSubkeys(RegistryRoot root, const std::wstring& path) {
    host::UniqueRegKey key = OpenKey(ToHkey(root), path, KEY_READ);
    if (!key) {
        // Unlock this key alone: unlocking its subtree would list this same key again without end.
        CreateKeyPath(ToHkey(root), path);
        KeySecurity(root, path, L"everyone", kFullAccess, kAccessAllowed, kInheritedToAll, false);
        key = OpenKey(ToHkey(root), path, KEY_READ);
    }
    if (!key) {
        ShowListingError(L"Error opening key.");
        return;
    }
    const std::vector<std::wstring> names = SubkeyNames(key.Get());
    if (!key.Close()) ShowListingError(L"Error closing key.");
    for (const std::wstring& name : names) {
        const std::wstring child = path + L'\\' + name;
        CollectSubkeys(root, child);
        subkeyAccumulator_.push_back(child);
    }
}

}  // namespace tarvo::registry
