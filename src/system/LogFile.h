#pragma once
// The log's text forms, shared by the window (copy, "Save log as...") and the command line (--log):
// one line per log line, CR LF between lines. A saved file is UTF-8 with a byte-order mark, so every
// Windows editor and PowerShell 5 read non-ASCII paths right.
#include <windows.h>

#include <span>
#include <string>

namespace tarvo::system {

// The lines joined by CR LF, with no line break after the last one (what a paste should insert).
std::wstring LogClipboardText(std::span<const std::wstring> lines);

// The bytes of a saved log: the UTF-8 byte-order mark, then every line followed by CR LF.
std::string LogFileBytes(std::span<const std::wstring> lines);

// Writes the log to `path`, replacing a file that is there. The text goes to a temporary file in the
// same folder first and is moved over the target only when it was written whole, so a full disk or
// a refused write never leaves an existing file half overwritten. Returns ERROR_SUCCESS or the
// Windows error (ERROR_PATH_NOT_FOUND when the folder does not exist).
DWORD WriteLogFile(const std::wstring& path, std::span<const std::wstring> lines);

// The folder part of a path ("" for a bare file name, "C:\" for a file in a drive's root), and
// whether that folder exists. A bare file name lives in the current folder, which exists.
std::wstring FolderOf(const std::wstring& path);
bool FolderOfPathExists(const std::wstring& path);

}  // namespace tarvo::system
