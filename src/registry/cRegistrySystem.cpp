// cRegistry: volumes, the user's name, folder creation and privileges.
#include <cwctype>

#include "registry/cRegistry.h"

namespace tarvo::registry {

namespace {

bool IsFolder(const std::wstring& path) {
    const DWORD attributes = GetFileAttributesW(path.c_str());
    return attributes != INVALID_FILE_ATTRIBUTES && (attributes & FILE_ATTRIBUTE_DIRECTORY);
}

// Where the first folder that may need creating ends: after "\\server\share\" for a UNC path.
std::size_t FirstCreatableSlash(const std::wstring& path) {
    if (!path.starts_with(L"\\\\")) return 0;
    std::size_t slash = 1;
    for (int part = 0; part < 2 && slash != std::wstring::npos; ++part) slash = path.find(L'\\', slash + 1);
    return slash == std::wstring::npos ? path.size() : slash + 1;
}

}  // namespace

bool cRegistry::NTFS_Drive(const std::wstring& path) {
    const std::optional<DWORD> flags = platform_->FileSystemFlags(path.substr(0, 3));
    return flags && (*flags & FILE_NAMED_STREAMS);
}

std::optional<std::vector<std::wstring>> cRegistry::NTFS_Check() {
    std::vector<std::wstring> roots;
    for (const std::wstring& root : platform_->LogicalDrives()) {
        std::wstring lower = root;
        for (wchar_t& c : lower) c = static_cast<wchar_t>(std::towlower(c));
        if (lower == L"a:\\") continue;
        if (NTFS_Drive(root)) roots.push_back(root);
    }
    if (roots.empty()) return std::nullopt;
    return roots;
}

std::wstring cRegistry::User_Name() const {
    wchar_t name[256] = {};
    DWORD size = 256;
    if (!GetUserNameW(name, &size)) return L"";
    return name;  // up to the first NUL
}

bool cRegistry::Create_Directory(const std::wstring& path) const {
    for (std::size_t slash = path.find(L'\\', FirstCreatableSlash(path)); slash != std::wstring::npos;
         slash = path.find(L'\\', slash + 1)) {
        const std::wstring folder = path.substr(0, slash);
        if (folder.empty() || folder.back() == L':' || IsFolder(folder)) continue;
        if (!CreateDirectoryW(folder.c_str(), nullptr) && !IsFolder(folder)) return true;
    }
    return false;
}

bool cRegistry::EnablePrivilege(const std::wstring& privilegeName) { return platform_->EnablePrivilege(privilegeName); }

}  // namespace tarvo::registry
