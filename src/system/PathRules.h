#pragma once
// The rules a path from outside the program (the command line, the registry) must pass before it is
// used. Pure: the one question for the machine, the type of a drive, is asked through a callback.
#include <windows.h>

#include <functional>
#include <string>
#include <string_view>

namespace tarvo::system {

// GetDriveTypeW of a root such as "D:\".
using DriveTypeQuery = std::function<UINT(const std::wstring& root)>;

struct CheckedPath {
    std::wstring path;     // as it will be used (a folder's one trailing backslash taken off)
    std::wstring problem;  // "" when the path is good, otherwise why not, to follow "<path>: "
};

// The program-files folder: a plain absolute path "X:\name\..." on a drive that is fixed here, without
// a quote, wildcard, "<", ">", "|", "/", control character or stream (":" after the drive); no name in
// it is empty, ends with a blank or a dot, or is a device name (CON, NUL, COM1, LPT1, ..., also with an
// extension); at most 248 characters, so every installer can make folders below it.
CheckedPath CheckProgramFilesFolder(std::wstring_view folder, const DriveTypeQuery& driveType);

// The log file's name: no quote, wildcard, "<", ">", "|", control character or stream; not a device
// (no name in it is a device name, no "\\.\" or "\\?\" path), not a folder (no separator at its end),
// no name ending with a blank or a dot, at most 259 characters. Whether it can be created is learnt by
// opening it (cli/LogTarget.h).
std::wstring LogPathProblem(std::wstring_view path);

// A value as a message shows it: long ones shortened, with their length.
std::wstring Shown(std::wstring_view value);

}  // namespace tarvo::system
