#pragma once
// The file helpers the repairs use: the Windows folder, a folder listing, and the OEM driver
// information files of the inf folder.
#include <string>
#include <vector>

namespace tarvo::system {

// The Windows folder without a trailing backslash, e.g. "C:\WINDOWS"; "" when it cannot be read.
std::wstring GetWindowsFolder();

// Names (without folder) of the files matching `pattern`, in the order the file system reports them.
// Only normal files: hidden and system files and folders are not listed. No match gives an empty list.
std::vector<std::wstring> ListFiles(const std::wstring& pattern);

// Full paths of the files of `windowsFolder`\inf (not its subfolders) whose name begins with "oem"
// (case-sensitive), in the order the folder lists them. A folder that cannot be walked throws
// std::system_error.
std::vector<std::wstring> OemInfFiles(const std::wstring& windowsFolder);

}  // namespace tarvo::system
