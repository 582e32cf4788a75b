#pragma once
// The Windows folder as the repairs build file paths from it.
#include <string>

namespace tarvo::repairs {

// True for "X:\..." or "\\server\share...": a path that names its drive or share. An empty or relative
// folder would turn "\setupapi.log" or "inf" into a file of the current drive or folder.
bool IsFullPath(const std::wstring& path);

// `folder` when it is a full path; throws std::invalid_argument otherwise, so the statement that would
// have touched a file elsewhere is skipped.
const std::wstring& RequireFullPath(const std::wstring& folder);

}  // namespace tarvo::repairs
