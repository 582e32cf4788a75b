#pragma once
// The file helpers the repair run uses: the Windows folder, a folder listing, and the removal of OEM
// driver information files.
#include <string>
#include <vector>

namespace tarvo::app {

// The Windows folder without a trailing backslash, e.g. "C:\WINDOWS".
std::wstring GetWindowsFolder();

// Names (without folder) of the files matching `pattern`, in the order the file system reports them.
// Only normal files: hidden and system files and folders are not listed. No match gives an empty list.
std::vector<std::wstring> ListFiles(const std::wstring& pattern);

// Deletes every file of `windowsFolder`\inf (not its subfolders) whose full path contains "\oem"
// (case-sensitive). The first file that cannot be deleted ends the walk with std::system_error and the
// files after it stay; a missing folder throws the same way.
void DeleteOemInfFiles(const std::wstring& windowsFolder);

}  // namespace tarvo::app
