#pragma once
// The folder walk behind the recursive file and folder grants.
#include <string>
#include <vector>

namespace tarvo::registry {

// Appends what lies below `folder` (which ends with a backslash) in pre-order: each subfolder, with
// its trailing backslash, before its contents; files too when `includeFiles`. Entries whose name
// begins with "." are skipped. A folder that cannot be searched contributes nothing.
void CollectFolderEntries(const std::wstring& folder, bool includeFiles, std::vector<std::wstring>& entries);

// The collected entries followed by `folder` itself; when fewer than two entries were collected,
// `folder` alone.
std::vector<std::wstring> ListFolderTree(const std::wstring& folder, bool includeFiles);

}  // namespace tarvo::registry
