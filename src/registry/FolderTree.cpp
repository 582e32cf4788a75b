#include "registry/FolderTree.h"

#include <windows.h>

#include "host/UniqueHandle.h"

namespace tarvo::registry {

void CollectFolderEntries(const std::wstring& folder, bool includeFiles, std::vector<std::wstring>& entries) {
    WIN32_FIND_DATAW found{};
    const host::UniqueFindHandle search(FindFirstFileW((folder + L"*.*").c_str(), &found));
    if (!search) return;
    do {
        const std::wstring name(found.cFileName);  // cut at the first NUL
        if (name.empty() || name.front() == L'.') continue;
        if (found.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY) {
            const std::wstring subfolder = folder + name + L'\\';
            entries.push_back(subfolder);
            // A junction or link is listed but not entered: one that points back up the tree would
            // make the walk endless, and what it points to is not part of this folder.
            if (!(found.dwFileAttributes & FILE_ATTRIBUTE_REPARSE_POINT)) CollectFolderEntries(subfolder, includeFiles, entries);
        } else if (includeFiles) {
            entries.push_back(folder + name);
        }
    } while (FindNextFileW(search.Get(), &found));
}

std::vector<std::wstring> ListFolderTree(const std::wstring& folder, bool includeFiles) {
    std::vector<std::wstring> entries;
    CollectFolderEntries(folder, includeFiles, entries);
    if (entries.size() < 2) return {folder};
    entries.push_back(folder);
    return entries;
}

}  // namespace tarvo::registry
