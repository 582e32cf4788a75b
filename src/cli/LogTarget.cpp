#include "cli/LogTarget.h"

#include <windows.h>

#include "host/UniqueHandle.h"
#include "repairs/ChangeReport.h"
#include "system/LogFile.h"

namespace tarvo::cli {

std::wstring TryLogTarget(const std::wstring& path) {
    // The log goes through a temporary file in its folder (GetTempFileNameW: a folder of at most
    // MAX_PATH - 14 characters) and is moved over the target.
    wchar_t full[MAX_PATH] = {};
    const DWORD length = GetFullPathNameW(path.c_str(), MAX_PATH, full, nullptr);
    if (length == 0 || length >= MAX_PATH || system::FolderOf(full).size() > MAX_PATH - 14) {
        return L"is too long as a full path: at most 259 characters, its folder at most 246";
    }
    const DWORD attributes = GetFileAttributesW(path.c_str());
    if (attributes != INVALID_FILE_ATTRIBUTES && (attributes & FILE_ATTRIBUTE_DIRECTORY)) return L"is a folder; name a file in it";
    const host::UniqueFileHandle file(CreateFileW(path.c_str(), GENERIC_WRITE, FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE,
                                                  nullptr, OPEN_ALWAYS, FILE_ATTRIBUTE_NORMAL, nullptr));
    if (!file) {
        const DWORD error = GetLastError();
        if (error == ERROR_PATH_NOT_FOUND) return L"its folder does not exist";
        return L"cannot be written: " + repairs::ShortErrorText(error);
    }
    if (GetFileType(file.Get()) != FILE_TYPE_DISK) return L"is a device, not a file";
    return {};
}

}  // namespace tarvo::cli
